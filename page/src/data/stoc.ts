// The inventory: ingredients and their stock, manual adjustments, recipes, goods receipts and
// the journal of stock movements. Every change of stock writes its movement.
import { faraCaractereControl as curat } from '../caractereControl';
import { CANTITATE_MAXIMA } from '../format';
import { deschideBaza } from './baza';
import type { ClientSql } from './clientSql';
import type { CantitateStocata, DateIngredient, Ingredient, LinieNir, LinieReteta, MiscareStoc } from './tipuri';

const SQL_RETETA = `SELECT r.id, r.produs_id, r.ingredient_id, i.nume AS nume_ingredient, i.um, r.cantitate
     FROM retete r JOIN ingrediente i ON i.id = r.ingredient_id
     WHERE r.produs_id = $1 ORDER BY i.nume`;

const SQL_SETEAZA_RETETA = `INSERT INTO retete (produs_id, ingredient_id, cantitate) VALUES ($1, $2, $3)
       ON CONFLICT (produs_id, ingredient_id) DO UPDATE SET cantitate = $3`;

const SQL_MISCARI = `SELECT m.id, m.ingredient_id, i.nume AS nume_ingredient, i.um, m.tip, m.cantitate, m.referinta, m.data
     FROM miscari_stoc m JOIN ingrediente i ON i.id = m.ingredient_id
     ORDER BY m.id DESC LIMIT $1`;

// A stock is kept within the bound either way, judged on the row as stored ($3 the bound). An
// adjustment beyond it changes no row, and its movement follows the row it changed; a receipt
// line beyond it sets no stock, which the column refuses, and so undoes the whole receipt.
const SQL_AJUSTEAZA_STOC = 'UPDATE ingrediente SET stoc = stoc + $1 WHERE id = $2 AND ABS(stoc + $1) <= $3';
const SQL_MISCARE_AJUSTARE = `INSERT INTO miscari_stoc (ingredient_id, tip, cantitate, referinta)
     SELECT $1, 'ajustare', $2, $3 WHERE changes() = 1`;
const SQL_CRESTE_STOC = 'UPDATE ingrediente SET stoc = CASE WHEN ABS(stoc + $1) <= $3 THEN stoc + $1 END WHERE id = $2';
const SQL_MISCARE = 'INSERT INTO miscari_stoc (ingredient_id, tip, cantitate, referinta) VALUES ($1, $2, $3, $4)';
const SQL_STOCURI = 'SELECT id, stoc FROM ingrediente WHERE id IN (SELECT value FROM json_each($1))';
// A receipt's lines go to the receipt inserted just before them, in the same step: it holds the
// write lock, so no other receipt comes in between.
const SQL_LINIE_NIR = `INSERT INTO nir_linii (nir_id, ingredient_id, cantitate, pret_unitar_bani)
     VALUES ((SELECT MAX(id) FROM niruri), $1, $2, $3)`;

export async function listaIngrediente(): Promise<Ingredient[]> {
  const db = await deschideBaza();
  return db.select<Ingredient>('SELECT id, nume, um, stoc, activ FROM ingrediente ORDER BY activ DESC, nume');
}

// The stock is never written here: a change of unit keeps the stored number. The name is
// stored without control characters.
export async function salveazaIngredient(ing: DateIngredient, id?: number): Promise<void> {
  const db = await deschideBaza();
  const nume = curat(ing.nume);
  if (id !== undefined) {
    await db.execute('UPDATE ingrediente SET nume = $1, um = $2 WHERE id = $3', [nume, ing.um, id]);
  } else {
    await db.execute('INSERT INTO ingrediente (nume, um) VALUES ($1, $2)', [nume, ing.um]);
  }
}

export async function activeazaIngredient(id: number, activ: boolean): Promise<void> {
  const db = await deschideBaza();
  await db.execute('UPDATE ingrediente SET activ = $1 WHERE id = $2', [activ ? 1 : 0, id]);
}

