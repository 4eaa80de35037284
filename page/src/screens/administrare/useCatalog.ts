import { useEffect } from 'preact/hooks';
import type { CoadaScrieri } from '../comune/coadaScrieri';
import { useTab } from '../comune/useTab';
import { numeCurat } from '../../caractereControl';

// A form record: the values as typed, and the id of the row it edits (none for a new row).
export type Formular<F> = F & { id?: number };

export interface RandActivabil {
  id: number;
  nume: string;
  activ: number;
}

export interface ConfigCatalog<R extends RandActivabil, F> {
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
  deEditat: (rand: R) => Formular<F>;
  // The first check that fails gives its message; null when the form may be saved.
  verifica: (form: F) => string | null;
  // Converts the typed values and stores them; answers the row's id, a new row's too.
  salveaza: (form: Formular<F>) => Promise<number>;
  // true or false where the change may be refused (false: nothing written), nothing otherwise.
  activeaza: (id: number, activ: boolean) => Promise<boolean | void>;
  refuz?: (rand: R) => string;
}

// What the three catalogue tabs share: the form, the messages, saving and (de)activation.
export function useCatalog<R extends RandActivabil, F extends { nume: string }>(c: ConfigCatalog<R, F>) {
  const t = useTab<{ form: Formular<F> }>(c.coada);
  const form = t.form('form');
  const reincearca = () => c.coada.citeste(() => c.citeste());

  useEffect(reincearca, []);

  function salveazaFormular() {
    if (!form || t.ocupat('form')) return;
    const refuz = c.verifica(form.valori);
    if (refuz !== null) return t.seteazaMesaj('form', refuz);
    const ce = `${c.denumire[0]} ${numeCurat(form.valori.nume)}`;
    // A new row kept open, changed meanwhile, edits the row just stored: a later tap never
    // stores it twice.
    const { id } = form.valori;
    t.scrie('form', {
      ce,
      subiect: id === undefined ? undefined : `${c.tab}:${id}`,
      scrie: c.salveaza,
      pastreaza: (valori, id) => ({ ...valori, id }),
      apoi: () => c.citeste(ce),
    });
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
    editeaza: (rand: R) => t.deschide('form', c.deEditat(rand)),
    renunta: () => t.renunta('form'),
    schimba: <K extends keyof F>(camp: K, valoare: F[K]) => t.schimba('form', (v) => ({ ...v, [camp]: valoare })),
    salveazaFormular,
    comutaActiv,
    reincearca,
  };
}

// The form, the messages and the actions a catalogue tab hands to its frame.
export type Catalog<R extends RandActivabil, F extends { nume: string }> = ReturnType<typeof useCatalog<R, F>>;
