// The recipe tab: the product and ingredient choices, adding, replacing and removing lines, and
// the list always belonging to the product chosen last.
import { test, expect } from './fixtures';
import { alegeTab, deschideGestiune, idProdus, ingrediente, inregistreazaSql, rand } from './gestiune';
import { comanda, tineComanda } from './pos';
import type { Page, Request } from '@playwright/test';
import type { GazdaTest } from './gazda';

const INVALIDA = 'Cantitate invalidă (ex. 0,250 pentru 250 de grame).';
const LIMITA_CANTITATE = 'Cantitatea depășește limita de ±1000000 (kg, l, buc).';

const produs = (page: Page) => page.getByLabel('Produs');
const ingredient = (page: Page) => page.getByLabel('Ingredient');
const cantitate = (page: Page) => page.getByLabel('Cantitate / buc');
const adauga = (page: Page) => page.getByRole('button', { name: 'Adaugă în rețetă' });
const detalii = (page: Page) => page.locator('.admin-rand .rand-detaliu');

const reteta = (gazda: GazdaTest, produsId: number) =>
  gazda.sql<{ nume: string; cantitate: number }>(
    'SELECT i.nume, r.cantitate FROM retete r JOIN ingrediente i ON i.id = r.ingredient_id WHERE r.produs_id = $1 ORDER BY i.nume',
    [produsId],
  );

function citireReteta(request: Request, produsId: number): boolean {
  const { args } = comanda(request);
  return String(args.query).includes('FROM retete r') && (args.values as unknown[])[0] === produsId;
}

async function deschideRetete(page: Page, gazda: GazdaTest) {
  await deschideGestiune(page, gazda);
  await alegeTab(page, 'Rețete');
  await expect(produs(page).locator('option').nth(1)).toBeAttached();
}

test('the choices: active products, active ingredients with their unit; the list only while a product is chosen', async ({ page, gazda }) => {
  await ingrediente(gazda, ['Faina', 'kg', 0], ['Branza', 'kg', 0, 0], ['Lapte', 'l', 0], ['Oua', 'buc', 0]);
  await gazda.executa("UPDATE produse SET activ = 0 WHERE nume = 'Tiramisu'");
  await deschideGestiune(page, gazda);
  await alegeTab(page, 'Rețete');
  await expect(page.locator('.admin-form h3')).toHaveText('Rețeta produsului');
  await expect(page.locator('.admin-form > .setari-explicatie')).toHaveText(
    'La fiecare vânzare, ingredientele din rețetă se scad automat din stoc (descărcare de gestiune). Cantitățile sunt per o bucată vândută.',
  );
  const optiuni = produs(page).locator('option');
  await expect(optiuni).toHaveCount(22);
  await expect(optiuni.first()).toHaveText('alege…');
  await expect(optiuni.filter({ hasText: 'Tiramisu' })).toHaveCount(0);
  await expect(ingredient(page)).toHaveCount(0);
  await expect(page.locator('.admin-lista')).toHaveCount(0);

  await produs(page).selectOption({ label: 'Papanasi' });
  await expect(page.locator('.admin-lista .setari-explicatie')).toHaveText('Produsul nu are încă rețetă.');
  await expect(ingredient(page).locator('option')).toHaveText(['alege…', 'Faina (kg)', 'Lapte (l)', 'Oua (buc)']);
  await expect(cantitate(page)).toHaveAttribute('placeholder', '0,250');
  await expect(cantitate(page)).toHaveAttribute('inputmode', 'decimal');

  await produs(page).selectOption({ label: 'alege…' });
  await expect(page.locator('.admin-lista')).toHaveCount(0);
  await expect(ingredient(page)).toHaveCount(0);
  await expect(adauga(page)).toHaveCount(0);
});

