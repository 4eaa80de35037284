// From the stock screen to a sale and back: an ingredient brought in by a receipt, a recipe set
// on the recipe tab, an order charged on the order screen, and the deduction in stock and journal.
import { test, expect } from './fixtures';
import { alegeTab, deschideGestiune, exact, rand } from './gestiune';
import { adauga, comenzi, deschideMasa } from './pos';

test('a recipe set here is deducted when an order is charged, and shows in stock and journal', async ({ page, gazda }) => {
  test.slow(); // many steps: three times the usual ceiling
  await deschideGestiune(page, gazda);
  await page.getByRole('button', { name: '+ Adaugă ingredient' }).click();
  await page.getByLabel('Denumire').fill('Mozzarella');
  await page.getByRole('button', { name: 'Salvează' }).click();
  await expect(rand(page, 'Mozzarella').locator('.rand-detaliu')).toHaveText('0.000 kg');

  await alegeTab(page, 'NIR');
  await page.getByLabel('Nr. NIR / factură').fill('F-9');
  await page.getByLabel('Furnizor').fill('Lactate SRL');
  await page.getByLabel('Ingredient').selectOption({ label: 'Mozzarella (kg)' });
  await page.getByLabel('Cantitate').fill('3');
  await page.getByRole('button', { name: 'Salvează NIR' }).click();
  await expect(page.locator('.form-eroare')).toHaveText('NIR salvat — stocurile au fost actualizate.');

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
