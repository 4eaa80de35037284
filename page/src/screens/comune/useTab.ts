import { useEffect, useRef, useState } from 'preact/hooks';
import type { CoadaScrieri } from './coadaScrieri';
import { esec, nuSaSalvat, salvatSiSchimbat } from './mesaje';
import { scrieCuMesaj, type Loc } from './scriereCuMesaj';

// An open form: the values as typed and its own message line. Each opening gets a number of its
// own, so that a write ends by changing the form it came from, never one opened after its tap.
export interface Form<V> {
  nr: number;
  valori: V;
  mesaj: string | null;
}

type Forme<F> = { [K in keyof F]?: Form<F[K]> };

interface Stare<F> {
  forme: Forme<F>;
  // The tab's line, above its forms: the message of a form closed with "Renunță".
  mesaj: string | null;
  // Beside a row, the outcome of the last change tapped on it, by the row's key.
  randuri: Readonly<Record<string, string>>;
}

export interface ScriereForm<V, R> {
  // What it stores, as the staff name it: told with its failure once its form is gone.
  ce: string;
  scrie: (valori: V) => Promise<R>;
  // What the form becomes once stored, while it still holds the values stored: none closes it.
  gata?: (valori: V, r: R) => { valori: V; mesaj: string | null };
  // A form changed meanwhile keeps what it holds, with what this adds to it (a new row's id).
  pastreaza?: (valori: V, r: R) => V;
  // Where the answer says nothing was stored (another window changed what it would overwrite):
  // the form's message, and the reason told with what it was to store once the form is gone.
  // The form stays open, made by `pastreaza`.
  refuz?: (r: R) => { mesaj: string; motiv: string } | null;
  // Then, in the same step, while the tab is shown: reading back what it stored.
  apoi?: (r: R) => Promise<unknown>;
}

let deschideri = 0;

// Values as plain data, compared whole.
export const egale = (a: unknown, b: unknown): boolean => JSON.stringify(a) === JSON.stringify(b);

// Whether the component is still shown: work that ends after it was dropped tells its outcome
// elsewhere.
export function useMontat(): () => boolean {
  const montat = useRef(true);
  useEffect(
    () => () => {
      montat.current = false;
    },
    [],
  );
  return () => montat.current;
}

