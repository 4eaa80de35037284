// The page's one database client, kept for the life of the page. Every call made before the
// first load has answered loads again (the host answers the same handle to each); the first
// answer then sends the report indexes once, and every caller waits for them. A failed load
// leaves nothing behind, so the next call loads again. A failed index does not stop the page:
// the program works without it, only its reports are slower, and the next start tries again.
import { ClientSql, URL_BAZA_DATE } from './clientSql';

// The reports select closed orders by `date(inchisa_la)`, which no column index serves, then
// their lines: the first index finds a day's orders, the second gives their lines without
// reading the table (without it, a year costs more with the first index than without). They
// live here rather than in a migration: the migrations' scripts are part of the file's format
// (each is recorded with its digest), and a file must stay openable by any build that knows
// them. On a file that has them, each is a schema check, no write.
const SQL_INDEX_ZI_INCHIDERE = `CREATE INDEX IF NOT EXISTS idx_comenzi_zi_inchidere
     ON comenzi (date(inchisa_la)) WHERE status = 'inchisa'`;
const SQL_INDEX_LINII_VANZARI = `CREATE INDEX IF NOT EXISTS idx_linii_vanzari
     ON comenzi_linii (comanda_id, nume_produs, pret_unitar_bani, cantitate)`;

async function creeazaIndexuri(client: ClientSql): Promise<void> {
  for (const index of [SQL_INDEX_ZI_INCHIDERE, SQL_INDEX_LINII_VANZARI]) {
    await client.execute(index).catch(() => undefined);
  }
}

export let bazaDate: ClientSql | null = null;
let pregatire: Promise<ClientSql> | null = null;

export async function deschideBaza(): Promise<ClientSql> {
  if (bazaDate) return bazaDate;
  const client = await ClientSql.load(URL_BAZA_DATE);
  pregatire ??= creeazaIndexuri(client).then(() => (bazaDate = client));
  return pregatire;
}
