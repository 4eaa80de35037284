// The stock screen's frame and its first tab: ingredients, their stock, the ingredient form and
// the adjustment after a count.
import { test, expect } from './fixtures';
import { alegeTab, deschideGestiune, exact, ingrediente, inregistreazaSql, miscari, rand, stocuri } from './gestiune';
import { tineComanda } from './pos';
import type { Page } from '@playwright/test';

const CANTITATE_INVALIDA = 'Cantitate invalidă. Folosește + pentru plus de stoc, - pentru scădere.';
const REFERINTA = 'ajustare manuala (inventar)';
const LIMITA = 'Stocul ar depăși limita de ±1000000 (kg, l, buc).';
const LIMITA_CANTITATE = 'Cantitatea depășește limita de ±1000000 (kg, l, buc).';

const formular = (page: Page, titlu: string) => page.locator('.admin-form', { has: page.locator('h3', { hasText: exact(titlu) }) });

async function ajusteaza(page: Page, nume: string, text: string) {
  await rand(page, nume).getByRole('button', { name: 'Ajustează' }).click();
  const form = formular(page, `Ajustare stoc: ${nume}`);
  await expect(form.locator('input')).toBeFocused();
  await form.locator('input').fill(text);
  await form.getByRole('button', { name: 'Aplică' }).click();
  return form;
}

test('the screen opens on "Stoc" every time; a tab is built afresh when chosen, not when chosen again', async ({ page, gazda }) => {
  await ingrediente(gazda, ['Faina', 'kg', 2]);
  await deschideGestiune(page, gazda);
  const taburi = page.locator('.admin-taburi button');
  await expect(taburi).toHaveText(['Stoc', 'Rețete', 'NIR', 'Mișcări']);
  await expect(taburi.nth(0)).toHaveClass('tab-activ');
  for (const i of [1, 2, 3]) expect(await taburi.nth(i).getAttribute('class')).toBeNull();
  await expect(page.locator('.admin-continut > .admin-tab')).toHaveCount(1);

  await page.getByRole('button', { name: '+ Adaugă ingredient' }).click();
  await page.getByLabel('Denumire').fill('Zahar');
  await alegeTab(page, 'Stoc');
  await expect(page.getByLabel('Denumire')).toHaveValue('Zahar');
  await alegeTab(page, 'NIR');
  await alegeTab(page, 'Stoc');
  await expect(page.locator('.admin-form')).toHaveCount(0);
  await expect(rand(page, 'Faina')).toBeVisible();

  await alegeTab(page, 'Mișcări');
  await page.getByRole('button', { name: '← Mese' }).click();
  await expect(page.locator('.mese-ecran')).toBeVisible();
  await page.locator('.btn-admin', { hasText: exact('Gestiune') }).click();
  await expect(page.locator('.admin-taburi .tab-activ')).toHaveText('Stoc');
  await expect(rand(page, 'Faina').locator('.rand-detaliu')).toHaveText('2.000 kg');
});

test('adjustments of 2,5, -1,2 and 2,5abc are applied, each with its movement', async ({ page, gazda }) => {
  test.slow(); // many steps: three times the usual ceiling
  await ingrediente(gazda, ['Faina', 'kg', 10]);
  await deschideGestiune(page, gazda);
  const detaliu = rand(page, 'Faina').locator('.rand-detaliu');
  for (const [text, inainte, dupa] of [
    ['2,5', '10.000', '12.500'],
    ['-1,2', '12.500', '11.300'],
    ['2,5abc', '11.300', '13.800'],
  ]) {
    await rand(page, 'Faina').getByRole('button', { name: 'Ajustează' }).click();
    await expect(page.locator('.admin-form .setari-explicatie')).toHaveText(
      `Stoc actual: ${inainte} kg. Scrie cantitatea de adăugat (ex. 2,5) sau de scăzut (ex. -1,2) după inventar.`,
    );
    await expect(page.locator('.admin-form label')).toHaveText('Cantitate (kg)');
    const form = await ajusteaza(page, 'Faina', text);
    await expect(form).toHaveCount(0);
    await expect(detaliu).toHaveText(`${dupa} kg`);
  }
  expect(await miscari(gazda)).toEqual([
    { nume: 'Faina', tip: 'ajustare', cantitate: 2.5, referinta: REFERINTA },
    { nume: 'Faina', tip: 'ajustare', cantitate: -1.2, referinta: REFERINTA },
    { nume: 'Faina', tip: 'ajustare', cantitate: 2.5, referinta: REFERINTA },
  ]);
  expect((await stocuri(gazda))[0].stoc).toBeCloseTo(13.8, 12);
});

