// The administration screen's catalogue: every category, product and table, inactive ones
// after the active, and their saving and (de)activation. Catalogue rows are never deleted.
import { textNume as curat } from '../caractereControl';
import { actualizeazaRand, curatate } from './actualizare';
import { deschideBaza } from './baza';
import type { Actualizare, Categorie, DateCategorie, DateMasa, DateProdus, Masa, Produs, Schimbari } from './tipuri';

const SQL_CATEGORII = 'SELECT id, nume, culoare, pozitie, activ FROM categorii';
const SQL_PRODUSE = 'SELECT id, categorie_id, nume, pret_bani, cota_tva, pozitie, activ FROM produse';
const SQL_MESE = `SELECT m.id, m.nume, m.zona, m.pozitie, m.activ,
            c.id AS comanda_deschisa_id,
            0 AS total_deschis_bani
     FROM mese m
     LEFT JOIN comenzi c ON c.masa_id = m.id AND c.status = 'deschisa'`;

export async function listaCategorii(): Promise<Categorie[]> {
  const db = await deschideBaza();
  return db.select<Categorie>(`${SQL_CATEGORII} ORDER BY activ DESC, pozitie`);
}

export async function listaProduse(): Promise<Produs[]> {
  const db = await deschideBaza();
  return db.select<Produs>(`${SQL_PRODUSE} ORDER BY activ DESC, pozitie`);
}

export async function listaMese(): Promise<Masa[]> {
  const db = await deschideBaza();
  return db.select<Masa>(`${SQL_MESE}
     ORDER BY m.activ DESC, m.pozitie`);
}

// Names are stored without control or invisible format characters, as the tickets print them.
// A new row's save answers its id.
export async function salveazaCategorie(c: DateCategorie): Promise<number> {
  const db = await deschideBaza();
  return (
    await db.execute('INSERT INTO categorii (nume, culoare, pozitie) VALUES ($1, $2, $3)', [curat(c.nume), c.culoare, c.pozitie])
  ).lastInsertId;
}

export async function salveazaProdus(p: DateProdus): Promise<number> {
  const db = await deschideBaza();
  return (
    await db.execute('INSERT INTO produse (categorie_id, nume, pret_bani, cota_tva, pozitie) VALUES ($1, $2, $3, $4, $5)', [
      p.categorie_id,
      curat(p.nume),
      p.pret_bani,
      p.cota_tva,
      p.pozitie,
    ])
  ).lastInsertId;
}

export async function salveazaMasa(m: DateMasa): Promise<number> {
  const db = await deschideBaza();
  return (await db.execute('INSERT INTO mese (nume, zona, pozitie) VALUES ($1, $2, $3)', [curat(m.nume), curat(m.zona), m.pozitie]))
    .lastInsertId;
}

// An edit of an existing row: see `actualizeazaRand`.
export function actualizeazaCategorie(id: number, s: Schimbari<DateCategorie>): Promise<Actualizare<Categorie>> {
  return actualizeazaRand('categorii', ['nume', 'culoare', 'pozitie'], `${SQL_CATEGORII} WHERE id = $1`, id, curatate(s, ['nume']));
}

export function actualizeazaProdus(id: number, s: Schimbari<DateProdus>): Promise<Actualizare<Produs>> {
  return actualizeazaRand(
    'produse',
    ['categorie_id', 'nume', 'pret_bani', 'cota_tva', 'pozitie'],
    `${SQL_PRODUSE} WHERE id = $1`,
    id,
    curatate(s, ['nume']),
  );
}

export function actualizeazaMasa(id: number, s: Schimbari<DateMasa>): Promise<Actualizare<Masa>> {
  return actualizeazaRand('mese', ['nume', 'zona', 'pozitie'], `${SQL_MESE} WHERE m.id = $1`, id, curatate(s, ['nume', 'zona']));
}

export async function activeazaCategorie(id: number, activ: boolean): Promise<void> {
  const db = await deschideBaza();
  await db.execute('UPDATE categorii SET activ = $1 WHERE id = $2', [activ ? 1 : 0, id]);
}

export async function activeazaProdus(id: number, activ: boolean): Promise<void> {
  const db = await deschideBaza();
  await db.execute('UPDATE produse SET activ = $1 WHERE id = $2', [activ ? 1 : 0, id]);
}

// A table with an open order stays active: the answer is false and nothing is written. The
// statement that writes decides on the orders as stored, so an order moved or opened onto the
// table by another instance meanwhile keeps it active.
const SQL_DEZACTIVEAZA_MASA = `UPDATE mese SET activ = 0
     WHERE id = $1 AND NOT EXISTS (SELECT 1 FROM comenzi WHERE masa_id = $1 AND status = 'deschisa')`;

export async function activeazaMasa(id: number, activ: boolean): Promise<boolean> {
  const db = await deschideBaza();
  if (!activ) return (await db.execute(SQL_DEZACTIVEAZA_MASA, [id])).rowsAffected > 0;
  await db.execute('UPDATE mese SET activ = 1 WHERE id = $1', [id]);
  return true;
}
