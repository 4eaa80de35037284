import { useState } from 'preact/hooks';

// The writes of one screen. They run one after another in the order of the taps, so two changes
// never reach the database the other way round, and a read queued behind them sees them all. A
// control whose write is still waiting or running takes no second tap, so one tap stores once.
// Script thread only.

// A job whose outcome may be told away from its place: `ce` names it as the staff would ("produsul
// Espresso"), `subiect` what it writes (a row, a form's record), `scriere` whether it stores.
export interface Despre {
  ce: string;
  subiect: string;
  scriere: boolean;
}

// Where a screen tells what its jobs could not tell where they were tapped.
export interface Ecou {
  // A job failed with no place of its own left.
  esec(despre: Despre, eroare: unknown): void;
  // `subiect` was stored by the write named `ce`.
  salvat(subiect: string, ce: string): void;
  // A success worth telling.
  reusita(text: string): void;
}

const despre = (ce: string | undefined, subiect: string | undefined, scriere: boolean): Despre | undefined =>
  ce === undefined ? undefined : { ce, subiect: subiect ?? ce, scriere };

export class CoadaScrieri {
  private lant: Promise<void> = Promise.resolve();
  private readonly ocupate = new Set<string>();
  // The jobs with a key (writes) queued and not yet ended.
  private scrieri = 0;
  // Where outcomes that have no place of its own left to tell them are told: the screen's line,
  // then the map once the screen is gone.
  private ecou: Ecou | null = null;

  // `laSchimbare` runs whenever a key becomes busy or free, for screens that draw it.
  constructor(private readonly laSchimbare: () => void = () => {}) {}

  // Queues `lucru` behind everything queued before; false, and nothing queued, while `cheie` is
  // still on its way (a null key is never refused). A job that fails ends its own action only:
  // the ones queued after it still run. A job that rejects has found no place of its own for its
  // failure: with `ce`, what the write stores, it is told where `spuneLa` says; `subiect` (`ce`
  // unless given) names what it writes, for a later write of the same thing (see `Ecou.salvat`).
  inOrdine(cheie: string | null, lucru: () => Promise<unknown>, ce?: string, subiect = ce): boolean {
    if (!this.incepe(cheie)) return false;
    const scriere = cheie !== null;
    if (scriere) this.scrieri++;
    this.lant = this.ruleaza(this.lant, cheie, lucru, despre(ce, subiect, true)).finally(() => {
      if (scriere) this.scrieri--;
    });
    return true;
  }

  // Starts `lucru`, which writes nothing, at once, outside the queue; false while `cheie` is busy.
  // A rejection is told as `inOrdine`'s are, with `ce`, what it was to do.
  singur(cheie: string, lucru: () => Promise<unknown>, ce?: string): boolean {
    if (!this.incepe(cheie)) return false;
    void this.ruleaza(Promise.resolve(), cheie, lucru, despre(ce, ce, false));
    return true;
  }

  // Starts `lucru`, a read, at once, so that the screen shows what is stored while the writes
  // queued before it wait for the database; and, when there are such writes, once more after
  // they and the first read have ended, so that it then shows them too. Outside the queue: it
  // holds up neither the jobs queued after it nor other reads. A read shows its own failure where
  // its rows would be (see `citesteLista`); one that rejects anyway stops only itself.
  citeste(lucru: () => Promise<unknown>): void {
    const acum = lucru().catch(() => {});
    if (this.faraScrieri()) return;
    void Promise.all([acum, this.lant])
      .then(lucru)
      .catch(() => {});
  }

  // Where outcomes are told once the place that tapped them is gone (its form closed, its tab or
  // its screen left).
  spuneLa(ecou: Ecou): void {
    this.ecou = ecou;
  }

  // `subiect` was stored by the write named `ce`: what was told of its failures no longer holds.
  salvat(subiect: string, ce: string): void {
    this.ecou?.salvat(subiect, ce);
  }

  // A success the staff must hear of, whose place is gone.
  reusita(text: string): void {
    this.ecou?.reusita(text);
  }

  ocupat(cheie: string): boolean {
    return this.ocupate.has(cheie);
  }

  // Whether no job with a key is on its way; jobs without one (reads) do not count.
  faraScrieri(): boolean {
    return this.scrieri === 0;
  }

  // Resolves once every job queued so far has ended, stored or failed. Never awaited inside a
  // job, which would then wait for itself.
  gata(): Promise<void> {
    return this.lant;
  }

  // Failures are the screen's to show or not; the chain only goes on with the next job. A job
  // that throws before its first wait is caught as well.
  private ruleaza(dupa: Promise<void>, cheie: string | null, lucru: () => Promise<unknown>, despre?: Despre): Promise<void> {
    return dupa
      .then(lucru)
      .then(
        () => {},
        (e: unknown) => {
          if (despre) this.ecou?.esec(despre, e);
        },
      )
      .finally(() => this.termina(cheie));
  }

  private incepe(cheie: string | null): boolean {
    if (cheie === null) return true;
    if (this.ocupate.has(cheie)) return false;
    this.ocupate.add(cheie);
    this.laSchimbare();
    return true;
  }

  private termina(cheie: string | null) {
    if (cheie === null) return;
    this.ocupate.delete(cheie);
    this.laSchimbare();
  }
}

// A screen's queue that redraws the screen when a key becomes busy or free.
export function useCoadaScrieri(): CoadaScrieri {
  const [, redeseneaza] = useState(0);
  const [coada] = useState(() => new CoadaScrieri(() => redeseneaza((v) => v + 1)));
  return coada;
}