test('a quantity that is no number, zero or infinite is refused and the form stays open with its text', async ({ page, gazda }) => {
  test.slow(); // many steps: three times the usual ceiling
  await ingrediente(gazda, ['Faina', 'kg', 10]);
  await deschideGestiune(page, gazda);
  for (const text of ['abc', '', '0', '0,000', '-0', 'Infinity', '-Infinity', '1e400']) {
    const form = await ajusteaza(page, 'Faina', text);
    await expect(page.locator('.form-eroare')).toHaveText(CANTITATE_INVALIDA);
    await expect(form.locator('input')).toHaveValue(text);
    // "Ajustează" again clears the message, so the next refusal is seen anew.
    await rand(page, 'Faina').getByRole('button', { name: 'Ajustează' }).click();
    await expect(page.locator('.form-eroare')).toHaveCount(0);
  }
  expect(await miscari(gazda)).toEqual([]);
  expect((await stocuri(gazda))[0].stoc).toBe(10);
});

test('a stock below zero shows in stoc-negativ; exactly 0 shows 0.000 without it', async ({ page, gazda }) => {
  await ingrediente(gazda, ['Lapte', 'l', 1], ['Oua', 'buc', 6], ['Sare', 'kg', -0.0004]);
  await deschideGestiune(page, gazda);
  await ajusteaza(page, 'Lapte', '-1,5');
  await ajusteaza(page, 'Oua', '-6');
  for (const [nume, text, negativ] of [
    ['Lapte', '-0.500 l', true],
    ['Oua', '0.000 buc', false],
    ['Sare', '-0.000 kg', true],
  ] as const) {
    const detaliu = rand(page, nume).locator('.rand-detaliu');
    await expect(detaliu).toHaveText(text);
    await expect(detaliu).toHaveClass(negativ ? 'rand-detaliu stoc-negativ' : 'rand-detaliu');
  }
});

test('both forms open at once; each "Renunță" closes its own and keeps the message', async ({ page, gazda }) => {
  await ingrediente(gazda, ['Faina', 'kg', 3]);
  await deschideGestiune(page, gazda);
  await page.getByRole('button', { name: '+ Adaugă ingredient' }).click();
  await expect(page.getByLabel('Denumire')).toBeFocused();
  await expect(page.getByLabel('Unitate de măsură').locator('option')).toHaveText(['kg', 'l', 'buc']);
  await ajusteaza(page, 'Faina', 'abc');
  await expect(page.locator('.admin-form h3')).toHaveText(['Ingredient nou', 'Ajustare stoc: Faina']);
  await expect(page.locator('.form-eroare')).toHaveText(CANTITATE_INVALIDA);

  await formular(page, 'Ingredient nou').getByRole('button', { name: 'Renunță' }).click();
  await expect(page.locator('.admin-form h3')).toHaveText(['Ajustare stoc: Faina']);
  await expect(page.locator('.form-eroare')).toHaveText(CANTITATE_INVALIDA);
  await expect(page.getByLabel('Cantitate (kg)')).toHaveValue('abc');
  await page.getByRole('button', { name: 'Renunță' }).click();
  await expect(page.locator('.admin-form')).toHaveCount(0);
  await expect(page.locator('.form-eroare')).toHaveText(CANTITATE_INVALIDA);
});

