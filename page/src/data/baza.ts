// The page's one database client, kept for the life of the page. Every call made before the
// first load has answered loads again (the host answers the same handle to each); a failed
// load leaves nothing behind, so the next call tries again.
import { ClientSql, URL_BAZA_DATE } from './clientSql';

export let bazaDate: ClientSql | null = null;

export async function deschideBaza(): Promise<ClientSql> {
  if (bazaDate) return bazaDate;
  const client = await ClientSql.load(URL_BAZA_DATE);
  bazaDate = client;
  return client;
}
