// The goods receipt tab: its checks in order, the rows it skips or refuses, what a stored
// receipt writes, the reset, and a double tap that stores once.
import { test, expect } from './fixtures';
import { alegeTab, deschideGestiune, ingrediente, miscari, stocuri } from './gestiune';
import { tineComanda } from './pos';
import type { Page } from '@playwright/test';
import type { GazdaTest } from './gazda';

const VERIFICA = 'Verifică rândurile: ingredient, cantitate pozitivă și preț valid.';
const SALVAT = 'NIR salvat — stocurile au fost actualizate.';
const LIMITA = 'Stocul ar depăși limita de ±1000000 (kg, l, buc).';
const LIMITA_CANTITATE = 'Cantitatea depășește limita de ±1000000 (kg, l, buc).';

const randuri = (page: Page) => page.locator('.admin-form > .form-randuri').filter({ has: page.getByLabel('Ingredient') });
const salveaza = (page: Page) => page.getByRole('button', { name: 'Salvează NIR' });
const mesaj = (page: Page) => page.locator('.form-eroare');

async function deschideNir(page: Page, gazda: GazdaTest) {
  await deschideGestiune(page, gazda);
  await alegeTab(page, 'NIR');
  await expect(page.getByLabel('Ingredient').locator('option').nth(1)).toBeAttached();
}

// Fills row `i` (adding rows as needed): the ingredient's label, the quantity, the price.
async function rand(page: Page, i: number, ingredient: string | null, cantitate = '', pret = '') {
  while ((await randuri(page).count()) <= i) await page.getByRole('button', { name: '+ Rând nou' }).click();
  const r = randuri(page).nth(i);
  await r.getByLabel('Ingredient').selectOption(ingredient === null ? { index: 0 } : { label: ingredient });
  await r.getByLabel('Cantitate').fill(cantitate);
  await r.getByLabel('Preț unitar (lei, opțional)').fill(pret);
}

const niruri = (gazda: GazdaTest) => gazda.sql<{ numar: string; furnizor: string }>('SELECT numar, furnizor FROM niruri ORDER BY id');
const liniiNir = (gazda: GazdaTest) =>
  gazda.sql<{ nume: string; cantitate: number; pret_unitar_bani: number }>(
    'SELECT i.nume, l.cantitate, l.pret_unitar_bani FROM nir_linii l JOIN ingrediente i ON i.id = l.ingredient_id ORDER BY l.id',
  );

test('the form: number, supplier, one row offering the active ingredients; "+ Rând nou" adds rows', async ({ page, gazda }) => {
  await ingrediente(gazda, ['Faina', 'kg', 0], ['Branza', 'kg', 0, 0], ['Lapte', 'l', 0]);
  await deschideNir(page, gazda);
  await expect(page.locator('.admin-form h3')).toHaveText('Recepție marfă (NIR)');
  const etichete = page.locator('.admin-form label').evaluateAll((ls) => ls.map((l) => l.firstChild?.textContent));
  expect(await etichete).toEqual([
    'Nr. NIR / factură',
    'Furnizor',
    'Ingredient',
    'Cantitate',
    'Preț unitar (lei, opțional)',
  ]);
  await expect(randuri(page)).toHaveCount(1);
  await expect(page.getByLabel('Ingredient').locator('option')).toHaveText(['alege…', 'Faina (kg)', 'Lapte (l)']);
  for (const camp of ['Cantitate', 'Preț unitar (lei, opțional)']) {
    await expect(page.getByLabel(camp)).toHaveAttribute('inputmode', 'decimal');
  }
  await page.getByRole('button', { name: '+ Rând nou' }).click();
  await page.getByRole('button', { name: '+ Rând nou' }).click();
  await expect(randuri(page)).toHaveCount(3);
  await expect(page.locator('.form-butoane button')).toHaveText(['+ Rând nou', 'Salvează NIR']);
});

