// The order screen while its order is being opened (a slow database, another window's write):
// every tap lands, and leaving leaves no empty open order behind.
import type { Page } from '@playwright/test';
import { test, expect, deschidePagina } from './fixtures';
import { comenzi, linie, liniiDb, produs, stocata, tineComanda } from './pos';

const masa = (page: Page, nume: string) =>
  page.locator('.masa', { has: page.locator('.masa-nume', { hasText: new RegExp(`^${nume}$`) }) });

// Taps the table with the creation of its order held; returns the hold.
async function deschideIncet(page: Page, nume: string) {
  const creare = await tineComanda(page, 'plugin:sql|execute', 'INSERT INTO comenzi (masa_id)');
  await masa(page, nume).click();
  await creare.sosit;
  await expect(page.locator('.pos-ecran h1')).toHaveText(nume);
  return creare;
}

test('five taps while the order is being created give five units, stored once it exists', async ({ page, gazda }) => {
  await deschidePagina(page, gazda);
  const creare = await deschideIncet(page, 'Masa 4');
  await page.locator('.categorie', { hasText: /^Cafea$/ }).click();
  for (let i = 0; i < 5; i++) await produs(page, 'Espresso').click();
  // Shown at once; the actions on the order wait for it.
  await expect(linie(page, 'Espresso').locator('.linie-cant')).toHaveText('5×');
  await expect(page.getByRole('button', { name: 'Încasează' })).toBeDisabled();
  await expect(page.getByRole('button', { name: 'Mută masa' })).toBeDisabled();
  creare.elibereaza();

  await stocata(page);
  await expect(page.getByRole('button', { name: 'Încasează' })).toBeEnabled();
  const [c] = await comenzi(gazda);
  expect(await liniiDb(gazda, c.id)).toEqual([{ nume_produs: 'Espresso', cantitate: 5, cantitate_trimisa: 0 }]);
  await expect(linie(page, 'Espresso').locator('.linie-cant')).toHaveText('5×');
});

test('"← Mese" while the order is being created leaves no empty open order; the map shows the table free', async ({
  page,
  gazda,
}) => {
  await deschidePagina(page, gazda);
  const creare = await deschideIncet(page, 'Masa 4');
  await page.getByRole('button', { name: '← Mese' }).click();
  creare.elibereaza();

  await expect(page.locator('.mese-ecran')).toBeVisible();
  await expect.poll(async () => (await comenzi(gazda)).map((c) => c.status)).toEqual(['anulata']);
  await expect(masa(page, 'Masa 4')).toHaveClass('masa masa-libera');
});
