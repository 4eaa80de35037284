// Steps the order-screen tests share: opening a table once its order is known, adding units,
// reading the orders back, holding one host command until the test lets it go, and holding the
// database's write lock.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { expect, type BrowserContext, type Page, type Request } from '@playwright/test';
import { deschidePagina, test } from './fixtures';
import type { GazdaTest } from './gazda';

// The fixtures, with a real, empty receipt folder for a test that asks for one.
export const testCuFolder = test.extend<{ folder: string }>({
  folder: async ({}, use) => {
    const dir = mkdtempSync(join(tmpdir(), 'meruva-bonuri-'));
    await use(dir);
    rmSync(dir, { recursive: true, force: true });
  },
});

export { fisiereBon } from './conector';

export function comanda(request: Request): { cmd: string; args: Record<string, unknown> } {
  return JSON.parse(request.postData() ?? '{}');
}

function esteCitireaLiniilor(request: Request): boolean {
  const { cmd, args } = comanda(request);
  return cmd === 'plugin:sql|select' && String(args.query).includes('FROM comenzi_linii WHERE comanda_id');
}

// Taps a table on the map and waits until its order and lines are known, so taps on products
// count from here on. The map first: a screen before it (a charge that ends on the map) may still
// read its own lines, and that answer is not the one of the screen opened here.
export async function deschideMasa(page: Page, nume: string): Promise<void> {
  await expect(page.locator('.mese-ecran')).toBeVisible();
  const linii = page.waitForResponse((r) => r.url().endsWith('/invoke') && esteCitireaLiniilor(r.request()));
  await page.locator('.masa', { has: page.locator('.masa-nume', { hasText: new RegExp(`^${nume}$`) }) }).click();
  await expect(page.locator('.pos-ecran h1')).toHaveText(nume);
  await linii;
}

export function produs(page: Page, nume: string) {
  return page.locator('.produs', { has: page.locator('.produs-nume', { hasText: new RegExp(`^${nume}$`) }) });
}

export function linie(page: Page, produs: string) {
  return page.locator('.nota-linie', { has: page.locator('.linie-nume', { hasText: new RegExp(`^${produs}$`) }) });
}

// The bill shows no change that is not stored and read back yet.
export async function stocata(page: Page): Promise<void> {
  await expect(page.locator('.nota-linii')).toHaveAttribute('aria-busy', 'false');
}

// Adds units one tap at a time, each after the line shows the previous one; returns once they
// are stored and read back.
export async function adauga(page: Page, categorie: string, numeProdus: string, bucati = 1): Promise<void> {
  await page.locator('.categorie', { hasText: new RegExp(`^${categorie}$`) }).click();
  for (let i = 0; i < bucati; i++) {
    const inainte = (await linie(page, numeProdus).count()) ? parseInt(await linie(page, numeProdus).locator('.linie-cant').innerText()) : 0;
    await produs(page, numeProdus).click();
    await expect(linie(page, numeProdus).locator('.linie-cant')).toHaveText(`${inainte + 1}×`);
  }
  await stocata(page);
}

// Page A with one Espresso on `masa`, and a second page B of the same browser on that table.
export async function douaPaginiCuEspresso(a: Page, context: BrowserContext, gazda: GazdaTest, masa: string): Promise<Page> {
  await deschidePagina(a, gazda);
  await deschideMasa(a, masa);
  await adauga(a, 'Cafea', 'Espresso');
  const b = await context.newPage();
  await deschidePagina(b, gazda);
  await deschideMasa(b, masa);
  return b;
}

export async function seteaza(gazda: GazdaTest, cheie: string, valoare: string): Promise<void> {
  await gazda.executa('INSERT OR REPLACE INTO setari (cheie, valoare) VALUES ($1, $2)', [cheie, valoare]);
}

export interface RandComanda {
  id: number;
  masa_id: number;
  status: string;
  mod_plata: string | null;
  total_bani: number;
  inchisa_la: string | null;
}

export async function comenzi(gazda: GazdaTest): Promise<RandComanda[]> {
  return gazda.sql<RandComanda>('SELECT id, masa_id, status, mod_plata, total_bani, inchisa_la FROM comenzi ORDER BY id');
}

export async function liniiDb(gazda: GazdaTest, comandaId: number) {
  return gazda.sql<{ nume_produs: string; cantitate: number; cantitate_trimisa: number }>(
    'SELECT nume_produs, cantitate, cantitate_trimisa FROM comenzi_linii WHERE comanda_id = $1 ORDER BY id',
    [comandaId],
  );
}

// Holds every call of one host command (whose query holds `cuText`, when given) at the page's
// side until `elibereaza`; `sosit` resolves when the first one has been sent.
export async function tineComanda(page: Page, cmd: string, cuText?: string) {
  let elibereaza!: () => void;
  const poarta = new Promise<void>((r) => (elibereaza = r));
  let sosire!: () => void;
  const sosit = new Promise<void>((r) => (sosire = r));
  await page.route('**/invoke', async (route) => {
    const { cmd: trimisa, args } = comanda(route.request());
    if (trimisa === cmd && (cuText === undefined || String(args.query).includes(cuText))) {
      sosire();
      await poarta;
    }
    await route.continue();
  });
  return { sosit, elibereaza };
}

// Runs `fa` with the clock of this process standing at `ora`, as the page's clock does.
export function laOra<T>(ora: Date, fa: () => T): T {
  const DateReal = globalThis.Date;
  class DateFixa extends DateReal {
    constructor(...args: unknown[]) {
      if (args.length === 0) super(ora.getTime());
      else super(...(args as [number]));
    }
    static now() {
      return ora.getTime();
    }
  }
  globalThis.Date = DateFixa as DateConstructor;
  try {
    return fa();
  } finally {
    globalThis.Date = DateReal;
  }
}
