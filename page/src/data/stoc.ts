// The inventory: ingredients and their stock, manual adjustments, recipes, goods receipts and
// the journal of stock movements. Every change of stock writes its movement.
import { faraCaractereControl as curat } from '../caractereControl';
import { deschideBaza } from './baza';
import type { DateIngredient, Ingredient, LinieNir, LinieReteta, MiscareStoc } from './tipuri';

const SQL_RETETA = `SELECT r.id, r.produs_id, r.ingredient_id, i.nume AS nume_ingredient, i.um, r.cantitate
     FROM retete r JOIN ingrediente i ON i.id = r.ingredient_id
     WHERE r.produs_id = $1 ORDER BY i.nume`;

const SQL_SETEAZA_RETETA = `INSERT INTO retete (produs_id, ingredient_id, cantitate) VALUES ($1, $2, $3)
       ON CONFLICT (produs_id, ingredient_id) DO UPDATE SET cantitate = $3`;

const SQL_MISCARI = `SELECT m.id, m.ingredient_id, i.nume AS nume_ingredient, i.um, m.tip, m.cantitate, m.referinta, m.data
     FROM miscari_stoc m JOIN ingrediente i ON i.id = m.ingredient_id
     ORDER BY m.id DESC LIMIT $1`;

const SQL_CRESTE_STOC = 'UPDATE ingrediente SET stoc = stoc + $1 WHERE id = $2';
const SQL_MISCARE = 'INSERT INTO miscari_stoc (ingredient_id, tip, cantitate, referinta) VALUES ($1, $2, $3, $4)';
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

// A signed quantity: positive adds stock, negative takes it away. Stock and movement are one step.
export async function ajusteazaStoc(ingredientId: number, cantitate: number, referinta: string): Promise<void> {
  const db = await deschideBaza();
  await db.executeImpreuna([
    [SQL_CRESTE_STOC, [cantitate, ingredientId]],
    [SQL_MISCARE, [ingredientId, 'ajustare', cantitate, referinta]],
  ]);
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
// its lines, the stock they raise and their movements are one step: all of it or nothing.
export async function salveazaNir(numar: string, furnizor: string, linii: LinieNir[]): Promise<void> {
  // Number and supplier as typed, stored without control characters.
  [numar, furnizor] = [curat(numar), curat(furnizor)];
  const db = await deschideBaza();
  await db.executeImpreuna([
    ['INSERT INTO niruri (numar, furnizor) VALUES ($1, $2)', [numar, furnizor]],
    ...linii.flatMap(
      (l) =>
        [
          [SQL_LINIE_NIR, [l.ingredient_id, l.cantitate, l.pret_unitar_bani]],
          [SQL_CRESTE_STOC, [l.cantitate, l.ingredient_id]],
          [SQL_MISCARE, [l.ingredient_id, 'intrare', l.cantitate, `NIR ${numar}`]],
        ] as const,
    ),
  ]);
}

// Newest first, by insertion.
export async function listaMiscari(limita = 100): Promise<MiscareStoc[]> {
  const db = await deschideBaza();
  return db.select<MiscareStoc>(SQL_MISCARI, [limita]);
}
