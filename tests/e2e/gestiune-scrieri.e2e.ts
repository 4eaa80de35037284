// The stock screen owns its writes: an outcome whose tab or screen was left is told where the
// staff are, a form keeps what was typed while its write runs, a failed read says so in place of
// its rows, and a row's message shows under that row, in view.
import { test, expect } from './fixtures';
import { alegeTab, deschideGestiune, exact, ingrediente, miscari, rand, stocuri } from './gestiune';
import { blocheazaScrierea, type GazdaTest } from './gazda';
import { comanda, tineComanda } from './pos';
import type { Page } from '@playwright/test';

const SALVAT = 'NIR salvat — stocurile au fost actualizate.';
const BLOCATA =
  'Baza de date e ocupată de alt ecran. Încearcă din nou. (detalii: error returned from database: (code: 5) database is locked)';

const formular = (page: Page, titlu: string) => page.locator('.admin-form', { has: page.locator('h3', { hasText: exact(titlu) }) });
const randuriNir = (page: Page) => page.locator('.admin-form > .form-randuri').filter({ has: page.getByLabel('Ingredient') });
const niruri = (gazda: GazdaTest) => gazda.sql<{ numar: string }>('SELECT numar FROM niruri ORDER BY id');

async function completeazaNir(page: Page, numar: string, furnizor: string, ingredient: string, cantitate: string) {
  await page.getByLabel('Nr. NIR / factură').fill(numar);
  await page.getByLabel('Furnizor').fill(furnizor);
  await randuriNir(page).nth(0).getByLabel('Ingredient').selectOption({ label: ingredient });
  await randuriNir(page).nth(0).getByLabel('Cantitate').fill(cantitate);
}

async function deschideNir(page: Page, gazda: GazdaTest) {
  await deschideGestiune(page, gazda);
  await alegeTab(page, 'NIR');
  await expect(page.getByLabel('Ingredient').locator('option').nth(1)).toBeAttached();
}

test('"← Mese" while four writes wait, and fail under a lock: the map names each, nothing is stored', async ({ page, gazda }) => {
  test.slow(); // four writes, each failing only once the host has waited for the lock
  await ingrediente(gazda, ['Faina', 'kg', 10]);
  await deschideGestiune(page, gazda);
  await expect(rand(page, 'Faina')).toBeVisible();
  // The adjustment is held at the page until the lock is taken; the rest queue behind it.
  const scriere = await tineComanda(page, 'plugin:sql|execute', 'UPDATE ingrediente SET stoc');
  await rand(page, 'Faina').getByRole('button', { name: 'Ajustează' }).click();
  await page.getByLabel('Cantitate (kg)').fill('+3');
  await page.getByRole('button', { name: 'Aplică' }).click();
  await scriere.sosit;
  await page.getByRole('button', { name: '+ Adaugă ingredient' }).click();
  await page.getByLabel('Denumire').fill('Zahar');
  await page.getByRole('button', { name: 'Salvează', exact: true }).click();

  await alegeTab(page, 'Rețete');
  await page.getByLabel('Produs').selectOption({ label: 'Pizza Margherita' });
  await page.getByLabel('Ingredient').selectOption({ label: 'Faina (kg)' });
  await page.getByLabel('Cantitate / buc').fill('0,25');
  await page.getByRole('button', { name: 'Adaugă în rețetă' }).click();

  await alegeTab(page, 'NIR');
  await completeazaNir(page, 'F-1', 'Livada', 'Faina (kg)', '25');
  await page.getByRole('button', { name: 'Salvează NIR' }).click();
  await page.getByRole('button', { name: '← Mese' }).click();
  await expect(page.locator('.mese-ecran')).toBeVisible();
  await expect(page.locator('.mese-ecran .form-eroare')).toHaveCount(0);

  const elibereazaLacatul = await blocheazaScrierea(gazda);
  try {
    scriere.elibereaza();
    await expect(page.locator('.mese-ecran .form-eroare')).toHaveText(
      `Nu s-a salvat: ajustarea stocului de Faina cu +3 kg — ${BLOCATA}; ingredientul Zahar — ${BLOCATA}; ` +
        `linia Faina 0.25 kg / buc din rețeta Pizza Margherita — ${BLOCATA}; NIR F-1 — ${BLOCATA}`,
      { timeout: 120_000 },
    );
  } finally {
    await elibereazaLacatul();
  }
  expect(await stocuri(gazda)).toEqual([{ nume: 'Faina', um: 'kg', stoc: 10, activ: 1 }]);
  expect([await niruri(gazda), await miscari(gazda), await gazda.sql('SELECT * FROM retete')]).toEqual([[], [], []]);
});

