import type { CoadaScrieri } from './coadaScrieri';
import { textEroare } from './textEroare';

type Lucru = () => Promise<unknown>;
type SetMesaj = (mesaj: string | null) => void;

// Queues a write of a tab with one message line: the tap clears the message left before it, so
// that a text shown afterwards is this write's own answer, and a failure shows its error there.
// False, with nothing queued and the message kept, while `cheie` is still on its way. `ce`
// names what it stores, for a failure after the screen was left (see `CoadaScrieri.paraseste`).
export function scrieCuMesaj(coada: CoadaScrieri, cheie: string, setMesaj: SetMesaj, lucru: Lucru, ce?: string): boolean {
  return cuMesaj(setMesaj, lucru, (job) => coada.inOrdine(cheie, job, ce));
}

// The same for a job that writes nothing, started at once outside the queue.
export function trimiteCuMesaj(coada: CoadaScrieri, cheie: string, setMesaj: SetMesaj, lucru: Lucru): boolean {
  return cuMesaj(setMesaj, lucru, (job) => coada.singur(cheie, job));
}

function cuMesaj(setMesaj: SetMesaj, lucru: Lucru, porneste: (job: Lucru) => boolean): boolean {
  const pornit = porneste(async () => {
    try {
      await lucru();
    } catch (e) {
      setMesaj(textEroare(e));
      // On to the queue, which tells it where the staff look once the screen is gone.
      throw e;
    }
  });
  if (pornit) setMesaj(null);
  return pornit;
}
