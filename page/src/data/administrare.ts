// The administration screen's catalogue: every category, product and table, inactive ones
// after the active, and their saving and (de)activation. Catalogue rows are never deleted.
import { textNume as curat } from '../caractereControl';
import { deschideBaza } from './baza';
import type { Categorie, DateCategorie, DateMasa, DateProdus, Masa, Produs } from './tipuri';

const SQL_MESE = `SELECT m.id, m.nume, m.zona, m.pozitie, m.activ,
            c.id AS comanda_deschisa_id,
            0 AS total_deschis_bani
     FROM mese m
     LEFT JOIN comenzi c ON c.masa_id = m.id AND c.status = 'deschisa'
     ORDER BY m.activ DESC, m.pozitie`;

export async function listaCategorii(): Promise<Categorie[]> {
  const db = await deschideBaza();
  return db.select<Categorie>('SELECT id, nume, culoare, pozitie, activ FROM categorii ORDER BY activ DESC, pozitie');
}

export async function listaProduse(): Promise<Produs[]> {
  const db = await deschideBaza();
  return db.select<Produs>(
    'SELECT id, categorie_id, nume, pret_bani, cota_tva, pozitie, activ FROM produse ORDER BY activ DESC, pozitie',
  );
}

export async function listaMese(): Promise<Masa[]> {
  const db = await deschideBaza();
  return db.select<Masa>(SQL_MESE);
}

// Names are stored without control or invisible format characters, as the tickets print them.
// Each save answers the row's id: the one given, or the new row's.
export async function salveazaCategorie(c: DateCategorie, id?: number): Promise<number> {
  const db = await deschideBaza();
  const nume = curat(c.nume);
  if (id !== undefined) {
    await db.execute('UPDATE categorii SET nume = $1, culoare = $2, pozitie = $3 WHERE id = $4', [
      nume,
      c.culoare,
      c.pozitie,
      id,
    ]);
    return id;
  }
  return (await db.execute('INSERT INTO categorii (nume, culoare, pozitie) VALUES ($1, $2, $3)', [nume, c.culoare, c.pozitie]))
    .lastInsertId;
}

export async function salveazaProdus(p: DateProdus, id?: number): Promise<number> {
  const db = await deschideBaza();
  const valori = [p.categorie_id, curat(p.nume), p.pret_bani, p.cota_tva, p.pozitie];
  if (id !== undefined) {
    await db.execute(
      'UPDATE produse SET categorie_id = $1, nume = $2, pret_bani = $3, cota_tva = $4, pozitie = $5 WHERE id = $6',
      [...valori, id],
    );
    return id;
  }
  return (
    await db.execute('INSERT INTO produse (categorie_id, nume, pret_bani, cota_tva, pozitie) VALUES ($1, $2, $3, $4, $5)', valori)
  ).lastInsertId;
}

export async function salveazaMasa(m: DateMasa, id?: number): Promise<number> {
  const db = await deschideBaza();
  const valori = [curat(m.nume), curat(m.zona), m.pozitie];
  if (id !== undefined) {
    await db.execute('UPDATE mese SET nume = $1, zona = $2, pozitie = $3 WHERE id = $4', [...valori, id]);
    return id;
  }
  return (await db.execute('INSERT INTO mese (nume, zona, pozitie) VALUES ($1, $2, $3)', valori)).lastInsertId;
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
