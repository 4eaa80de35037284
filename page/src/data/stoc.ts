// The inventory: ingredients and their stock, manual adjustments, recipes, goods receipts and
// the journal of stock movements. Every change of stock writes its movement.
import { textNume as curat } from '../caractereControl';
import { CANTITATE_MAXIMA } from '../format';
import { actualizeazaRand, curatate } from './actualizare';
import { deschideBaza } from './baza';
import type { Actualizare, DateIngredient, Ingredient, LinieNir, LinieReteta, MiscareStoc, Schimbari } from './tipuri';

const SQL_INGREDIENTE = 'SELECT id, nume, um, stoc, activ FROM ingrediente';

const SQL_RETETA = `SELECT r.id, r.produs_id, r.ingredient_id, i.nume AS nume_ingredient, i.um, r.cantitate
     FROM retete r JOIN ingrediente i ON i.id = r.ingredient_id
     WHERE r.produs_id = $1 ORDER BY i.nume`;

const SQL_SETEAZA_RETETA = `INSERT INTO retete (produs_id, ingredient_id, cantitate) VALUES ($1, $2, $3)
       ON CONFLICT (produs_id, ingredient_id) DO UPDATE SET cantitate = $3`;

const SQL_MISCARI = `SELECT m.id, m.ingredient_id, i.nume AS nume_ingredient, i.um, m.tip, m.cantitate, m.referinta, m.data
     FROM miscari_stoc m JOIN ingrediente i ON i.id = m.ingredient_id
     ORDER BY m.id DESC LIMIT $1`;

// A stock is kept within the bound either way, judged on the row as stored ($1 the quantity, $3
// the bound); a stock already beyond it (a sale takes no heed of it, an older file may hold one)
// takes a change that brings it closer. An adjustment refused changes no row, and its movement
// follows the row it changed; a receipt line refused sets no stock, which the column refuses, and
// so undoes the whole receipt.
const SPRE_LIMITA = 'ABS(stoc + $1) <= $3 OR ABS(stoc + $1) < ABS(stoc)';
const SQL_AJUSTEAZA_STOC = `UPDATE ingrediente SET stoc = stoc + $1 WHERE id = $2 AND (${SPRE_LIMITA})`;
const SQL_MISCARE_AJUSTARE = `INSERT INTO miscari_stoc (ingredient_id, tip, cantitate, referinta)
     SELECT $1, 'ajustare', $2, $3 WHERE changes() = 1`;
const SQL_CRESTE_STOC = `UPDATE ingrediente SET stoc = CASE WHEN ${SPRE_LIMITA} THEN stoc + $1 END WHERE id = $2`;
const SQL_MISCARE = 'INSERT INTO miscari_stoc (ingredient_id, tip, cantitate, referinta) VALUES ($1, $2, $3, $4)';
// What the database answers for that refusal.
const STOC_REFUZAT = 'NOT NULL constraint failed: ingrediente.stoc';
// A receipt's lines go to the receipt inserted just before them, in the same step: it holds the
// write lock, so no other receipt comes in between.
const SQL_LINIE_NIR = `INSERT INTO nir_linii (nir_id, ingredient_id, cantitate, pret_unitar_bani)
     VALUES ((SELECT MAX(id) FROM niruri), $1, $2, $3)`;

export async function listaIngrediente(): Promise<Ingredient[]> {
  const db = await deschideBaza();
  return db.select<Ingredient>(`${SQL_INGREDIENTE} ORDER BY activ DESC, nume`);
}

// The stock is never written here: a change of unit keeps the stored number. The name is
// stored without control or invisible format characters. A new ingredient's save answers its id.
export async function salveazaIngredient(ing: DateIngredient): Promise<number> {
  const db = await deschideBaza();
  return (await db.execute('INSERT INTO ingrediente (nume, um) VALUES ($1, $2)', [curat(ing.nume), ing.um])).lastInsertId;
}

// An edit of an existing ingredient: see `actualizeazaRand`.
export function actualizeazaIngredient(id: number, s: Schimbari<DateIngredient>): Promise<Actualizare<Ingredient>> {
  return actualizeazaRand('ingrediente', ['nume', 'um'], `${SQL_INGREDIENTE} WHERE id = $1`, id, curatate(s, ['nume']));
}

export async function activeazaIngredient(id: number, activ: boolean): Promise<void> {
  const db = await deschideBaza();
  await db.execute('UPDATE ingrediente SET activ = $1 WHERE id = $2', [activ ? 1 : 0, id]);
}

const inLimita = (x: number | null) => x !== null && Math.abs(x) <= CANTITATE_MAXIMA;

// A signed quantity: positive adds stock, negative takes it away. Stock and movement are one step.
// False, and nothing written, when the quantity lies beyond `CANTITATE_MAXIMA`, or the stock it
// leads to does and is no closer to it than the stock as stored (one that is not a finite number
// included).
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

// The unit price stays on the receipt line; stock and journal take the quantity only. The receipt,
// its lines, the stock they raise and their movements are one step: all of it or nothing. False,
// and nothing written, when a quantity lies beyond `CANTITATE_MAXIMA`, or a stock as the step
// finds it would, line after line, as `ajusteazaStoc` judges it.
export async function salveazaNir(numar: string, furnizor: string, linii: LinieNir[]): Promise<boolean> {
  // Number and supplier as typed, stored without control characters.
  [numar, furnizor] = [curat(numar), curat(furnizor)];
  if (!linii.every((l) => inLimita(l.cantitate))) return false;
  const db = await deschideBaza();
  const pasi = [
    ['INSERT INTO niruri (numar, furnizor) VALUES ($1, $2)', [numar, furnizor]],
    ...linii.flatMap(
      (l) =>
        [
          [SQL_LINIE_NIR, [l.ingredient_id, l.cantitate, l.pret_unitar_bani]],
          [SQL_CRESTE_STOC, [l.cantitate, l.ingredient_id, CANTITATE_MAXIMA]],
          [SQL_MISCARE, [l.ingredient_id, 'intrare', l.cantitate, `NIR ${numar}`]],
        ] as const,
    ),
  ] as const;
  try {
    await db.executeImpreuna(pasi);
  } catch (e) {
    if (String(e).includes(STOC_REFUZAT)) return false;
    throw e;
  }
  return true;
}

// Newest first, by insertion.
export async function listaMiscari(limita = 100): Promise<MiscareStoc[]> {
  const db = await deschideBaza();
  return db.select<MiscareStoc>(SQL_MISCARI, [limita]);
}