test('a new ingredient is stored trimmed with stock 0; editing changes name and unit, never the stock', async ({ page, gazda }) => {
  await ingrediente(gazda, ['Faina', 'kg', 3]);
  await deschideGestiune(page, gazda);
  await page.getByRole('button', { name: '+ Adaugă ingredient' }).click();
  await page.getByLabel('Denumire').fill('   ');
  await page.getByRole('button', { name: 'Salvează' }).click();
  await expect(page.locator('.form-eroare')).toHaveText('Numele ingredientului e obligatoriu.');

  await page.getByLabel('Denumire').fill('  Lapte  ');
  await page.getByLabel('Unitate de măsură').selectOption('l');
  await page.getByRole('button', { name: 'Salvează' }).click();
  await expect(page.locator('.admin-form')).toHaveCount(0);
  await expect(page.locator('.form-eroare')).toHaveCount(0);
  await expect(rand(page, 'Lapte').locator('.rand-detaliu')).toHaveText('0.000 l');

  await rand(page, 'Faina').getByRole('button', { name: 'Editează' }).click();
  await expect(page.locator('.admin-form h3')).toHaveText('Editează ingredient');
  await expect(page.getByLabel('Denumire')).toHaveValue('Faina');
  await expect(page.getByLabel('Unitate de măsură')).toHaveValue('kg');
  await page.getByLabel('Denumire').fill('Faina 000');
  await page.getByLabel('Unitate de măsură').selectOption('buc');
  await page.getByRole('button', { name: 'Salvează' }).click();
  await expect(rand(page, 'Faina 000').locator('.rand-detaliu')).toHaveText('3.000 buc');
  expect(await stocuri(gazda)).toEqual([
    { nume: 'Faina 000', um: 'buc', stoc: 3, activ: 1 },
    { nume: 'Lapte', um: 'l', stoc: 0, activ: 1 },
  ]);
});

test('an ingredient name of control or invisible format characters only is refused as one of blanks is', async ({ page, gazda }) => {
  await deschideGestiune(page, gazda);
  await page.getByRole('button', { name: '+ Adaugă ingredient' }).click();
  for (const nume of ['\u0007', '\u200b', '\u00ad\u2060', ' \ufeff\u200e']) {
    await page.getByLabel('Denumire').fill(nume);
    await page.getByRole('button', { name: 'Salvează' }).click();
    await expect(page.locator('.form-eroare'), JSON.stringify(nume)).toHaveText('Numele ingredientului e obligatoriu.');
  }
  expect(await stocuri(gazda)).toEqual([]);
});

test('a deactivated ingredient goes after the active ones, keeps its stock, and can be activated again', async ({ page, gazda }) => {
  await ingrediente(gazda, ['Branza', 'kg', 4], ['Faina', 'kg', 10], ['Zahar', 'kg', 1]);
  await deschideGestiune(page, gazda);
  const nume = page.locator('.admin-rand .rand-nume');
  await expect(nume).toHaveText(['Branza', 'Faina', 'Zahar']);
  await rand(page, 'Branza').getByRole('button', { name: 'Dezactivează' }).click();
  await expect(nume).toHaveText(['Faina', 'Zahar', 'Branza']);
  await expect(rand(page, 'Branza')).toHaveClass('admin-rand rand-inactiv');
  await expect(rand(page, 'Branza').locator('.rand-detaliu')).toHaveText('4.000 kg');
  await expect(rand(page, 'Faina')).toHaveClass('admin-rand');

  // Still adjusted while inactive.
  await ajusteaza(page, 'Branza', '1');
  await expect(rand(page, 'Branza').locator('.rand-detaliu')).toHaveText('5.000 kg');
  await rand(page, 'Branza').getByRole('button', { name: 'Activează' }).click();
  await expect(nume).toHaveText(['Branza', 'Faina', 'Zahar']);
  await expect(rand(page, 'Branza').getByRole('button', { name: 'Dezactivează' })).toBeVisible();
});

