import { useEffect, useState } from 'preact/hooks';
import type { CoadaScrieri } from '../comune/coadaScrieri';
import { scrieCuMesaj } from '../comune/scriereCuMesaj';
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
  // What a row is called, as in "produsul X" and "dezactivarea produsului X": a write that fails
  // after the screen was left is told by what it was to store.
  denumire: readonly [nominativ: string, genitiv: string];
  coada: CoadaScrieri;
  // Reads the tab's rows (and whatever else it shows) into its state.
  citeste: () => Promise<void>;
  nou: F;
  deEditat: (rand: R) => Formular<F>;
  // The first check that fails gives its message; null when the form may be saved.
  verifica: (form: F) => string | null;
  // Converts the typed values and stores them.
  salveaza: (form: Formular<F>) => Promise<void>;
  // true or false where the change may be refused (false: nothing written), nothing otherwise.
  activeaza: (id: number, activ: boolean) => Promise<boolean | void>;
  refuz?: (rand: R) => string;
}

// Each form opened gets a number of its own, so an answer closes only the form it saved.
let formulareDeschise = 0;

interface Stare<F> {
  form: { nr: number; valori: Formular<F> } | null;
  mesaj: string | null;
}

// What the three catalogue tabs share: the form, the message line, saving and (de)activation.
export function useCatalog<R extends RandActivabil, F extends { nume: string }>(c: ConfigCatalog<R, F>) {
  const [stare, setStare] = useState<Stare<F>>({ form: null, mesaj: null });

  useEffect(() => {
    c.coada.inOrdine(null, c.citeste);
  }, []);

  const seteazaMesaj = (mesaj: string | null) => setStare((s) => ({ ...s, mesaj }));
  const deschide = (valori: Formular<F>) => setStare({ form: { nr: ++formulareDeschise, valori }, mesaj: null });

  function salveazaFormular() {
    const form = stare.form;
    if (form === null) return;
    const refuz = c.verifica(form.valori);
    if (refuz !== null) {
      setStare((s) => ({ ...s, mesaj: refuz }));
      return;
    }
    // A failed save leaves its form open with what was typed, and its error in the message line.
    scrieCuMesaj(
      c.coada,
      `${c.tab}:form:${form.nr}`,
      seteazaMesaj,
      async () => {
        await c.salveaza(form.valori);
        // A form opened meanwhile stays open, with its own message.
        setStare((s) => (s.form?.nr === form.nr ? { form: null, mesaj: null } : s));
        await c.citeste();
      },
      `${c.denumire[0]} ${numeCurat(form.valori.nume)}`,
    );
  }

  // A refused change is not stored: its text shows as a failure's would.
  function comutaActiv(rand: R) {
    const activ = rand.activ === 0;
    scrieCuMesaj(
      c.coada,
      `${c.tab}:rand:${rand.id}`,
      seteazaMesaj,
      async () => {
        if ((await c.activeaza(rand.id, activ)) === false) throw new Error(c.refuz?.(rand));
        await c.citeste();
      },
      `${activ ? 'activarea' : 'dezactivarea'} ${c.denumire[1]} ${rand.nume}`,
    );
  }

  return {
    form: stare.form?.valori ?? null,
    nrForm: stare.form?.nr ?? 0,
    mesaj: stare.mesaj,
    adauga: () => deschide({ ...c.nou }),
    editeaza: (rand: R) => deschide(c.deEditat(rand)),
    renunta: () => setStare((s) => ({ ...s, form: null })),
    schimba: <K extends keyof F>(camp: K, valoare: F[K]) =>
      setStare((s) => (s.form ? { ...s, form: { ...s.form, valori: { ...s.form.valori, [camp]: valoare } } } : s)),
    salveazaFormular,
    comutaActiv,
  };
}

// The form, the message line and the actions a catalogue tab hands to its frame.
export type Catalog<R extends RandActivabil, F extends { nume: string }> = ReturnType<typeof useCatalog<R, F>>;