// The forms of a tab, its line and the messages beside its rows, and the writes that tell their
// outcome there. A write runs in the screen's queue: its form takes no second tap until it has
// ended, and keeps what was typed meanwhile. An outcome whose form is gone, or whose tab is, is
// told by the screen (see `CoadaScrieri.spuneEsecurileLa`). `deschise`: forms open from the start.
export function useTab<F extends object>(coada: CoadaScrieri, deschise: Partial<F> = {}) {
  const [stare, set] = useState<Stare<F>>(() => ({
    forme: Object.fromEntries(
      Object.entries(deschise).map(([k, valori]) => [k, { nr: ++deschideri, valori, mesaj: null }]),
    ) as Forme<F>,
    mesaj: null,
    randuri: {},
  }));
  const montat = useMontat();
  // The state as last drawn, for an answer that comes later: whether its form is still open.
  const desenata = useRef(stare);
  desenata.current = stare;

  const cuForm = <K extends keyof F>(s: Stare<F>, k: K, form: Form<F[K]> | undefined): Stare<F> => {
    const forme: Forme<F> = { ...s.forme };
    forme[k] = form;
    return { ...s, forme };
  };

  // Changes form `k` while it is open (as opening `nr`, when given); undefined closes it.
  function laForm<K extends keyof F>(k: K, nr: number | null, f: (form: Form<F[K]>) => Form<F[K]> | undefined) {
    set((s) => {
      const form = s.forme[k];
      if (!form || (nr !== null && form.nr !== nr)) return s;
      return cuForm(s, k, f(form));
    });
  }

  const cheieForm = (nr: number) => `form ${nr}`;

  // A write's place is its form while that is open; a failure is told there, naming what was
  // stored when the form holds something else by now.
  function locForm<K extends keyof F>(k: K, nr: number, valori: F[K], ce: string): Loc {
    return (mesaj) => {
      if (!montat() || desenata.current.forme[k]?.nr !== nr) return false;
      laForm(k, nr, (f) => ({
        ...f,
        mesaj: mesaj === null || egale(f.valori, valori) ? mesaj : nuSaSalvat([esec(ce, mesaj)]),
      }));
      return true;
    };
  }

  const locRand =
    (cheie: string): Loc =>
    (mesaj) => {
      if (!montat()) return false;
      // A tap clears what the rows said: those changes have ended.
      set((s) => ({ ...s, randuri: mesaj === null ? {} : { ...s.randuri, [cheie]: mesaj } }));
      return true;
    };

  return {
    form: <K extends keyof F>(k: K): Form<F[K]> | undefined => stare.forme[k],
    mesaj: stare.mesaj,
    mesajRand: (cheie: string): string | null => stare.randuri[cheie] ?? null,
    // Whether form `k` has a write on its way: its button then says so and takes no tap.
    ocupat: <K extends keyof F>(k: K): boolean => {
      const form = stare.forme[k];
      return form !== undefined && coada.ocupat(cheieForm(form.nr));
    },
    ocupatRand: (cheie: string): boolean => coada.ocupat(cheie),

    // Opens form `k` with `valori`, in place of whatever it held; the tab's line is cleared.
    deschide<K extends keyof F>(k: K, valori: F[K]) {
      set((s) => ({ ...cuForm(s, k, { nr: ++deschideri, valori, mesaj: null }), mesaj: null }));
    },
    schimba<K extends keyof F>(k: K, schimbare: (valori: F[K]) => F[K]) {
      laForm(k, null, (f) => ({ ...f, valori: schimbare(f.valori) }));
    },
    // A check's refusal, or none, in form `k`.
    seteazaMesaj<K extends keyof F>(k: K, mesaj: string | null) {
      laForm(k, null, (f) => ({ ...f, mesaj }));
    },
    // Where an action of form `k` that writes nothing tells its outcome: the form's message line.
    locMesaj<K extends keyof F>(k: K): Loc {
      return (mesaj) => {
        if (!montat()) return false;
        laForm(k, null, (f) => ({ ...f, mesaj }));
        return true;
      };
    },
    // Closes form `k`; its message stays, on the tab's line.
    renunta<K extends keyof F>(k: K) {
      set((s) => ({ ...cuForm(s, k, undefined), mesaj: s.forme[k]?.mesaj ?? s.mesaj }));
    },

    // Stores what form `k` holds, as tapped.
    scrie<K extends keyof F, R>(k: K, o: ScriereForm<F[K], R>) {
      const form = stare.forme[k];
      if (!form) return;
      const { nr, valori } = form;
      scrieCuMesaj(
        coada,
        cheieForm(nr),
        locForm(k, nr, valori, o.ce),
        async () => {
          const r = await o.scrie(valori);
          const refuz = o.refuz?.(r) ?? null;
          if (refuz !== null) {
            const deschis = montat() && desenata.current.forme[k]?.nr === nr;
            if (deschis) laForm(k, nr, (f) => ({ ...f, valori: o.pastreaza ? o.pastreaza(f.valori, r) : f.valori, mesaj: refuz.mesaj }));
            if (montat()) await o.apoi?.(r);
            // Its form gone, the screen tells it.
            if (!deschis) throw new Error(refuz.motiv);
            return;
          }
          laForm(k, nr, (f) => {
            if (!egale(f.valori, valori)) {
              return { ...f, valori: o.pastreaza ? o.pastreaza(f.valori, r) : f.valori, mesaj: salvatSiSchimbat(o.ce) };
            }
            return o.gata ? { ...f, ...o.gata(valori, r) } : undefined;
          });
          if (montat()) await o.apoi?.(r);
        },
        o.ce,
      );
    },

    // A change tapped on a row, its outcome told beside that row; `cheie` names the row in the
    // screen's queue, so that it is unique among the screen's tabs.
    scrieRand(cheie: string, ce: string, lucru: () => Promise<unknown>) {
      scrieCuMesaj(coada, cheie, locRand(cheie), lucru, ce);
    },
  };
}

export type Tab<F extends object> = ReturnType<typeof useTab<F>>;
