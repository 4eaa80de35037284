import { useEffect } from 'preact/hooks';
import type { Actualizare, Schimbari } from '../../data';
import type { CoadaScrieri } from '../comune/coadaScrieri';
import { cuMajuscula, deschideRand, scriereRand, type Editare, type FormRand } from '../comune/editare';
import { useTab } from '../comune/useTab';
import { numeCurat } from '../../caractereControl';

// A form record: the values as typed, the id of the row it edits (none for a new row) and what
// it read of that row.
export type Formular<F, D> = FormRand<F, D>;

export interface RandActivabil {
  id: number;
  nume: string;
  activ: number;
}

export interface ConfigCatalog<R extends RandActivabil, F, D> extends Editare<R, F, D> {
  // The tab's own name, for the keys of its writes in the screen's queue.
  tab: string;
  // What a row is called, as in "produsul X" and "dezactivarea produsului X": a write whose
  // outcome is told away from its form is told by what it was to store.
  denumire: readonly [nominativ: string, genitiv: string];
  coada: CoadaScrieri;
  // Reads the tab's rows (and whatever else it shows) into its state, a failure included; after a
  // write, `salvat` names what it stored.
  citeste: (salvat?: string) => Promise<unknown>;
  nou: F;
  // The first check that fails gives its message; null when the form may be saved.
  verifica: (form: F) => string | null;
  // The typed values, checked, as the row stores them.
  date: (form: F) => D;
  // Stores a new row, answering its id; writes an edit of a row (see `scriereRand`).
  insereaza: (date: D) => Promise<number>;
  actualizeaza: (id: number, s: Schimbari<D>) => Promise<Actualizare<R>>;
  // true or false where the change may be refused (false: nothing written), nothing otherwise.
  activeaza: (id: number, activ: boolean) => Promise<boolean | void>;
  refuz?: (rand: R) => string;
}

// What the three catalogue tabs share: the form, the messages, saving and (de)activation.
export function useCatalog<R extends RandActivabil, F extends { nume: string }, D>(c: ConfigCatalog<R, F, D>) {
  const t = useTab<{ form: Formular<F, D> }>(c.coada);
  const form = t.form('form');
  const reincearca = () => c.coada.citeste(() => c.citeste());

  useEffect(reincearca, []);

  function salveazaFormular() {
    if (!form || t.ocupat('form')) return;
    const refuz = c.verifica(form.valori);
    if (refuz !== null) return t.seteazaMesaj('form', refuz);
    const { valori } = form;
    const ce = `${c.denumire[0]} ${numeCurat(valori.nume)}`;
    t.scrie(
      'form',
      scriereRand(c, valori, {
        ce,
        citit: cuMajuscula(`${c.denumire[0]} ${valori.citit?.texte.nume ?? ''}`),
        date: c.date(valori),
        insereaza: c.insereaza,
        actualizeaza: c.actualizeaza,
        citeste: c.citeste,
      }),
    );
  }

  const cheieRand = (rand: R) => `${c.tab}:rand:${rand.id}`;

  // A refused change is not stored: its text shows as a failure's would, beside its row.
  function comutaActiv(rand: R) {
    const activ = rand.activ === 0;
    const ce = `${activ ? 'activarea' : 'dezactivarea'} ${c.denumire[1]} ${rand.nume}`;
    t.scrieRand(cheieRand(rand), ce, async () => {
      if ((await c.activeaza(rand.id, activ)) === false) throw new Error(c.refuz?.(rand));
      await c.citeste(ce);
    });
  }

  return {
    form: form?.valori ?? null,
    nrForm: form?.nr ?? 0,
    mesajForm: form?.mesaj ?? null,
    seSalveaza: t.ocupat('form'),
    mesaj: t.mesaj,
    mesajRand: (rand: R) => t.mesajRand(cheieRand(rand)),
    seComuta: (rand: R) => t.ocupatRand(cheieRand(rand)),
    adauga: () => t.deschide('form', { ...c.nou }),
    editeaza: (rand: R) => t.deschide('form', deschideRand(c, rand)),
    renunta: () => t.renunta('form'),
    schimba: <K extends keyof F>(camp: K, valoare: F[K]) => t.schimba('form', (v) => ({ ...v, [camp]: valoare })),
    salveazaFormular,
    comutaActiv,
    reincearca,
  };
}

// The form, the messages and the actions a catalogue tab hands to its frame.
export type Catalog<R extends RandActivabil, F extends { nume: string }, D> = ReturnType<typeof useCatalog<R, F, D>>;