test('the number is checked first, then the supplier, both trimmed', async ({ page, gazda }) => {
  await ingrediente(gazda, ['Faina', 'kg', 5]);
  await deschideNir(page, gazda);
  await salveaza(page).click();
  await expect(mesaj(page)).toHaveText('Numărul NIR / facturii e obligatoriu.');
  await page.getByLabel('Nr. NIR / factură').fill('   ');
  await page.getByLabel('Furnizor').fill('Livada');
  await salveaza(page).click();
  await expect(mesaj(page)).toHaveText('Numărul NIR / facturii e obligatoriu.');
  await page.getByLabel('Nr. NIR / factură').fill('F-102');
  await page.getByLabel('Furnizor').fill('  ');
  await salveaza(page).click();
  await expect(mesaj(page)).toHaveText('Furnizorul e obligatoriu.');
  // Control and invisible format characters count as blanks.
  for (const furnizor of ['\u0007', '\u200b\u2060']) {
    await page.getByLabel('Furnizor').fill(furnizor);
    await salveaza(page).click();
    await expect(mesaj(page)).toHaveText('Furnizorul e obligatoriu.');
  }
  await page.getByLabel('Nr. NIR / factură').fill(' \u0007');
  await salveaza(page).click();
  await expect(mesaj(page)).toHaveText('Numărul NIR / facturii e obligatoriu.');
});

test('rows left empty are skipped; a row lacking what it needs refuses the whole receipt', async ({ page, gazda }) => {
  test.slow(); // many steps: three times the usual ceiling
  await ingrediente(gazda, ['Faina', 'kg', 5], ['Lapte', 'l', 0]);
  await deschideNir(page, gazda);
  await page.getByLabel('Nr. NIR / factură').fill('F-102');
  await page.getByLabel('Furnizor').fill('Livada');
  const cazuri: [string, string | null, string, string][] = [
    ['Adaugă cel puțin un rând.', null, ' ', ''],
    ['Adaugă cel puțin un rând.', null, '', '12,50'],
    [VERIFICA, null, '2', ''],
    [VERIFICA, 'Faina (kg)', '', ''],
    [VERIFICA, 'Faina (kg)', '0', ''],
    [VERIFICA, 'Faina (kg)', 'abc', ''],
    [VERIFICA, 'Faina (kg)', '1e400', ''],
    [VERIFICA, 'Faina (kg)', '1', '12,345'],
    [VERIFICA, 'Faina (kg)', '1', '-5'],
  ];
  for (const [asteptat, ...camp] of cazuri) {
    await rand(page, 0, ...camp);
    await salveaza(page).click();
    await expect(mesaj(page)).toHaveText(asteptat);
  }
  // A valid row, then an invalid one: nothing is stored, and the form keeps what it holds.
  await rand(page, 0, 'Faina (kg)', '2', '4,50');
  await rand(page, 1, 'Lapte (l)', '-1');
  await salveaza(page).click();
  await expect(mesaj(page)).toHaveText(VERIFICA);
  await expect(randuri(page).nth(0).getByLabel('Cantitate')).toHaveValue('2');

  // Writes are stored in tap order: once this receipt is, any refused one would be too.
  await rand(page, 1, 'Lapte (l)', '1');
  await salveaza(page).click();
  await expect(mesaj(page)).toHaveText(SALVAT);
  expect(await niruri(gazda)).toEqual([{ numar: 'F-102', furnizor: 'Livada' }]);
  expect(await liniiNir(gazda)).toEqual([
    { nume: 'Faina', cantitate: 2, pret_unitar_bani: 450 },
    { nume: 'Lapte', cantitate: 1, pret_unitar_bani: 0 },
  ]);
  expect((await stocuri(gazda)).map((s) => s.stoc)).toEqual([7, 1]);
});

