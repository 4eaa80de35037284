import { mkdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import type { Page, Response } from '@playwright/test';
import { test, expect, deschidePagina } from './fixtures';
import { adauga, comenzi, deschideMasa, tineComanda } from './pos';

// Resolves once the page has had `n` answers to plugin:sql|load.
function raspunsuriLoad(page: Page, n: number): Promise<void> {
  return new Promise((resolve) => {
    const asculta = (r: Response) => {
      if (r.url().endsWith('/invoke') && String(r.request().postData()).includes('"plugin:sql|load"') && --n === 0) {
        page.off('response', asculta);
        resolve();
      }
    };
    page.on('response', asculta);
  });
}

const masa = (page: import('@playwright/test').Page, nume: string) =>
  page.locator('.masa', { has: page.locator('.masa-nume', { hasText: new RegExp(`^${nume}$`) }) });

test('the map shows the 14 demonstration tables by zone, all free', async ({ page, gazda }) => {
  await deschidePagina(page, gazda);
  await expect(page.locator('.bara-titlu h1')).toHaveText('Meruva POS');
  await expect(page.locator('.bara-titlu .subtitlu')).toHaveText('Alege masa');
  await expect(page.locator('.meniu-principal .btn-admin')).toHaveText(['Rapoarte', 'Gestiune', '⚙ Administrare']);
  await expect(page.locator('.masa')).toHaveCount(14);

  const zone = page.locator('.zona');
  await expect(zone.locator('h2')).toHaveText(['Salon', 'Terasa', 'Bar']);
  const asteptate = [
    ['Masa 1', 'Masa 2', 'Masa 3', 'Masa 4', 'Masa 5', 'Masa 6', 'Masa 7', 'Masa 8'],
    ['Terasa 1', 'Terasa 2', 'Terasa 3', 'Terasa 4'],
    ['Bar 1', 'Bar 2'],
  ];
  for (const [i, nume] of asteptate.entries()) {
    await expect(zone.nth(i).locator('.mese-grid .masa .masa-nume')).toHaveText(nume);
  }
  await expect(page.locator('.masa.masa-libera .masa-detaliu')).toHaveText(Array(14).fill('liberă'));
  await expect(page.locator('.masa-ocupata')).toHaveCount(0);
});

test('zones follow their first table; names differing in case are two zones', async ({ page, gazda }) => {
  await gazda.executa("UPDATE mese SET zona = 'Terasa', pozitie = 0 WHERE nume = 'Terasa 4'");
  await gazda.executa("UPDATE mese SET zona = 'bar' WHERE nume = 'Bar 2'");
  await deschidePagina(page, gazda);
  await expect(page.locator('.zona h2')).toHaveText(['Terasa', 'Salon', 'Bar', 'bar']);
  await expect(page.locator('.zona').first().locator('.masa-nume')).toHaveText(['Terasa 4', 'Terasa 1', 'Terasa 2', 'Terasa 3']);
});

test('a table turns occupied with its running total', async ({ page, gazda }) => {
  // An open order without lines already makes its table occupied.
  await gazda.executa("INSERT INTO comenzi (masa_id) SELECT id FROM mese WHERE nume = 'Bar 1'");
  await deschidePagina(page, gazda);
  await expect(masa(page, 'Bar 1')).toHaveClass('masa masa-ocupata');
  await expect(masa(page, 'Bar 1').locator('.masa-detaliu')).toHaveText('0,00 lei');

  await deschideMasa(page, 'Masa 2');
  await adauga(page, 'Pizza', 'Pizza Margherita', 2);
  await adauga(page, 'Cafea', 'Espresso');
  await page.getByRole('button', { name: '← Mese' }).click();

  await expect(masa(page, 'Masa 2')).toHaveClass('masa masa-ocupata');
  await expect(masa(page, 'Masa 2').locator('.masa-detaliu')).toHaveText('73,00 lei');
  await expect(page.locator('.masa-ocupata')).toHaveCount(2);
});

test('going back shows the map at once with the lists it had, then the reloaded ones', async ({ page, gazda }) => {
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 7');
  await adauga(page, 'Cafea', 'Espresso');
  const reincarcare = await tineComanda(page, 'plugin:sql|select', 'FROM mese m');
  await page.getByRole('button', { name: '← Mese' }).click();
  await reincarcare.sosit;
  await expect(masa(page, 'Masa 7')).toHaveClass('masa masa-libera');
  // The map works before its reload has answered.
  await deschideMasa(page, 'Masa 7');
  await expect(page.locator('.nota-linie')).toHaveCount(1);
  await page.getByRole('button', { name: '← Mese' }).click();
  reincarcare.elibereaza();
  await expect(masa(page, 'Masa 7')).toHaveClass('masa masa-ocupata');
  await expect(masa(page, 'Masa 7').locator('.masa-detaliu')).toHaveText('9,00 lei');
});

test('"← Mese" cancels an order left empty and keeps one with lines', async ({ page, gazda }) => {
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 4');
  await page.getByRole('button', { name: '← Mese' }).click();
  await expect(masa(page, 'Masa 4')).toHaveClass('masa masa-libera');
  await expect.poll(() => comenzi(gazda)).toMatchObject([{ status: 'anulata', inchisa_la: expect.any(String) }]);

  await deschideMasa(page, 'Masa 4');
  await adauga(page, 'Cafea', 'Latte');
  await page.getByRole('button', { name: '← Mese' }).click();
  await expect(masa(page, 'Masa 4').locator('.masa-detaliu')).toHaveText('14,00 lei');
  expect((await comenzi(gazda)).map((c) => c.status)).toEqual(['anulata', 'deschisa']);
});

test('"← Mese" tapped while a product is on its way keeps the order and its line', async ({ page, gazda }) => {
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 4');
  const adaugare = await tineComanda(page, 'plugin:sql|execute', 'comenzi_linii');
  await page.locator('.categorie', { hasText: /^Cafea$/ }).click();
  await page.locator('.produs', { has: page.locator('.produs-nume', { hasText: /^Latte$/ }) }).click();
  await adaugare.sosit;
  await page.getByRole('button', { name: '← Mese' }).click();
  adaugare.elibereaza();
  await expect(masa(page, 'Masa 4').locator('.masa-detaliu')).toHaveText('14,00 lei');
  expect(await comenzi(gazda)).toMatchObject([{ status: 'deschisa' }]);
});

test('the menu opens the other screens, and each comes back to the map', async ({ page, gazda }) => {
  await deschidePagina(page, gazda);
  await expect(page.locator('.masa')).toHaveCount(14);
  for (const [buton, titlu] of [
    ['Rapoarte', 'Rapoarte'],
    ['Gestiune', 'Gestiune'],
    ['⚙ Administrare', 'Administrare'],
  ]) {
    await page.getByRole('button', { name: buton }).click();
    await expect(page.locator('.bara-titlu h1')).toHaveText(titlu);
    await page.getByRole('button', { name: '← Mese' }).click();
    await expect(page.locator('.bara-titlu h1')).toHaveText('Meruva POS');
  }
});

test('a database that fails to load shows the error screen until "Reîncearcă" succeeds', async ({ page, gazda }) => {
  // A folder where the database file should be: the host cannot open it.
  const cale = join(gazda.dataDir, 'meruva-pos.db');
  mkdirSync(cale);
  const textHost = await gazda.invoke('plugin:sql|load', { db: 'sqlite:meruva-pos.db' }).then(
    () => 'no failure',
    (e: Error) => e.message,
  );
  await deschidePagina(page, gazda);
  await expect(page.locator('.ecran-eroare h1')).toHaveText('Eroare la pornire');
  await expect(page.locator('.ecran-eroare p')).toHaveText(`Baza de date nu poate fi deschisă. Cheamă tehnicianul. (detalii: ${textHost})`);

  // The retry's three loads must all have answered before the cause goes away, or one of
  // them could still succeed and bring the map before the next tap.
  const incercare = raspunsuriLoad(page, 3);
  await page.getByRole('button', { name: 'Reîncearcă' }).click();
  await incercare;
  await expect(page.locator('.ecran-eroare p')).toHaveText(`Baza de date nu poate fi deschisă. Cheamă tehnicianul. (detalii: ${textHost})`);

  rmSync(cale, { recursive: true });
  await page.getByRole('button', { name: 'Reîncearcă' }).click();
  await expect(page.locator('.masa')).toHaveCount(14);
});

test('a reload that fails on the way back shows the error screen; "Reîncearcă" brings the map', async ({ page, gazda }) => {
  await deschidePagina(page, gazda);
  await expect(page.locator('.masa')).toHaveCount(14);
  await page.getByRole('button', { name: 'Rapoarte' }).click();
  await gazda.executa('ALTER TABLE mese RENAME TO mese_ascunse');
  await page.getByRole('button', { name: '← Mese' }).click();
  await expect(page.locator('.ecran-eroare h1')).toHaveText('Eroare la pornire');
  await expect(page.locator('.ecran-eroare p')).toContainText('no such table: mese');

  await gazda.executa('ALTER TABLE mese_ascunse RENAME TO mese');
  await page.getByRole('button', { name: 'Reîncearcă' }).click();
  await expect(page.locator('.masa')).toHaveCount(14);
});
