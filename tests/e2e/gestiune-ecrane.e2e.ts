// The four tabs of the stock screen at the window's default size, with enough in them to show
// their look: nothing spills out sideways, and a screenshot of each is kept in build/screenshots/.
import { join } from 'node:path';
import { test, expect } from './fixtures';
import { alegeTab, deschideGestiune, idProdus, ingrediente } from './gestiune';

const DOSAR = join(__dirname, '..', '..', 'build', 'screenshots');

test('the four tabs of the stock screen at 1280x800', async ({ page, gazda }) => {
  test.slow(); // many steps: three times the usual ceiling
  await page.setViewportSize({ width: 1280, height: 800 });
  const ids = await ingrediente(
    gazda,
    ['Faina tip 000', 'kg', 24.5],
    ['Mozzarella', 'kg', -0.75],
    ['Rosii decojite', 'kg', 6.2],
    ['Lapte', 'l', 12],
    ['Oua', 'buc', 0],
    ['Drojdie', 'kg', 0.4, 0],
  );
  const pizza = await idProdus(gazda, 'Pizza Margherita');
  for (const [nume, cantitate] of [
    ['Faina tip 000', 0.25],
    ['Mozzarella', 0.125],
    ['Rosii decojite', 0.1],
  ] as const) {
    await gazda.executa('INSERT INTO retete (produs_id, ingredient_id, cantitate) VALUES ($1, $2, $3)', [pizza, ids[nume], cantitate]);
  }
  for (const [nume, tip, cantitate, referinta] of [
    ['Faina tip 000', 'intrare', 25, 'NIR F-102'],
    ['Mozzarella', 'intrare', 2, 'NIR F-102'],
    ['Faina tip 000', 'consum', -0.5, 'comanda #12'],
    ['Mozzarella', 'consum', -0.25, 'comanda #12'],
    ['Mozzarella', 'ajustare', -2.5, 'ajustare manuala (inventar)'],
  ] as const) {
    await gazda.executa('INSERT INTO miscari_stoc (ingredient_id, tip, cantitate, referinta) VALUES ($1, $2, $3, $4)', [
      ids[nume],
      tip,
      cantitate,
      referinta,
    ]);
  }
  const latime = () => page.evaluate(() => document.documentElement.scrollWidth);

  await deschideGestiune(page, gazda);
  await page.locator('.admin-rand', { hasText: 'Mozzarella' }).getByRole('button', { name: 'Ajustează' }).click();
  await page.getByLabel('Cantitate (kg)').fill('abc');
  await page.getByRole('button', { name: 'Aplică' }).click();
  await expect(page.locator('.form-eroare')).toBeVisible();
  expect(await latime()).toBe(1280);
  await page.screenshot({ path: join(DOSAR, 'gestiune-stoc-1280x800.png') });

  await alegeTab(page, 'Rețete');
  await page.getByLabel('Produs').selectOption({ label: 'Pizza Margherita' });
  await expect(page.locator('.admin-rand')).toHaveCount(3);
  expect(await latime()).toBe(1280);
  await page.screenshot({ path: join(DOSAR, 'gestiune-retete-1280x800.png') });

  await alegeTab(page, 'NIR');
  await page.getByLabel('Nr. NIR / factură').fill('F-103');
  await page.getByLabel('Furnizor').fill('Depozitul Livada SRL');
  await page.getByLabel('Ingredient').selectOption({ label: 'Lapte (l)' });
  await page.getByLabel('Cantitate').fill('12');
  await page.getByLabel('Preț unitar (lei, opțional)').fill('6,49');
  await page.getByRole('button', { name: '+ Rând nou' }).click();
  expect(await latime()).toBe(1280);
  await page.screenshot({ path: join(DOSAR, 'gestiune-nir-1280x800.png') });

  await alegeTab(page, 'Mișcări');
  await expect(page.locator('.admin-rand')).toHaveCount(5);
  expect(await latime()).toBe(1280);
  await page.screenshot({ path: join(DOSAR, 'gestiune-miscari-1280x800.png') });
});