test('a receipt that fails once another tab is shown: that tab, listing at once, says which receipt was not stored', async ({
  page,
  gazda,
}) => {
  await ingrediente(gazda, ['Faina', 'kg', 5]);
  await deschideNir(page, gazda);
  await completeazaNir(page, 'F-2', 'Livada', 'Faina (kg)', '4');
  const scriere = await tineComanda(page, 'plugin:sql|execute', 'INSERT INTO niruri');
  await page.getByRole('button', { name: 'Salvează NIR' }).click();
  await scriere.sosit;
  await page.locator('.admin-taburi button', { hasText: exact('Stoc') }).click();
  await expect(rand(page, 'Faina').locator('.rand-detaliu')).toHaveText('5.000 kg');
  await gazda.executa("CREATE TRIGGER nir_oprit BEFORE INSERT ON niruri BEGIN SELECT RAISE(ABORT, 'nir oprit'); END");
  scriere.elibereaza();
  await expect(page.locator('.admin-continut > .form-eroare')).toHaveText(
    'Nu s-a salvat: NIR F-2 — error returned from database: (code: 1811) nir oprit',
  );
  expect(await niruri(gazda)).toEqual([]);
});

test('receipt B typed and tapped while A is stored: B is kept, not wiped, and stored by its own tap', async ({ page, gazda }) => {
  await ingrediente(gazda, ['Faina', 'kg', 5]);
  await deschideNir(page, gazda);
  await completeazaNir(page, 'F-1', 'Livada', 'Faina (kg)', '4');
  const scriere = await tineComanda(page, 'plugin:sql|execute', 'INSERT INTO niruri');
  const salveaza = page.locator('.admin-form .btn-salveaza');
  await salveaza.click();
  await scriere.sosit;
  await expect(salveaza).toHaveText('Se salvează…');
  await expect(salveaza).toBeDisabled();
  await completeazaNir(page, 'F-2', 'Moara Veche', 'Faina (kg)', '7');
  await salveaza.click({ force: true });
  scriere.elibereaza();

  await expect(page.locator('.form-eroare')).toHaveText('Salvat: NIR F-1. Ce ai scris după nu e salvat încă.');
  await expect(page.getByLabel('Nr. NIR / factură')).toHaveValue('F-2');
  await expect(page.getByLabel('Furnizor')).toHaveValue('Moara Veche');
  await expect(randuriNir(page).nth(0).getByLabel('Cantitate')).toHaveValue('7');
  expect(await niruri(gazda)).toEqual([{ numar: 'F-1' }]);
  expect(await stocuri(gazda)).toMatchObject([{ stoc: 9 }]);

  await salveaza.click();
  await expect(page.locator('.form-eroare')).toHaveText(SALVAT);
  await expect(page.getByLabel('Nr. NIR / factură')).toHaveValue('');
  expect(await niruri(gazda)).toEqual([{ numar: 'F-1' }, { numar: 'F-2' }]);
  expect(await stocuri(gazda)).toMatchObject([{ stoc: 16 }]);
});

test('values changed while their write runs are kept and stored by their own tap: an adjustment, a new ingredient', async ({
  page,
  gazda,
}) => {
  await ingrediente(gazda, ['Faina', 'kg', 10]);
  await deschideGestiune(page, gazda);
  await expect(rand(page, 'Faina')).toBeVisible();
  const scriere = await tineComanda(page, 'plugin:sql|execute');
  await rand(page, 'Faina').getByRole('button', { name: 'Ajustează' }).click();
  const ajustare = formular(page, 'Ajustare stoc: Faina');
  await ajustare.locator('input').fill('3');
  await ajustare.locator('.btn-salveaza').click();
  await scriere.sosit;
  await page.getByRole('button', { name: '+ Adaugă ingredient' }).click();
  const nou = formular(page, 'Ingredient nou');
  await nou.locator('input').fill('Zahar');
  await nou.locator('.btn-salveaza').click();
  for (const [form, text] of [
    [ajustare, 'Se aplică…'],
    [nou, 'Se salvează…'],
  ] as const) {
    await expect(form.locator('.btn-salveaza')).toHaveText(text);
    await expect(form.locator('.btn-salveaza')).toBeDisabled();
  }
  await ajustare.locator('input').fill('5');
  await nou.locator('input').fill('Zahar tos');
  scriere.elibereaza();

  await expect(ajustare.locator('.form-eroare')).toHaveText(
    'Salvat: ajustarea stocului de Faina cu +3 kg. Ce ai scris după nu e salvat încă.',
  );
  await expect(ajustare.locator('.setari-explicatie')).toContainText('Stoc actual: 13.000 kg.');
  const editat = formular(page, 'Editează ingredient');
  await expect(editat.locator('.form-eroare')).toHaveText('Salvat: ingredientul Zahar. Ce ai scris după nu e salvat încă.');
  await expect(editat.locator('input')).toHaveValue('Zahar tos');
  await ajustare.locator('.btn-salveaza').click();
  await editat.locator('.btn-salveaza').click();
  await expect(page.locator('.admin-form')).toHaveCount(0);
  await expect(rand(page, 'Faina').locator('.rand-detaliu')).toHaveText('18.000 kg');
  await expect
    .poll(() => stocuri(gazda))
    .toEqual([
      { nume: 'Faina', um: 'kg', stoc: 18, activ: 1 },
      { nume: 'Zahar tos', um: 'kg', stoc: 0, activ: 1 },
    ]);
  expect((await miscari(gazda)).map((m) => m.cantitate)).toEqual([3, 5]);
});

