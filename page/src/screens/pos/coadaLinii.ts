// The line changes of one order, stored one at a time in the order they were tapped. Each
// change decides on the line as the database holds it when its turn comes, so a burst of taps
// gives what the same taps one by one would give. Every read of the lines goes through the
// queue too, so an answer never shows a state older than one already shown.
import type { LinieComanda, Produs } from '../../data';

export type SchimbareLinie = { fel: 'adauga'; produs: Produs } | { fel: 'scade'; linie: LinieComanda };

export interface OptiuniCoada {
  // Stores one change; a failure drops that change only, and is told to `laEsec` with it.
  stocheaza: (schimbare: SchimbareLinie) => Promise<unknown>;
  laEsec?: (eroare: unknown, schimbare: SchimbareLinie) => void;
  citeste: () => Promise<LinieComanda[]>;
  // A read after a burst failed: the lines shown are those of the last read that answered.
  laEsecCitire?: (eroare: unknown) => void;
  // The lines as the database holds them after the changes stored so far.
  laLinii: (linii: LinieComanda[]) => void;
  // The list of pending changes has changed.
  laAsteptare?: () => void;
}

export class CoadaLinii {
  private lant: Promise<unknown> = Promise.resolve();
  private asteptate: SchimbareLinie[] = [];
  // Pending changes already stored, waiting for the read that shows them.
  private stocate = 0;
  // Changes are numbered in tap order; `primaAsteptata` is the number of `asteptate[0]`.
  private urmatoarea = 0;
  private primaAsteptata = 0;
  private esecuri: { nr: number; eroare: unknown }[] = [];

  constructor(private readonly o: OptiuniCoada) {}

  // Changes tapped whose result the lines do not show yet, in tap order.
  get inAsteptare(): readonly SchimbareLinie[] {
    return this.asteptate;
  }

  // Resolves once the change is stored (or has failed) and a read after it has answered.
  pune(schimbare: SchimbareLinie): Promise<void> {
    const nr = this.urmatoarea++;
    this.asteptate = [...this.asteptate, schimbare];
    this.o.laAsteptare?.();
    return this.inRand(async () => {
      await this.o.stocheaza(schimbare).catch((eroare: unknown) => {
        this.esecuri.push({ nr, eroare });
        this.o.laEsec?.(eroare, schimbare);
      });
      this.stocate++;
      // A burst is read back once, after its last change.
      if (this.stocate === this.asteptate.length) await this.citesteAcum().catch((e: unknown) => this.o.laEsecCitire?.(e));
    });
  }

  // The lines read once every change tapped before this call has been stored. Rejects with the
  // failure of a change still pending at this call, after the read: whoever waits on it sees
  // the bill as stored, not the one that was drawn.
  asteaptaTot(): Promise<LinieComanda[]> {
    const de = this.primaAsteptata;
    const pana = this.urmatoarea;
    return this.inRand(async () => {
      const linii = await this.citesteAcum();
      const esec = this.esecuri.find((e) => e.nr >= de && e.nr < pana);
      if (esec) throw esec.eroare;
      return linii;
    });
  }

  private inRand<T>(pas: () => Promise<T>): Promise<T> {
    const p = this.lant.then(pas);
    this.lant = p.catch(() => {});
    return p;
  }

  private async citesteAcum(): Promise<LinieComanda[]> {
    const gata = this.stocate;
    try {
      const linii = await this.o.citeste();
      this.o.laLinii(linii);
      return linii;
    } finally {
      // Whether or not the read answered, the changes before it are no longer on their way.
      if (gata > 0) {
        this.asteptate = this.asteptate.slice(gata);
        this.primaAsteptata += gata;
        this.stocate -= gata;
        this.o.laAsteptare?.();
      }
    }
  }
}
