// The table map: the active tables, each with its open order and that order's running total, and
// any inactive table that still holds an open order, so that no unpaid order is out of reach.
import { deschideBaza } from './baza';
import type { Masa } from './tipuri';

const SQL_MESE_ACTIVE = `SELECT m.id, m.nume, m.zona, m.pozitie, m.activ,
            c.id AS comanda_deschisa_id,
            COALESCE((SELECT SUM(l.pret_unitar_bani * l.cantitate)
                      FROM comenzi_linii l WHERE l.comanda_id = c.id), 0) AS total_deschis_bani
     FROM mese m
     LEFT JOIN comenzi c ON c.masa_id = m.id AND c.status = 'deschisa'
     WHERE m.activ = 1 OR c.id IS NOT NULL
     ORDER BY m.pozitie`;

export async function listaMeseActive(): Promise<Masa[]> {
  const db = await deschideBaza();
  return db.select<Masa>(SQL_MESE_ACTIVE);
}