test('with nothing chosen "Adaugă în rețetă" does nothing; a quantity of 0 or less, or no number, is refused', async ({ page, gazda }) => {
  test.slow(); // many steps: three times the usual ceiling
  await ingrediente(gazda, ['Faina', 'kg', 0]);
  const trimise = inregistreazaSql(page);
  await deschideRetete(page, gazda);
  await produs(page).selectOption({ label: 'Pizza Margherita' });
  await expect(page.getByText('Produsul nu are încă rețetă.')).toBeVisible();
  await cantitate(page).fill('0,5');
  await adauga(page).click();
  await expect(page.locator('.form-eroare')).toHaveCount(0);

  await ingredient(page).selectOption({ label: 'Faina (kg)' });
  for (const [text, refuz] of [
    ['abc', INVALIDA],
    ['0', INVALIDA],
    ['-0,1', INVALIDA],
    ['', INVALIDA],
    ['1e400', INVALIDA],
    ['1e308', LIMITA_CANTITATE],
    ['1000000,001', LIMITA_CANTITATE],
  ]) {
    await cantitate(page).fill(text);
    await adauga(page).click();
    await expect(page.locator('.form-eroare')).toHaveText(refuz);
    await expect(cantitate(page)).toHaveValue(text);
    await expect(ingredient(page).locator('option:checked')).toHaveText('Faina (kg)');
  }
  expect(trimise.filter((q) => q.includes('INTO retete'))).toEqual([]);
});

test('0,250 is added as 0.25, replaced by 0,3 and removed with "Scoate"', async ({ page, gazda }) => {
  test.slow(); // many steps: three times the usual ceiling
  await ingrediente(gazda, ['Faina', 'kg', 0], ['Branza', 'kg', 0]);
  const pizza = await idProdus(gazda, 'Pizza Margherita');
  await deschideRetete(page, gazda);
  await produs(page).selectOption({ label: 'Pizza Margherita' });
  await expect(page.getByText('Produsul nu are încă rețetă.')).toBeVisible();
  await ingredient(page).selectOption({ label: 'Faina (kg)' });
  await cantitate(page).fill('-1');
  await adauga(page).click();
  await expect(page.locator('.form-eroare')).toHaveText(INVALIDA);
  await cantitate(page).fill('0,250');
  await adauga(page).click();
  await expect(rand(page, 'Faina').locator('.rand-detaliu')).toHaveText('0.25 kg / buc');
  await expect(page.locator('.form-eroare')).toHaveCount(0);
  await expect(ingredient(page)).toHaveValue('');
  await expect(cantitate(page)).toHaveValue('');

  await ingredient(page).selectOption({ label: 'Branza (kg)' });
  await cantitate(page).fill('1');
  await adauga(page).click();
  await expect(detalii(page)).toHaveText(['1 kg / buc', '0.25 kg / buc']);
  await ingredient(page).selectOption({ label: 'Faina (kg)' });
  await cantitate(page).fill('0,3');
  await adauga(page).click();
  await expect(detalii(page)).toHaveText(['1 kg / buc', '0.3 kg / buc']);
  expect(await reteta(gazda, pizza)).toEqual([
    { nume: 'Branza', cantitate: 1 },
    { nume: 'Faina', cantitate: 0.3 },
  ]);

  await rand(page, 'Faina').getByRole('button', { name: 'Scoate' }).click();
  await expect(page.locator('.admin-rand .rand-nume')).toHaveText(['Branza']);
  await rand(page, 'Branza').getByRole('button', { name: 'Scoate' }).click();
  await expect(page.getByText('Produsul nu are încă rețetă.')).toBeVisible();
  expect(await reteta(gazda, pizza)).toEqual([]);
});

test('a deactivated ingredient\'s line still shows and is removed, while the choice no longer offers it', async ({ page, gazda }) => {
  const { Branza, Faina } = await ingrediente(gazda, ['Branza', 'kg', 0, 0], ['Faina', 'kg', 0]);
  const pizza = await idProdus(gazda, 'Pizza Margherita');
  for (const id of [Branza, Faina]) {
    await gazda.executa('INSERT INTO retete (produs_id, ingredient_id, cantitate) VALUES ($1, $2, 0.125)', [pizza, id]);
  }
  await deschideRetete(page, gazda);
  await produs(page).selectOption({ label: 'Pizza Margherita' });
  await expect(detalii(page)).toHaveText(['0.125 kg / buc', '0.125 kg / buc']);
  await expect(ingredient(page).locator('option')).toHaveText(['alege…', 'Faina (kg)']);
  await rand(page, 'Branza').getByRole('button', { name: 'Scoate' }).click();
  await expect(page.locator('.admin-rand .rand-nume')).toHaveText(['Faina']);
  expect(await reteta(gazda, pizza)).toEqual([{ nume: 'Faina', cantitate: 0.125 }]);
});

