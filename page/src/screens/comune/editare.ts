import type { Actualizare, Schimbari } from '../../data';
import { VALOARE_NECUNOSCUTA } from '../../format';
import { egale, type ScriereForm } from './useTab';

// The form of a row, new or edited, and its save as a compare-and-set: an edit writes only the
// fields typed since the form read the row, and only where the row still holds what was read.
// When another window changed one of them meanwhile nothing is written; the form keeps what was
// typed, takes what is stored for the fields left alone and shows, beside each field it stopped
// on, the value stored there.

// What an edit form read: the row's columns (null for a number that could not be read) and the
// texts its fields opened with.
export interface Citire<F, D> {
  valori: { [K in keyof D]: D[K] | null };
  texte: F;
}

export type FormRand<F, D> = F & {
  // The row edited; none for a new row.
  id?: number;
  citit?: Citire<F, D>;
  // Beside a field, what another window stored there, which stopped this form's last save.
  stocate?: Partial<Record<keyof F, string>>;
};

export interface Editare<R, F, D> {
  // The columns a save writes, each with the form field it comes from.
  coloane: readonly (readonly [coloana: keyof D & keyof R, camp: keyof F])[];
  // The texts a row's fields open with.
  texte: (rand: R) => F;
  // A stored value as the note beside its field shows it, where that is not the field's text.
  arata?: (camp: keyof F, rand: R) => string | undefined;
}

export const SCHIMBAT_ALTUNDEVA = 's-a schimbat pe alt ecran între timp. Verifică și salvează din nou.';

const citire = <R, F, D>(e: Editare<R, F, D>, rand: R): Citire<F, D> => {
  const valori = {} as Citire<F, D>['valori'];
  for (const [c] of e.coloane) (valori as Record<keyof D, unknown>)[c] = rand[c];
  return { valori, texte: e.texte(rand) };
};

// The form of an existing row, as read.
export function deschideRand<R extends { id: number }, F, D>(e: Editare<R, F, D>, rand: R): FormRand<F, D> {
  const c = citire(e, rand);
  return { ...c.texte, id: rand.id, citit: c };
}

// The fields typed since the form read its row whose value differs from the one read.
function schimbari<R, F, D>(e: Editare<R, F, D>, form: FormRand<F, D>, date: D): Schimbari<D> {
  const s: Schimbari<D> = {};
  const citit = form.citit;
  if (!citit) return s;
  for (const [c, camp] of e.coloane) {
    if (!egale(form[camp], citit.texte[camp]) && !egale(date[c], citit.valori[c])) s[c] = [citit.valori[c], date[c]];
  }
  return s;
}

export type Rezultat<R> = Actualizare<R> & { id: number };

// After the save: stored, the form (kept when changed meanwhile) now stands on what it stored;
// refused, it stands on the row as stored now, as described above.
function dupaScriere<R, F, D>(
  e: Editare<R, F, D>,
  acum: FormRand<F, D>,
  tapat: FormRand<F, D>,
  date: D,
  s: Schimbari<D>,
  r: Rezultat<R>,
): FormRand<F, D> {
  if (r.scris) {
    const texte = { ...tapat.citit?.texte } as F;
    for (const [, camp] of e.coloane) texte[camp] = tapat[camp];
    const valori = { ...(tapat.citit?.valori ?? date) };
    for (const [c] of e.coloane) {
      const schimbare = s[c];
      if (schimbare) valori[c] = schimbare[1];
    }
    return { ...acum, id: r.id, citit: { valori, texte }, stocate: undefined };
  }
  const vechi = acum.citit;
  if (!r.stocat || !vechi) return acum;
  const stocat = r.stocat;
  const nou = citire(e, stocat);
  const form: FormRand<F, D> = { ...acum, citit: nou };
  const stocate: Partial<Record<keyof F, string>> = {};
  for (const [c, camp] of e.coloane) {
    if (egale(acum[camp], vechi.texte[camp])) form[camp] = nou.texte[camp] as FormRand<F, D>[keyof F];
    else if (s[c] && !egale(nou.valori[c], vechi.valori[c]) && !egale(nou.valori[c], date[c])) {
      stocate[camp] = e.arata?.(camp, stocat) ?? String(nou.texte[camp] ?? VALOARE_NECUNOSCUTA);
    }
  }
  form.stocate = stocate;
  return form;
}

export interface SalvareRand<R, D> {
  // What is saved, as told with a failure away from the form ("produsul Espresso"), and what
  // the refusal says the form read ("Produsul Espresso").
  ce: string;
  citit: string;
  date: D;
  insereaza: (date: D) => Promise<number>;
  actualizeaza: (id: number, s: Schimbari<D>) => Promise<Actualizare<R>>;
  // Reads the tab's lists again; `salvat` names what was stored.
  citeste: (salvat?: string) => Promise<unknown>;
}

// The write of a row's form, as tapped with `valori` and converted to `o.date`.
export function scriereRand<R, F, D>(
  e: Editare<R, F, D>,
  valori: FormRand<F, D>,
  o: SalvareRand<R, D>,
): ScriereForm<FormRand<F, D>, Rezultat<R>> {
  const s = schimbari(e, valori, o.date);
  return {
    ce: o.ce,
    scrie: async () =>
      valori.id === undefined ? { id: await o.insereaza(o.date), scris: true } : { id: valori.id, ...(await o.actualizeaza(valori.id, s)) },
    refuz: (r) => (r.scris ? null : { mesaj: `${o.citit} ${SCHIMBAT_ALTUNDEVA}`, motiv: SCHIMBAT_ALTUNDEVA }),
    // A new row kept open, changed meanwhile, edits the row just stored: a later tap never
    // stores it twice.
    pastreaza: (acum, r) => dupaScriere(e, acum, valori, o.date, s, r),
    apoi: (r) => o.citeste(r.scris ? o.ce : undefined),
  };
}

export const cuMajuscula = (text: string): string => text.charAt(0).toUpperCase() + text.slice(1);