test('while "Aplică" or "Salvează" stores, its button says so and a second tap does nothing', async ({ page, gazda }) => {
  await ingrediente(gazda, ['Faina', 'kg', 10]);
  await deschideGestiune(page, gazda);
  // The list is read before any call is held: a route installed while a call is on its way can
  // leave that call without an answer.
  await expect(rand(page, 'Faina')).toBeVisible();
  const tinut = await tineComanda(page, 'plugin:sql|execute');
  await rand(page, 'Faina').getByRole('button', { name: 'Ajustează' }).click();
  await page.getByLabel('Cantitate (kg)').fill('2');
  const aplica = formular(page, 'Ajustare stoc: Faina').locator('.btn-salveaza');
  await aplica.click();
  await tinut.sosit;
  await expect(aplica).toHaveText('Se aplică…');
  await expect(aplica).toBeDisabled();
  await aplica.click({ force: true });
  await page.getByRole('button', { name: '+ Adaugă ingredient' }).click();
  await page.getByLabel('Denumire').fill('Lapte');
  const salveaza = formular(page, 'Ingredient nou').locator('.btn-salveaza');
  await salveaza.click();
  await expect(salveaza).toHaveText('Se salvează…');
  await salveaza.click({ force: true });
  tinut.elibereaza();
  await expect(page.locator('.admin-form')).toHaveCount(0);
  await expect(rand(page, 'Lapte')).toBeVisible();
  await expect(rand(page, 'Faina').locator('.rand-detaliu')).toHaveText('12.000 kg');
  expect(await miscari(gazda)).toEqual([{ nume: 'Faina', tip: 'ajustare', cantitate: 2, referinta: REFERINTA }]);
  expect((await stocuri(gazda)).map((s) => s.nume)).toEqual(['Faina', 'Lapte']);
});

test('writes go out in tap order: a deactivation tapped while an adjustment waits comes after it', async ({ page, gazda }) => {
  await ingrediente(gazda, ['Branza', 'kg', 4], ['Faina', 'kg', 10]);
  await deschideGestiune(page, gazda);
  await expect(rand(page, 'Faina')).toBeVisible();
  const tinut = await tineComanda(page, 'plugin:sql|execute', 'UPDATE ingrediente SET stoc');
  const trimise = inregistreazaSql(page);
  await ajusteaza(page, 'Faina', '-1');
  await tinut.sosit;
  await rand(page, 'Branza').getByRole('button', { name: 'Dezactivează' }).click();
  tinut.elibereaza();
  await expect(rand(page, 'Branza')).toHaveClass('admin-rand rand-inactiv');
  await expect(rand(page, 'Faina').locator('.rand-detaliu')).toHaveText('9.000 kg');
  // The adjustment and its movement go as one step, then the deactivation.
  const scrieri = trimise.filter((q) => /^(UPDATE|INSERT)/.test(q));
  expect(scrieri).toHaveLength(2);
  expect(scrieri[0]).toMatch(/^UPDATE ingrediente SET stoc[\s\S]*INSERT INTO miscari_stoc/);
  expect(scrieri[1]).toMatch(/^UPDATE ingrediente SET activ/);
});

test('a failing adjustment shows its error and keeps its form; the next tap stores and clears it', async ({ page, gazda }) => {
  await ingrediente(gazda, ['Faina', 'kg', 10]);
  await gazda.executa(
    "CREATE TRIGGER stoc_oprit BEFORE UPDATE OF stoc ON ingrediente BEGIN SELECT RAISE(ABORT, 'stoc oprit'); END",
  );
  await deschideGestiune(page, gazda);
  const esuat = page.waitForResponse(async (r) => r.url().endsWith('/invoke') && (await r.text()).includes('stoc oprit'));
  const form = await ajusteaza(page, 'Faina', '-2');
  await esuat;
  await expect(form.locator('input')).toHaveValue('-2');
  await expect(page.locator('.form-eroare')).toHaveText('error returned from database: (code: 1811) stoc oprit');

  // The same form, still open with its text, takes the tap again once the write can succeed.
  await gazda.executa('DROP TRIGGER stoc_oprit');
  await form.getByRole('button', { name: 'Aplică' }).click();
  await expect(form).toHaveCount(0);
  await expect(rand(page, 'Faina').locator('.rand-detaliu')).toHaveText('8.000 kg');
  await expect(page.locator('.form-eroare')).toHaveCount(0);
  expect(await miscari(gazda)).toEqual([{ nume: 'Faina', tip: 'ajustare', cantitate: -2, referinta: REFERINTA }]);
});

