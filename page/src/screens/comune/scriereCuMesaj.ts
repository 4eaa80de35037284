import type { CoadaScrieri } from './coadaScrieri';
import { textEroare } from './textEroare';

type Lucru = () => Promise<unknown>;

// What a write answers when it stored nothing and has said so in its own place (a save refused
// because another window changed its row): it ends no earlier failure of the same thing.
export const NESALVAT = Symbol('nesalvat');

// Where an action tells its outcome: sets the message of its own place (null clears it), or
// answers false when that place is gone with its tab, so that the screen tells it instead.
export type Loc = (mesaj: string | null) => boolean;

// Queues a write: the tap clears the message its place showed, so that a text shown afterwards is
// this write's own answer, and a failure shows its error there. False, with nothing queued and
// the message kept, while `cheie` is still on its way. `ce` names what it stores, for a failure
// told away from its place, and `subiect` (`ce` unless given) what it writes: once stored, what
// the screen said of an earlier failure of the same thing goes (see `CoadaScrieri.spuneLa`).
export function scrieCuMesaj(coada: CoadaScrieri, cheie: string, loc: Loc, lucru: Lucru, ce?: string, subiect = ce): boolean {
  const siSpune = async () => {
    if ((await lucru()) !== NESALVAT && ce !== undefined) coada.salvat(subiect ?? ce, ce);
  };
  return cuMesaj(loc, siSpune, (job) => coada.inOrdine(cheie, job, ce, subiect));
}

// The same for a job that writes nothing, started at once outside the queue; `ce` names what it
// does, for a failure told once its place is gone.
export function trimiteCuMesaj(coada: CoadaScrieri, cheie: string, loc: Loc, lucru: Lucru, ce?: string): boolean {
  return cuMesaj(loc, lucru, (job) => coada.singur(cheie, job, ce));
}

function cuMesaj(loc: Loc, lucru: Lucru, porneste: (job: Lucru) => boolean): boolean {
  const pornit = porneste(async () => {
    try {
      await lucru();
    } catch (e) {
      // On to the queue, which tells it where the staff are.
      if (!loc(textEroare(e))) throw e;
    }
  });
  if (pornit) loc(null);
  return pornit;
}