test('choosing another product keeps the chosen ingredient, the typed quantity and the message', async ({ page, gazda }) => {
  await ingrediente(gazda, ['Faina', 'kg', 0]);
  await deschideRetete(page, gazda);
  await produs(page).selectOption({ label: 'Pizza Diavola' });
  await ingredient(page).selectOption({ label: 'Faina (kg)' });
  await cantitate(page).fill('abc');
  await adauga(page).click();
  await expect(page.locator('.form-eroare')).toHaveText(INVALIDA);
  await produs(page).selectOption({ label: 'Papanasi' });
  await expect(page.getByText('Produsul nu are încă rețetă.')).toBeVisible();
  await expect(ingredient(page).locator('option:checked')).toHaveText('Faina (kg)');
  await expect(cantitate(page)).toHaveValue('abc');
  await expect(page.locator('.form-eroare')).toHaveText(INVALIDA);
});

test('the list shows the product chosen last, whatever order the reads answer in; "Scoate" removes from it', async ({ page, gazda }) => {
  const { Faina } = await ingrediente(gazda, ['Faina', 'kg', 0]);
  const [pizza, paste] = [await idProdus(gazda, 'Pizza Margherita'), await idProdus(gazda, 'Paste Carbonara')];
  await gazda.executa('INSERT INTO retete (produs_id, ingredient_id, cantitate) VALUES ($1, $2, 0.2), ($3, $2, 0.15)', [pizza, Faina, paste]);
  await deschideRetete(page, gazda);

  // The pizza's recipe is held until the pasta's has been shown.
  let elibereaza!: () => void;
  const poarta = new Promise<void>((r) => (elibereaza = r));
  let sosire!: () => void;
  const sosit = new Promise<void>((r) => (sosire = r));
  await page.route('**/invoke', async (route) => {
    if (citireReteta(route.request(), pizza)) {
      sosire();
      await poarta;
    }
    await route.continue();
  });
  const raspunsPizza = page.waitForResponse((r) => citireReteta(r.request(), pizza));
  await produs(page).selectOption({ label: 'Pizza Margherita' });
  await sosit;
  await produs(page).selectOption({ label: 'Paste Carbonara' });
  await expect(detalii(page)).toHaveText(['0.15 kg / buc']);
  elibereaza();
  await raspunsPizza;
  await expect(detalii(page)).toHaveText(['0.15 kg / buc']);

  await rand(page, 'Faina').getByRole('button', { name: 'Scoate' }).click();
  await expect(page.getByText('Produsul nu are încă rețetă.')).toBeVisible();
  expect(await reteta(gazda, pizza)).toEqual([{ nume: 'Faina', cantitate: 0.2 }]);
  expect(await reteta(gazda, paste)).toEqual([]);
});

test('while "Adaugă în rețetă" stores, its button says so and a second tap does nothing', async ({ page, gazda }) => {
  await ingrediente(gazda, ['Faina', 'kg', 0]);
  await deschideRetete(page, gazda);
  await produs(page).selectOption({ label: 'Pizza Margherita' });
  await expect(page.getByText('Produsul nu are încă rețetă.')).toBeVisible();
  const trimise = inregistreazaSql(page);
  const tinut = await tineComanda(page, 'plugin:sql|execute', 'INSERT INTO retete');
  await ingredient(page).selectOption({ label: 'Faina (kg)' });
  await cantitate(page).fill('0,1');
  await adauga(page).click();
  await tinut.sosit;
  const buton = page.locator('.form-butoane .btn-salveaza');
  await expect(buton).toHaveText('Se adaugă…');
  await expect(buton).toBeDisabled();
  await buton.click({ force: true });
  tinut.elibereaza();
  await expect(rand(page, 'Faina')).toBeVisible();
  await expect(cantitate(page)).toHaveValue('');
  expect(trimise.filter((q) => q.includes('INSERT INTO retete'))).toHaveLength(1);
  await expect(page.locator('.admin-rand')).toHaveCount(1);
});