const inLimita = (x: number | null) => x !== null && Math.abs(x) <= CANTITATE_MAXIMA;

// A signed quantity: positive adds stock, negative takes it away. Stock and movement are one step.
// False, and nothing written, when the quantity or the stock it leads to lies beyond
// `CANTITATE_MAXIMA` (a stock that is not a finite number included).
export async function ajusteazaStoc(ingredientId: number, cantitate: number, referinta: string): Promise<boolean> {
  if (!inLimita(cantitate)) return false;
  const db = await deschideBaza();
  const { rowsAffected } = await db.executeImpreuna([
    [SQL_AJUSTEAZA_STOC, [cantitate, ingredientId, CANTITATE_MAXIMA]],
    [SQL_MISCARE_AJUSTARE, [ingredientId, cantitate, referinta]],
  ]);
  return rowsAffected > 0;
}

export async function listaReteta(produsId: number): Promise<LinieReteta[]> {
  const db = await deschideBaza();
  return db.select<LinieReteta>(SQL_RETETA, [produsId]);
}

// A quantity of 0 or less takes the ingredient out of the recipe.
export async function seteazaReteta(produsId: number, ingredientId: number, cantitate: number): Promise<void> {
  const db = await deschideBaza();
  if (cantitate <= 0) {
    await db.execute('DELETE FROM retete WHERE produs_id = $1 AND ingredient_id = $2', [produsId, ingredientId]);
  } else {
    await db.execute(SQL_SETEAZA_RETETA, [produsId, ingredientId, cantitate]);
  }
}

// Whether every stock stays within `CANTITATE_MAXIMA` once the lines are added, as stored now.
// An ingredient that does not exist is left to the write, which fails on it.
async function stocuriInLimita(db: ClientSql, linii: LinieNir[]): Promise<boolean> {
  const stoc = new Map<number, CantitateStocata>();
  const ids = [...new Set(linii.map((l) => l.ingredient_id))];
  for (const r of await db.select<Pick<Ingredient, 'id' | 'stoc'>>(SQL_STOCURI, [JSON.stringify(ids)])) {
    stoc.set(r.id, r.stoc);
  }
  for (const l of linii) {
    const inainte = stoc.get(l.ingredient_id);
    if (inainte !== undefined) stoc.set(l.ingredient_id, inainte === null ? null : inainte + l.cantitate);
  }
  return [...stoc.values()].every(inLimita);
}

// The unit price stays on the receipt line; stock and journal take the quantity only. The receipt,
// its lines, the stock they raise and their movements are one step: all of it or nothing. False,
// and nothing written, when a quantity or a stock it leads to lies beyond `CANTITATE_MAXIMA`.
export async function salveazaNir(numar: string, furnizor: string, linii: LinieNir[]): Promise<boolean> {
  // Number and supplier as typed, stored without control characters.
  [numar, furnizor] = [curat(numar), curat(furnizor)];
  if (!linii.every((l) => inLimita(l.cantitate))) return false;
  const db = await deschideBaza();
  if (!(await stocuriInLimita(db, linii))) return false;
  await db.executeImpreuna([
    ['INSERT INTO niruri (numar, furnizor) VALUES ($1, $2)', [numar, furnizor]],
    ...linii.flatMap(
      (l) =>
        [
          [SQL_LINIE_NIR, [l.ingredient_id, l.cantitate, l.pret_unitar_bani]],
          [SQL_CRESTE_STOC, [l.cantitate, l.ingredient_id, CANTITATE_MAXIMA]],
          [SQL_MISCARE, [l.ingredient_id, 'intrare', l.cantitate, `NIR ${numar}`]],
        ] as const,
    ),
  ]);
  return true;
}

// Newest first, by insertion.
export async function listaMiscari(limita = 100): Promise<MiscareStoc[]> {
  const db = await deschideBaza();
  return db.select<MiscareStoc>(SQL_MISCARI, [limita]);
}
