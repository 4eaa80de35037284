// The four tabs of the stock screen at the window's default size, with enough in them to show
// their look: nothing spills out sideways, and a screenshot of each is kept in build/screenshots/;
// what each tab lists while a write waits; long names at the narrowest window.
import { join } from 'node:path';
import { test, expect } from './fixtures';
import { alegeTab, deschideGestiune, idProdus, ingrediente } from './gestiune';
import { tineComanda } from './pos';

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

test('while a write waits, each tab chosen lists what is stored; a read still on its way says it is loading', async ({
  page,
  gazda,
}) => {
  test.slow(); // many steps: three times the usual ceiling
  const { Faina } = await ingrediente(gazda, ['Faina', 'kg', 3]);
  await gazda.executa("INSERT INTO miscari_stoc (ingredient_id, tip, cantitate, referinta) VALUES ($1, 'intrare', 3, 'NIR F-1')", [
    Faina,
  ]);
  await deschideGestiune(page, gazda);
  await expect(page.locator('.admin-rand .rand-detaliu')).toHaveText('3.000 kg');
  const scriere = await tineComanda(page, 'plugin:sql|execute', 'UPDATE ingrediente SET stoc');
  await page.getByRole('button', { name: 'Ajustează' }).click();
  await page.getByLabel('Cantitate (kg)').fill('2');
  await page.getByRole('button', { name: 'Aplică' }).click();
  await scriere.sosit;

  await alegeTab(page, 'Mișcări');
  await expect(page.locator('.admin-rand .rand-detaliu').last()).toHaveText('NIR F-1');
  await alegeTab(page, 'NIR');
  await expect(page.getByLabel('Ingredient').locator('option')).toHaveText(['alege…', 'Faina (kg)']);
  await alegeTab(page, 'Rețete');
  await expect(page.getByLabel('Produs').locator('option').nth(1)).toHaveText('Pizza Margherita');
  await page.getByLabel('Produs').selectOption({ label: 'Pizza Margherita' });
  await expect(page.getByText('Produsul nu are încă rețetă.')).toBeVisible();
  await expect(page.getByLabel('Ingredient').locator('option')).toHaveText(['alege…', 'Faina (kg)']);
  await alegeTab(page, 'Stoc');
  await expect(page.locator('.admin-rand .rand-detaliu')).toHaveText('3.000 kg');
  // Once the write has landed, the tab shown reads it.
  scriere.elibereaza();
  await expect(page.locator('.admin-rand .rand-detaliu')).toHaveText('5.000 kg');

  const citire = await tineComanda(page, 'plugin:sql|select', 'FROM miscari_stoc');
  await alegeTab(page, 'Mișcări');
  await citire.sosit;
  await expect(page.locator('.admin-tab .setari-explicatie')).toHaveText('Se încarcă…');
  citire.elibereaza();
  await expect(page.locator('.admin-rand')).toHaveCount(2);
  await expect(page.locator('.admin-tab .setari-explicatie')).toHaveCount(0);
});

test('at 1024x768 a long ingredient name is cut so that its unit shows; receipt rows that wrap stay apart', async ({
  page,
  gazda,
}) => {
  await page.setViewportSize({ width: 1024, height: 768 });
  const lung = 'Făină albă tip 000 pentru pizza napoletană de la moara veche din Sânmartin, în saci de câte douăzeci';
  await ingrediente(gazda, [lung, 'buc', 0], ['Lapte', 'l', 0]);
  await deschideGestiune(page, gazda);
  await alegeTab(page, 'NIR');
  await page.getByRole('button', { name: '+ Rând nou' }).click();
  const alegeri = page.getByLabel('Ingredient');
  await alegeri.first().selectOption({ index: 1 });
  await page.screenshot({ path: join(DOSAR, 'gestiune-nir-1024x768.png') });

  // The chosen option's text, set in the choice's own font, fits inside it, unit and all.
  const incape = await alegeri.first().evaluate((select: HTMLSelectElement) => {
    const text = select.selectedOptions[0].text;
    const stil = getComputedStyle(select);
    const masura = document.createElement('span');
    masura.style.font = stil.font;
    masura.style.whiteSpace = 'pre';
    masura.textContent = text;
    document.body.append(masura);
    const latime = masura.getBoundingClientRect().width;
    masura.remove();
    const loc = select.clientWidth - parseFloat(stil.paddingLeft) - parseFloat(stil.paddingRight);
    return { text, incape: latime <= loc };
  });
  expect(incape.text).toMatch(/… \(buc\)$/);
  expect(incape.incape).toBe(true);

  // Each row's fields wrap onto two lines; the gap between two rows is more than the gap inside one.
  const randuri = page.locator('.admin-form > .form-randuri').filter({ has: page.getByLabel('Ingredient') });
  const cutie = async (i: number, eticheta: string) =>
    (await randuri.nth(i).locator('label', { hasText: eticheta }).boundingBox())!;
  const [alegere0, pret0, alegere1] = [await cutie(0, 'Ingredient'), await cutie(0, 'Preț unitar'), await cutie(1, 'Ingredient')];
  expect(pret0.y).toBeGreaterThan(alegere0.y + alegere0.height);
  const inRand = pret0.y - (alegere0.y + alegere0.height);
  const intreRanduri = alegere1.y - (pret0.y + pret0.height);
  expect(intreRanduri).toBeGreaterThan(inRand);
});