test('a stored receipt: two rows of one ingredient add both, prices in bani, then the form is reset', async ({ page, gazda }) => {
  test.slow(); // many steps: three times the usual ceiling
  await ingrediente(gazda, ['Faina', 'kg', 5], ['Lapte', 'l', -1]);
  await deschideNir(page, gazda);
  await page.getByLabel('Nr. NIR / factură').fill('  F-102 ');
  await page.getByLabel('Furnizor').fill(' Livada Noua ');
  await rand(page, 0, 'Faina (kg)', '10', '');
  await rand(page, 1, null, '', '99');
  await rand(page, 2, 'Lapte (l)', '6,5', '12,5');
  await rand(page, 3, 'Faina (kg)', '2,5', '3');
  await salveaza(page).click();
  await expect(mesaj(page)).toHaveText(SALVAT);
  await expect(page.getByLabel('Nr. NIR / factură')).toHaveValue('');
  await expect(page.getByLabel('Furnizor')).toHaveValue('');
  await expect(randuri(page)).toHaveCount(1);
  await expect(page.getByLabel('Ingredient')).toHaveValue('');
  await expect(page.getByLabel('Cantitate')).toHaveValue('');
  await expect(page.getByLabel('Preț unitar (lei, opțional)')).toHaveValue('');

  expect(await niruri(gazda)).toEqual([{ numar: 'F-102', furnizor: 'Livada Noua' }]);
  expect(await liniiNir(gazda)).toEqual([
    { nume: 'Faina', cantitate: 10, pret_unitar_bani: 0 },
    { nume: 'Lapte', cantitate: 6.5, pret_unitar_bani: 1250 },
    { nume: 'Faina', cantitate: 2.5, pret_unitar_bani: 300 },
  ]);
  expect(await stocuri(gazda)).toMatchObject([
    { nume: 'Faina', stoc: 17.5 },
    { nume: 'Lapte', stoc: 5.5 },
  ]);
  expect(await miscari(gazda)).toEqual([
    { nume: 'Faina', tip: 'intrare', cantitate: 10, referinta: 'NIR F-102' },
    { nume: 'Lapte', tip: 'intrare', cantitate: 6.5, referinta: 'NIR F-102' },
    { nume: 'Faina', tip: 'intrare', cantitate: 2.5, referinta: 'NIR F-102' },
  ]);

  // Leaving the tab drops the message and whatever was typed.
  await page.getByLabel('Furnizor').fill('Moara Veche');
  await alegeTab(page, 'Stoc');
  await alegeTab(page, 'NIR');
  await expect(mesaj(page)).toHaveCount(0);
  await expect(page.getByLabel('Furnizor')).toHaveValue('');
});

// Receipt `numar` from Livada for 4 kg of flour (5 kg in stock), ready to store; its storing is
// held until the test lets it go.
async function nirTinut(page: Page, gazda: GazdaTest, numar: string) {
  await ingrediente(gazda, ['Faina', 'kg', 5]);
  await deschideNir(page, gazda);
  await page.getByLabel('Nr. NIR / factură').fill(numar);
  await page.getByLabel('Furnizor').fill('Livada');
  await rand(page, 0, 'Faina (kg)', '4');
  return tineComanda(page, 'plugin:sql|execute', 'INSERT INTO niruri');
}

test('a double tap on "Salvează NIR" stores the receipt once; meanwhile the button says so', async ({ page, gazda }) => {
  const tinut = await nirTinut(page, gazda, '17');
  const buton = page.locator('.admin-form .btn-salveaza');
  await buton.dblclick();
  await tinut.sosit;
  await expect(buton).toHaveText('Se salvează…');
  await expect(buton).toBeDisabled();
  await buton.click({ force: true });
  tinut.elibereaza();
  await expect(mesaj(page)).toHaveText(SALVAT);
  await expect(page.getByLabel('Nr. NIR / factură')).toHaveValue('');
  expect(await niruri(gazda)).toEqual([{ numar: '17', furnizor: 'Livada' }]);
  expect(await stocuri(gazda)).toMatchObject([{ nume: 'Faina', stoc: 9 }]);
  expect(await miscari(gazda)).toHaveLength(1);
});

test('a receipt still storing when another tab is chosen is stored; that tab shows its stock', async ({ page, gazda }) => {
  const tinut = await nirTinut(page, gazda, '18');
  await salveaza(page).click();
  await tinut.sosit;
  await alegeTab(page, 'Stoc');
  tinut.elibereaza();
  await expect(page.locator('.admin-rand .rand-detaliu')).toHaveText('9.000 kg');
  await alegeTab(page, 'NIR');
  await expect(mesaj(page)).toHaveCount(0);
  expect(await niruri(gazda)).toEqual([{ numar: '18', furnizor: 'Livada' }]);
});

