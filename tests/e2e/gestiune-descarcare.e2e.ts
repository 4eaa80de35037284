// From the stock screen to a sale and back: an ingredient brought in by a receipt, a recipe set
// on the recipe tab, an order charged on the order screen, and the deduction in stock and journal;
// a sale that takes a stock beyond the bound of a stock, and the corrections after it.
import { test, expect, deschidePagina } from './fixtures';
import { alegeTab, deschideGestiune, exact, rand } from './gestiune';
import { adauga, comenzi, deschideMasa } from './pos';
import type { Page } from '@playwright/test';

// A goods receipt of one row, stored from the receipt tab.
async function receptie(page: Page, numar: string, furnizor: string, ingredient: string, cantitate: string) {
  await alegeTab(page, 'NIR');
  await page.getByLabel('Nr. NIR / factură').fill(numar);
  await page.getByLabel('Furnizor').fill(furnizor);
  await page.getByLabel('Ingredient').selectOption({ label: ingredient });
  await page.getByLabel('Cantitate').fill(cantitate);
  await page.getByRole('button', { name: 'Salvează NIR' }).click();
  await expect(page.locator('.form-eroare')).toHaveText('NIR salvat — stocurile au fost actualizate.');
}

test('a recipe set here is deducted when an order is charged, and shows in stock and journal', async ({ page, gazda }) => {
  test.slow(); // many steps: three times the usual ceiling
  await deschideGestiune(page, gazda);
  await page.getByRole('button', { name: '+ Adaugă ingredient' }).click();
  await page.getByLabel('Denumire').fill('Mozzarella');
  await page.getByRole('button', { name: 'Salvează' }).click();
  await expect(rand(page, 'Mozzarella').locator('.rand-detaliu')).toHaveText('0.000 kg');

  await receptie(page, 'F-9', 'Lactate SRL', 'Mozzarella (kg)', '3');

  await alegeTab(page, 'Rețete');
  await page.getByLabel('Produs').selectOption({ label: 'Pizza Margherita' });
  await page.getByLabel('Ingredient').selectOption({ label: 'Mozzarella (kg)' });
  await page.getByLabel('Cantitate / buc').fill('0,125');
  await page.getByRole('button', { name: 'Adaugă în rețetă' }).click();
  await expect(rand(page, 'Mozzarella').locator('.rand-detaliu')).toHaveText('0.125 kg / buc');

  await page.getByRole('button', { name: '← Mese' }).click();
  await deschideMasa(page, 'Masa 2');
  await adauga(page, 'Pizza', 'Pizza Margherita', 3);
  await page.getByRole('button', { name: 'Încasează' }).click();
  await page.getByRole('button', { name: 'Numerar' }).click();
  await expect(page.locator('.mese-ecran')).toBeVisible();
  const [{ id }] = await comenzi(gazda);

  await page.locator('.btn-admin', { hasText: exact('Gestiune') }).click();
  await expect(rand(page, 'Mozzarella').locator('.rand-detaliu')).toHaveText('2.625 kg');
  await alegeTab(page, 'Mișcări');
  const randuri = page.locator('.admin-rand');
  await expect(randuri).toHaveCount(2);
  await expect(randuri.nth(0).locator('span:nth-child(n+2)')).toHaveText(['Mozzarella', 'Consum', '-0.375 kg', `comanda #${id}`]);
  await expect(randuri.nth(0).locator('.rand-suma')).toHaveClass('rand-suma stoc-negativ');
  await expect(randuri.nth(1).locator('span:nth-child(n+2)')).toHaveText(['Mozzarella', 'Intrare', '+3.000 kg', 'NIR F-9']);
});

test('a sale takes a stock beyond the bound; +5 and a receipt of 25 then bring it closer, and a change away from it is refused', async ({
  page,
  gazda,
}) => {
  test.slow(); // many steps: three times the usual ceiling
  const LIMITA = 'Stocul ar depăși limita de ±1000000 (kg, l, buc).';
  await gazda.executa("INSERT INTO ingrediente (nume, um, stoc) VALUES ('Faina', 'kg', 0)");
  await gazda.executa(
    `INSERT INTO retete (produs_id, ingredient_id, cantitate)
       SELECT p.id, i.id, 1000000 FROM produse p, ingrediente i WHERE p.nume = 'Pizza Margherita' AND i.nume = 'Faina'`,
  );
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 2');
  await adauga(page, 'Pizza', 'Pizza Margherita', 3);
  await page.getByRole('button', { name: 'Încasează' }).click();
  await page.getByRole('button', { name: 'Numerar' }).click();
  await expect(page.locator('.mese-ecran')).toBeVisible();
  expect((await comenzi(gazda)).map((c) => c.status)).toEqual(['inchisa']);

  await page.locator('.btn-admin', { hasText: exact('Gestiune') }).click();
  const stoc = rand(page, 'Faina').locator('.rand-detaliu');
  await expect(stoc).toHaveText('-3000000.000 kg');
  const ajusteaza = async (text: string) => {
    await rand(page, 'Faina').getByRole('button', { name: 'Ajustează' }).click();
    await page.getByLabel('Cantitate (kg)').fill(text);
    await page.getByRole('button', { name: 'Aplică' }).click();
  };
  await ajusteaza('5');
  await expect(stoc).toHaveText('-2999995.000 kg');
  await expect(page.locator('.form-eroare')).toHaveCount(0);
  await ajusteaza('-5');
  await expect(page.locator('.form-eroare')).toHaveText(LIMITA);

  await receptie(page, 'F-10', 'Moara Veche', 'Faina (kg)', '25');
  expect(await gazda.sql("SELECT stoc FROM ingrediente WHERE nume = 'Faina'")).toEqual([{ stoc: -2999970 }]);
  expect(await gazda.sql('SELECT tip, cantitate FROM miscari_stoc ORDER BY id')).toEqual([
    { tip: 'consum', cantitate: -3000000 },
    { tip: 'ajustare', cantitate: 5 },
    { tip: 'intrare', cantitate: 25 },
  ]);
});