test('adds for two products while the first one stores: both stored; neither end empties the fields of a third', async ({
  page,
  gazda,
}) => {
  await ingrediente(gazda, ['Faina', 'kg', 0], ['Lapte', 'l', 0]);
  await deschideRetete(page, gazda);
  const tinut = await tineComanda(page, 'plugin:sql|execute', 'INSERT INTO retete');
  for (const [numeProdus, ing, cant] of [
    ['Pizza Margherita', 'Faina (kg)', '0,1'],
    ['Pizza Diavola', 'Lapte (l)', '0,2'],
  ]) {
    await produs(page).selectOption({ label: numeProdus });
    await ingredient(page).selectOption({ label: ing });
    await cantitate(page).fill(cant);
    await adauga(page).click();
  }
  await tinut.sosit;
  // A third product's add row, filled and not tapped yet.
  await produs(page).selectOption({ label: 'Pizza Prosciutto' });
  await ingredient(page).selectOption({ label: 'Faina (kg)' });
  await cantitate(page).fill('0,3');
  tinut.elibereaza();
  const [margherita, diavola] = [await idProdus(gazda, 'Pizza Margherita'), await idProdus(gazda, 'Pizza Diavola')];
  await expect
    .poll(async () => [await reteta(gazda, margherita), await reteta(gazda, diavola)])
    .toEqual([[{ nume: 'Faina', cantitate: 0.1 }], [{ nume: 'Lapte', cantitate: 0.2 }]]);
  await expect(page.getByText('Produsul nu are încă rețetă.')).toBeVisible();
  await expect(ingredient(page).locator('option:checked')).toHaveText('Faina (kg)');
  await expect(cantitate(page)).toHaveValue('0,3');
  await expect(page.locator('.form-eroare')).toHaveCount(0);
  await produs(page).selectOption({ label: 'Pizza Diavola' });
  await expect(detalii(page)).toHaveText(['0.2 l / buc']);
});

test('a failing add or removal shows its error and keeps what was typed; the next one clears it', async ({ page, gazda }) => {
  await ingrediente(gazda, ['Faina', 'kg', 0]);
  await deschideRetete(page, gazda);
  await produs(page).selectOption({ label: 'Pizza Margherita' });
  await expect(page.getByText('Produsul nu are încă rețetă.')).toBeVisible();
  const oprit = (cand: string) =>
    gazda.executa(`CREATE TRIGGER reteta_oprita ${cand} ON retete BEGIN SELECT RAISE(ABORT, 'reteta oprita'); END`);
  const ESEC = 'error returned from database: (code: 1811) reteta oprita';

  await oprit('BEFORE INSERT');
  await ingredient(page).selectOption({ label: 'Faina (kg)' });
  await cantitate(page).fill('0,2');
  await adauga(page).click();
  await expect(page.locator('.form-eroare')).toHaveText(ESEC);
  await expect(cantitate(page)).toHaveValue('0,2');
  await expect(ingredient(page).locator('option:checked')).toHaveText('Faina (kg)');
  await gazda.executa('DROP TRIGGER reteta_oprita');
  await adauga(page).click();
  await expect(rand(page, 'Faina')).toBeVisible();
  await expect(page.locator('.form-eroare')).toHaveCount(0);

  await oprit('BEFORE DELETE');
  await rand(page, 'Faina').getByRole('button', { name: 'Scoate' }).click();
  await expect(page.locator('.form-eroare')).toHaveText(ESEC);
  await expect(rand(page, 'Faina')).toBeVisible();
  expect(await reteta(gazda, await idProdus(gazda, 'Pizza Margherita'))).toEqual([{ nume: 'Faina', cantitate: 0.2 }]);
});