test('a receipt whose write fails after one that stored: its error shown, no success text, nothing stored, form kept', async ({
  page,
  gazda,
}) => {
  await ingrediente(gazda, ['Faina', 'kg', 5], ['Lapte', 'l', 0]);
  await deschideNir(page, gazda);
  await page.getByLabel('Nr. NIR / factură').fill('F-1');
  await page.getByLabel('Furnizor').fill('Livada');
  await rand(page, 0, 'Faina (kg)', '4');
  await salveaza(page).click();
  await expect(mesaj(page)).toHaveText(SALVAT);
  const inainte = [await niruri(gazda), await liniiNir(gazda), await stocuri(gazda), await miscari(gazda)];

  // The second receipt fails on the movement of its last row, after its other statements ran.
  await gazda.executa(
    "CREATE TRIGGER nir_oprit BEFORE INSERT ON miscari_stoc WHEN NEW.cantitate = 3 BEGIN SELECT RAISE(ABORT, 'disc plin'); END",
  );
  await page.getByLabel('Nr. NIR / factură').fill('F-2');
  await page.getByLabel('Furnizor').fill('Moara Veche');
  await rand(page, 0, 'Faina (kg)', '2');
  await rand(page, 1, 'Lapte (l)', '3', '4,50');
  const raspuns = page.waitForResponse((r) => (r.request().postData() ?? '').includes('INSERT INTO niruri'));
  await salveaza(page).click();
  await raspuns;
  await expect(mesaj(page)).toHaveText('error returned from database: (code: 1811) disc plin');
  await expect(page.getByLabel('Nr. NIR / factură')).toHaveValue('F-2');
  await expect(page.getByLabel('Furnizor')).toHaveValue('Moara Veche');
  await expect(randuri(page).nth(1).getByLabel('Cantitate')).toHaveValue('3');
  expect([await niruri(gazda), await liniiNir(gazda), await stocuri(gazda), await miscari(gazda)]).toEqual(inainte);

  // Once the cause is gone the same form stores, and only then says so.
  await gazda.executa('DROP TRIGGER nir_oprit');
  await salveaza(page).click();
  await expect(mesaj(page)).toHaveText(SALVAT);
  expect(await niruri(gazda)).toEqual([
    { numar: 'F-1', furnizor: 'Livada' },
    { numar: 'F-2', furnizor: 'Moara Veche' },
  ]);
});

test('a quantity beyond a million, or a receipt that would take a stock past it, is refused whole', async ({ page, gazda }) => {
  await ingrediente(gazda, ['Faina', 'kg', 999_000], ['Lapte', 'l', 0]);
  await deschideNir(page, gazda);
  await page.getByLabel('Nr. NIR / factură').fill('F-9');
  await page.getByLabel('Furnizor').fill('Livada');
  await rand(page, 0, 'Lapte (l)', '1');
  for (const [faina, refuz] of [
    ['1e308', LIMITA_CANTITATE],
    ['1000001', LIMITA_CANTITATE],
    ['-1e308', VERIFICA],
  ]) {
    await rand(page, 1, 'Faina (kg)', faina);
    await salveaza(page).click();
    await expect(mesaj(page)).toHaveText(refuz);
    await expect(randuri(page).nth(1).getByLabel('Cantitate')).toHaveValue(faina);
  }
  // Two rows of one ingredient, each within the bound, whose sum takes the stock as stored past it.
  await rand(page, 1, 'Faina (kg)', '600');
  await rand(page, 2, 'Faina (kg)', '600');
  await page.getByLabel('Furnizor').fill('Livada SRL');
  await salveaza(page).click();
  await expect(mesaj(page)).toHaveText(LIMITA);
  await expect(page.getByLabel('Furnizor')).toHaveValue('Livada SRL');
  expect(await niruri(gazda)).toEqual([]);
  expect(await miscari(gazda)).toEqual([]);

  // Within the bound as the form was filled, past it once another page's write lands in the same
  // moment: the same refusal.
  await rand(page, 2, 'Faina (kg)', '400');
  await gazda.executa(
    "CREATE TRIGGER alta_pagina AFTER INSERT ON niruri BEGIN UPDATE ingrediente SET stoc = stoc + 1 WHERE nume = 'Faina'; END",
  );
  const raspuns = page.waitForResponse((r) => (r.request().postData() ?? '').includes('INSERT INTO niruri'));
  await salveaza(page).click();
  await raspuns;
  await expect(mesaj(page)).toHaveText(LIMITA);
  await gazda.executa('DROP TRIGGER alta_pagina');
  expect(await niruri(gazda)).toEqual([]);

  // Within the bound the same form stores.
  await salveaza(page).click();
  await expect(mesaj(page)).toHaveText(SALVAT);
  expect(await stocuri(gazda)).toMatchObject([{ stoc: 1_000_000 }, { stoc: 1 }]);
});
