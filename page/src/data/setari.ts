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

// Several keys as one step: every value stored, or none when one write fails.
export async function salveazaSetari(valori: readonly (readonly [cheie: string, valoare: string])[]): Promise<void> {
  const db = await deschideBaza();
  await db.executeImpreuna(valori.map(([cheie, valoare]) => [SQL_SALVEAZA, [cheie, valoare]] as const));
}