test('the journal whose read failed shows the host\'s text and "Reîncearcă", not "Nicio mișcare de stoc încă."', async ({
  page,
  gazda,
}) => {
  const { Faina } = await ingrediente(gazda, ['Faina', 'kg', 3]);
  await gazda.executa("INSERT INTO miscari_stoc (ingredient_id, tip, cantitate, referinta) VALUES ($1, 'intrare', 3, 'NIR F-1')", [
    Faina,
  ]);
  await deschideGestiune(page, gazda);
  // The table is away while the tab reads it.
  await gazda.executa('ALTER TABLE miscari_stoc RENAME TO miscari_ascunse');
  await alegeTab(page, 'Mișcări');
  await expect(page.locator('.admin-lista .form-eroare')).toHaveText(
    'error returned from database: (code: 1) no such table: miscari_stoc',
  );
  await gazda.executa('ALTER TABLE miscari_ascunse RENAME TO miscari_stoc');
  await expect(page.getByText('Nicio mișcare de stoc încă.')).toHaveCount(0);
  await page.getByRole('button', { name: 'Reîncearcă' }).click();
  await expect(page.locator('.admin-rand .rand-detaliu').last()).toHaveText('NIR F-1');
  await expect(page.locator('.form-eroare')).toHaveCount(0);
});

test('the stock list, the receipt and recipe choices and a recipe\'s lines whose read failed say so; "Reîncearcă" reads them', async ({
  page,
  gazda,
}) => {
  test.slow(); // many steps: three times the usual ceiling
  const { Faina } = await ingrediente(gazda, ['Faina', 'kg', 3]);
  await gazda.executa("INSERT INTO retete (produs_id, ingredient_id, cantitate) SELECT id, $1, 0.2 FROM produse WHERE nume = 'Papanasi'", [
    Faina,
  ]);
  await deschideGestiune(page, gazda);
  await expect(rand(page, 'Faina')).toBeVisible();
  const esueaza = new Set<string>();
  await page.route('**/invoke', (route) => {
    const q = String(comanda(route.request()).args.query);
    const t = [...esueaza].find((t) => q.includes(t));
    return t === undefined ? route.continue() : route.fulfill({ json: { err: `refuzat: ${t}` } });
  });
  const esec = page.locator('.citire-esuata');
  // Fails while it is on: `fa` shows the failure, "Reîncearcă" once it is off shows `apoi`.
  async function incearca(text: string, fa: () => Promise<unknown>, apoi: () => Promise<void>) {
    esueaza.add(text);
    await fa();
    await expect(esec.locator('.form-eroare'), text).toHaveText(`refuzat: ${text}`);
    esueaza.delete(text);
    await esec.getByRole('button', { name: 'Reîncearcă' }).click();
    await expect(esec, text).toHaveCount(0);
    await apoi();
  }
  await incearca(
    'FROM ingrediente ORDER',
    async () => {
      await alegeTab(page, 'NIR');
      await alegeTab(page, 'Stoc');
      await expect(page.locator('.admin-rand')).toHaveCount(0);
    },
    () => expect(rand(page, 'Faina')).toBeVisible(),
  );
  await incearca(
    'FROM ingrediente ORDER',
    () => alegeTab(page, 'NIR'),
    () => expect(page.getByLabel('Ingredient').locator('option')).toHaveText(['alege…', 'Faina (kg)']),
  );
  await incearca(
    'FROM produse',
    () => alegeTab(page, 'Rețete'),
    () => expect(page.getByLabel('Produs').locator('option', { hasText: 'Papanasi' })).toHaveCount(1),
  );
  await incearca(
    'FROM retete r',
    () => page.getByLabel('Produs').selectOption({ label: 'Papanasi' }),
    () => expect(rand(page, 'Faina').locator('.rand-detaliu')).toHaveText('0.2 kg / buc'),
  );
});

test('at 1024x768 with 35 ingredients a failed "Dezactivează" low in the list shows its message under that row, in view', async ({
  page,
  gazda,
}) => {
  await page.setViewportSize({ width: 1024, height: 768 });
  await ingrediente(
    gazda,
    ...Array.from({ length: 35 }, (_, i) => [`Ingredient ${String(i + 1).padStart(2, '0')}`, 'kg', i] as [string, string, number]),
  );
  await gazda.executa("CREATE TRIGGER activ_oprit BEFORE UPDATE OF activ ON ingrediente BEGIN SELECT RAISE(ABORT, 'activare oprita'); END");
  await deschideGestiune(page, gazda);
  // A form open above the list keeps no message of the row's.
  await page.getByRole('button', { name: '+ Adaugă ingredient' }).click();
  await rand(page, 'Ingredient 34').getByRole('button', { name: 'Dezactivează' }).click();
  const sub = rand(page, 'Ingredient 34').locator('xpath=following-sibling::*[1]');
  await expect(sub).toHaveText('error returned from database: (code: 1811) activare oprita');
  await expect(sub).toHaveClass('form-eroare');
  await expect(sub).toBeInViewport();
  await expect(page.locator('.admin-form .form-eroare')).toHaveCount(0);
});
