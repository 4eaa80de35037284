// Steps the stock screen's tests share: opening the screen and a tab, rows by name, ingredients
// set up in the database, and the stock and journal read back.
import { expect, type Page } from '@playwright/test';
import { deschidePagina } from './fixtures';
import { exact } from './admin';
import type { GazdaTest } from './gazda';

export { exact, rand } from './admin';

export async function deschideGestiune(page: Page, gazda: GazdaTest): Promise<void> {
  await deschidePagina(page, gazda);
  await page.locator('.btn-admin', { hasText: exact('Gestiune') }).click();
  await expect(page.locator('.admin-ecran h1')).toHaveText('Gestiune');
}

export async function alegeTab(page: Page, tab: string): Promise<void> {
  await page.locator('.admin-taburi button', { hasText: exact(tab) }).click();
  await expect(page.locator('.admin-taburi .tab-activ')).toHaveText(tab);
}

// Inserts ingredients as [nume, um, stoc, activ]; answers their ids by name.
export async function ingrediente(
  gazda: GazdaTest,
  ...randuri: [string, string, number, number?][]
): Promise<Record<string, number>> {
  for (const [nume, um, stoc, activ = 1] of randuri) {
    await gazda.executa('INSERT INTO ingrediente (nume, um, stoc, activ) VALUES ($1, $2, $3, $4)', [nume, um, stoc, activ]);
  }
  const ids: Record<string, number> = {};
  for (const r of await gazda.sql<{ id: number; nume: string }>('SELECT id, nume FROM ingrediente')) ids[r.nume] = r.id;
  return ids;
}

export const stocuri = (gazda: GazdaTest) =>
  gazda.sql<{ nume: string; um: string; stoc: number; activ: number }>('SELECT nume, um, stoc, activ FROM ingrediente ORDER BY id');

export const miscari = (gazda: GazdaTest) =>
  gazda.sql<{ nume: string; tip: string; cantitate: number; referinta: string | null }>(
    'SELECT i.nume, m.tip, m.cantitate, m.referinta FROM miscari_stoc m JOIN ingrediente i ON i.id = m.ingredient_id ORDER BY m.id',
  );

export async function idProdus(gazda: GazdaTest, nume: string): Promise<number> {
  const [{ id }] = await gazda.sql<{ id: number }>('SELECT id FROM produse WHERE nume = $1', [nume]);
  return id;
}

// The SQL statements that reach the host from here on, in the order they are sent.
export function inregistreazaSql(page: Page): string[] {
  const trimise: string[] = [];
  page.on('request', (r) => {
    if (!r.url().endsWith('/invoke')) return;
    const { cmd, args } = JSON.parse(r.postData() ?? '{}');
    if (cmd === 'plugin:sql|execute' || cmd === 'plugin:sql|select') trimise.push(String(args.query));
  });
  return trimise;
}
