// The settings: text values by text key; an empty value means not set, like a missing key.
import { deschideBaza } from './baza';
import type { Setari } from './tipuri';

export const CHEIE_IMPRIMANTA_BUCATARIE = 'imprimanta_bucatarie_adresa';
export const CHEIE_IMPRIMANTA_NOTE = 'imprimanta_note_adresa';
export const CHEIE_FOLDER_BON_FISCAL = 'folder_bon_fiscal';

export async function citesteSetari(): Promise<Setari> {
  const db = await deschideBaza();
  const randuri = await db.select<{ cheie: string; valoare: string }>('SELECT cheie, valoare FROM setari');
  // No prototype: any stored key, whatever its text, is an entry of its own.
  const setari: Setari = Object.create(null);
  for (const r of randuri) setari[r.cheie] = r.valoare;
  return setari;
}

const SQL_SALVEAZA = 'INSERT OR REPLACE INTO setari (cheie, valoare) VALUES ($1, $2)';

export async function salveazaSetare(cheie: string, valoare: string): Promise<void> {
  const db = await deschideBaza();
  await db.execute(SQL_SALVEAZA, [cheie, valoare]);
}

// A key changed on a screen is written only where its stored value (none counts as empty) is
// still the one the screen read, or already the new one.
const SQL_SCHIMBA = `INSERT OR REPLACE INTO setari (cheie, valoare)
     SELECT $1, $2 WHERE COALESCE((SELECT valoare FROM setari WHERE cheie = $1), '') IN ($3, $2)`;

// Several changed keys as one step: each with the value read and the new one. True when every
// key was written; a key another window changed meanwhile is not, and the others are. When a
// write fails, none is.
export async function salveazaSetari(
  schimbari: readonly (readonly [cheie: string, citit: string, nou: string])[],
): Promise<boolean> {
  if (schimbari.length === 0) return true;
  const db = await deschideBaza();
  const { rowsAffected } = await db.executeImpreuna(
    schimbari.map(([cheie, citit, nou]) => [SQL_SCHIMBA, [cheie, nou, citit]] as const),
  );
  return rowsAffected === schimbari.length;
}