test('an adjustment that ends closes its own form, not one opened for another ingredient meanwhile', async ({ page, gazda }) => {
  await ingrediente(gazda, ['Branza', 'kg', 4], ['Faina', 'kg', 10]);
  await deschideGestiune(page, gazda);
  await expect(rand(page, 'Faina')).toBeVisible();
  const tinut = await tineComanda(page, 'plugin:sql|execute', 'UPDATE ingrediente SET stoc');
  await ajusteaza(page, 'Faina', '1');
  await tinut.sosit;
  await rand(page, 'Branza').getByRole('button', { name: 'Ajustează' }).click();
  await page.getByLabel('Cantitate (kg)').fill('-1');
  tinut.elibereaza();
  await expect(rand(page, 'Faina').locator('.rand-detaliu')).toHaveText('11.000 kg');
  await expect(page.locator('.admin-form h3')).toHaveText('Ajustare stoc: Branza');
  await expect(page.getByLabel('Cantitate (kg)')).toHaveValue('-1');
});

test('quantities beyond a million are refused with the bound\'s text and every ingredient stays listed', async ({ page, gazda }) => {
  await ingrediente(gazda, ['Faina', 'kg', 10], ['Lapte', 'l', 999_999], ['Zahar', 'kg', 2], ['Sare', 'kg', 2_000_000]);
  await deschideGestiune(page, gazda);
  for (const [nume, text] of [
    ['Faina', '1e308'],
    ['Faina', '1e308'],
    ['Faina', '-1e308'],
    ['Faina', '1000000,001'],
    // From a stock beyond the bound (an older file), to one beyond it the other way.
    ['Sare', '-3000001'],
  ]) {
    const form = await ajusteaza(page, nume, text);
    await expect(page.locator('.form-eroare')).toHaveText(LIMITA_CANTITATE);
    await expect(form.locator('input')).toHaveValue(text);
    await form.getByRole('button', { name: 'Renunță' }).click();
  }
  // A quantity within the bound whose stock, as stored, would pass it: refused by the database's
  // row, with the bound named.
  await gazda.executa("UPDATE ingrediente SET stoc = 999999.5 WHERE nume = 'Lapte'");
  const form = await ajusteaza(page, 'Lapte', '1');
  await expect(page.locator('.form-eroare')).toHaveText(LIMITA);
  await expect(form.locator('input')).toHaveValue('1');
  await form.locator('input').fill('0,5');
  await form.getByRole('button', { name: 'Aplică' }).click();
  await expect(form).toHaveCount(0);
  await expect(page.locator('.form-eroare')).toHaveCount(0);

  await page.reload();
  await page.locator('.btn-admin', { hasText: exact('Gestiune') }).click();
  await expect(page.locator('.admin-rand .rand-nume')).toHaveText(['Faina', 'Lapte', 'Sare', 'Zahar']);
  await expect(page.locator('.admin-rand .rand-detaliu')).toHaveText(['10.000 kg', '1000000.000 l', '2000000.000 kg', '2.000 kg']);
  expect(await miscari(gazda)).toEqual([{ nume: 'Lapte', tip: 'ajustare', cantitate: 0.5, referinta: REFERINTA }]);
});

test('a stock stored as an infinity or beyond a double shows "?" in its row; every row still shows', async ({ page, gazda }) => {
  await ingrediente(gazda, ['Faina', 'kg', 10], ['Lapte', 'l', 1e308], ['Zahar', 'kg', -1e308]);
  // Written around the screens, as an older file may hold them.
  await gazda.executa("UPDATE ingrediente SET stoc = stoc * 10 WHERE nume IN ('Lapte', 'Zahar')");
  await deschideGestiune(page, gazda);
  await expect(page.locator('.admin-rand .rand-nume')).toHaveText(['Faina', 'Lapte', 'Zahar']);
  await expect(page.locator('.admin-rand .rand-detaliu')).toHaveText(['10.000 kg', '? l', '? kg']);
  await rand(page, 'Lapte').getByRole('button', { name: 'Ajustează' }).click();
  await expect(formular(page, 'Ajustare stoc: Lapte').locator('.setari-explicatie')).toContainText('Stoc actual: ? l.');
  // No adjustment can take it anywhere finite: refused, nothing written.
  await formular(page, 'Ajustare stoc: Lapte').locator('input').fill('-5');
  await formular(page, 'Ajustare stoc: Lapte').getByRole('button', { name: 'Aplică' }).click();
  await expect(page.locator('.form-eroare')).toHaveText(LIMITA);
  expect(await miscari(gazda)).toEqual([]);
});
