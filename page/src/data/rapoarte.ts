// Sales of closed orders whose local closing day lies between two dates, both included.
import { deschideBaza } from './baza';
import type { SumarVanzari, VanzareProdus } from './tipuri';

const SQL_SUMAR = `SELECT COALESCE(SUM(total_bani), 0) AS total_bani,
            COUNT(*) AS nr_note,
            COALESCE(SUM(CASE WHEN mod_plata = 'numerar' THEN total_bani ELSE 0 END), 0) AS numerar_bani,
            COALESCE(SUM(CASE WHEN mod_plata = 'card' THEN total_bani ELSE 0 END), 0) AS card_bani
     FROM comenzi
     WHERE status = 'inchisa' AND date(inchisa_la) BETWEEN $1 AND $2`;

// By the name stored on each line, largest amount first.
const SQL_PE_PRODUS = `SELECT l.nume_produs,
            SUM(l.cantitate) AS bucati,
            SUM(l.pret_unitar_bani * l.cantitate) AS suma_bani
     FROM comenzi_linii l
     JOIN comenzi c ON c.id = l.comanda_id
     WHERE c.status = 'inchisa' AND date(c.inchisa_la) BETWEEN $1 AND $2
     GROUP BY l.nume_produs
     ORDER BY suma_bani DESC`;

export async function sumarVanzari(dela: string, panaLa: string): Promise<SumarVanzari> {
  const db = await deschideBaza();
  const [sumar] = await db.select<SumarVanzari>(SQL_SUMAR, [dela, panaLa]);
  return sumar;
}

export async function vanzariPeProdus(dela: string, panaLa: string): Promise<VanzareProdus[]> {
  const db = await deschideBaza();
  return db.select<VanzareProdus>(SQL_PE_PRODUS, [dela, panaLa]);
}
