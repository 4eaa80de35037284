// An edit that writes only what its form changed, and only where the row still holds what the
// form read: a save from a form opened earlier never undoes another window's change.
import { textNume } from '../caractereControl';
import { deschideBaza } from './baza';
import type { Actualizare, Schimbari } from './tipuri';

type Tabel = 'categorii' | 'produse' | 'mese' | 'ingrediente';

// One UPDATE of row `id` setting the changed columns, each only where it still holds the value
// read, or already holds the new one (the same change made elsewhere is no conflict); a value
// read as null stands for a number that is not finite. Only the names in `coloane`, the code's
// own, reach the statement; every value is bound. Nothing changed writes nothing. When the row
// did not match, `selectRand` (with the id as $1) answers it as stored now.
export async function actualizeazaRand<R, D>(
  tabel: Tabel,
  coloane: readonly (keyof D & string)[],
  selectRand: string,
  id: number,
  schimbari: Schimbari<D>,
): Promise<Actualizare<R>> {
  const valori: unknown[] = [id];
  const seteaza: string[] = [];
  const conditii: string[] = [];
  for (const c of coloane) {
    const schimbare = schimbari[c];
    if (schimbare === undefined) continue;
    valori.push(schimbare[1], schimbare[0]);
    const nou = `$${valori.length - 1}`;
    const citit = `$${valori.length}`;
    seteaza.push(`${c} = ${nou}`);
    conditii.push(`(${c} IS ${citit} OR ${c} IS ${nou} OR (${citit} IS NULL AND ${c} IN (9e999, -9e999)))`);
  }
  if (seteaza.length === 0) return { scris: true };
  const db = await deschideBaza();
  const { rowsAffected } = await db.execute(
    `UPDATE ${tabel} SET ${seteaza.join(', ')} WHERE id = $1 AND ${conditii.join(' AND ')}`,
    valori,
  );
  if (rowsAffected > 0) return { scris: true };
  const [stocat] = await db.select<R>(selectRand, [id]);
  return { scris: false, stocat };
}

// The changes with the new values of the name columns `texte` stored as a new row's names are.
export function curatate<D>(schimbari: Schimbari<D>, texte: readonly (keyof D)[]): Schimbari<D> {
  const rezultat = { ...schimbari };
  for (const k of texte) {
    const s = schimbari[k];
    if (s) rezultat[k] = [s[0], textNume(s[1] as string) as D[typeof k]];
  }
  return rezultat;
}
