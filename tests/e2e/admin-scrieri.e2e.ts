// The administration screen owns its writes: an outcome whose tab was left is told on the tab
// shown, a form keeps what was typed while its save runs, a failed read says so in place of its
// rows, and a save whose list then fails to read says it was saved.
import { test, expect } from './fixtures';
import { alegeTab, camp, deschideAdministrare, pretEspressoTinut, rand } from './admin';
import { deschidePagina } from './fixtures';
import { comanda, tineComanda } from './pos';

test('a product save, then another tab: that tab lists at once, then says what was not saved', async ({ page, gazda }) => {
  await deschideAdministrare(page, gazda);
  const scriere = await pretEspressoTinut(page, '9,50');
  // Chosen while the save waits: the tab reads its rows at once.
  await page.locator('.admin-taburi button', { hasText: 'Categorii' }).click();
  await expect(rand(page, 'Cafea')).toBeVisible();

  await gazda.executa("CREATE TRIGGER pret_oprit BEFORE UPDATE ON produse BEGIN SELECT RAISE(ABORT, 'pret oprit'); END");
  scriere.elibereaza();
  const linie = page.locator('.admin-continut > .form-eroare');
  await expect(linie).toHaveText('Nu s-a salvat: produsul Espresso — error returned from database: (code: 1811) pret oprit');
  await expect(linie).toBeInViewport();
  expect(await gazda.sql("SELECT pret_bani FROM produse WHERE nume = 'Espresso'")).toEqual([{ pret_bani: 900 }]);
  // The next tab chosen starts afresh.
  await alegeTab(page, 'Mese');
  await expect(page.locator('.form-eroare')).toHaveCount(0);
});

for (const [caz, nume, nou, scrise] of [
  ['an edited price', 'Espresso', false, 'UPDATE produse SET'],
  ['a new product', 'Limonadă', true, 'INSERT INTO produse'],
] as const) {
  test(`${caz} changed while its save runs: "Se salvează…", then the form kept with the new price, stored by its own tap`, async ({
    page,
    gazda,
  }) => {
    await deschideAdministrare(page, gazda);
    if (nou) {
      await page.getByRole('button', { name: '+ Adaugă produs' }).click();
      await camp(page, 'Denumire').fill(nume);
      await camp(page, 'Categorie').selectOption({ label: 'Bauturi' });
    } else {
      await rand(page, nume).getByRole('button', { name: 'Editează' }).click();
    }
    const pret = camp(page, 'Preț (lei, cu TVA)');
    const salveaza = page.locator('.admin-form .btn-salveaza');
    await pret.fill('10');
    const scriere = await tineComanda(page, 'plugin:sql|execute', scrise);
    await salveaza.click();
    await scriere.sosit;
    await expect(salveaza).toHaveText('Se salvează…');
    await expect(salveaza).toBeDisabled();
    await pret.fill('12');
    await salveaza.click({ force: true });
    scriere.elibereaza();

    await expect(page.locator('.admin-form .form-eroare')).toHaveText(`Salvat: produsul ${nume}. Ce ai scris după nu e salvat încă.`);
    // A new row kept open is now that row's form: its next save edits it.
    await expect(page.locator('.admin-form h3')).toHaveText('Editează produs');
    await expect(pret).toHaveValue('12');
    await expect(salveaza).toHaveText('Salvează');
    const preturi = () => gazda.sql('SELECT pret_bani FROM produse WHERE nume = $1', [nume]);
    expect(await preturi()).toEqual([{ pret_bani: 1000 }]);

    await salveaza.click();
    await expect(page.locator('.admin-form')).toHaveCount(0);
    await expect(rand(page, nume).locator('.rand-suma')).toHaveText('12,00 lei');
    await expect.poll(preturi).toEqual([{ pret_bani: 1200 }]);
  });
}

test('a table stored whose list then fails to read: saved is said, the form closed, "Reîncearcă" lists it', async ({
  page,
  gazda,
}) => {
  const EROARE = 'error returned from database: (code: 5) database is locked';
  const SPUSA = `Baza de date e ocupată de alt ecran. Încearcă din nou. (detalii: ${EROARE})`;
  await deschideAdministrare(page, gazda);
  await alegeTab(page, 'Mese');
  // The list read that follows the insert fails, once.
  let stocata = false;
  await page.route('**/invoke', (route) => {
    const q = String(comanda(route.request()).args.query);
    if (q.startsWith('INSERT INTO mese')) stocata = true;
    else if (stocata && q.includes('FROM mese m')) {
      stocata = false;
      return route.fulfill({ json: { err: EROARE } });
    }
    return route.continue();
  });
  await page.getByRole('button', { name: '+ Adaugă masă' }).click();
  await camp(page, 'Denumire').fill('Masa 20');
  await page.locator('.btn-salveaza').click();

  await expect(page.locator('.admin-lista .form-eroare')).toHaveText(`Salvat: masa Masa 20. Lista nu s-a putut citi: ${SPUSA}`);
  await expect(page.locator('.admin-form')).toHaveCount(0);
  await expect(page.locator('.admin-rand')).toHaveCount(0);
  await page.getByRole('button', { name: 'Reîncearcă' }).click();
  await expect(rand(page, 'Masa 20')).toBeVisible();
  await expect(page.locator('.form-eroare')).toHaveCount(0);
  expect(await gazda.sql("SELECT COUNT(*) AS n FROM mese WHERE nume = 'Masa 20'")).toEqual([{ n: 1 }]);
});

test('a list whose read fails shows the host\'s text and "Reîncearcă" in place of its rows, on each catalogue tab', async ({
  page,
  gazda,
}) => {
  await deschidePagina(page, gazda);
  await expect(page.locator('.masa').first()).toBeVisible();
  const esueaza = new Set(['FROM produse ORDER', 'FROM categorii ORDER', 'FROM mese m']);
  const refuz = (text: string) => `refuzat: ${text}`;
  await page.route('**/invoke', (route) => {
    const q = String(comanda(route.request()).args.query);
    const t = [...esueaza].find((t) => q.includes(t));
    return t === undefined ? route.continue() : route.fulfill({ json: { err: refuz(t) } });
  });
  await page.getByRole('button', { name: '⚙ Administrare' }).click();
  const esec = page.locator('.admin-lista .citire-esuata');
  await expect(esec.locator('.form-eroare')).toHaveText(refuz('FROM produse ORDER'));
  await expect(page.locator('.admin-rand')).toHaveCount(0);

  // The products are read, their categories not: the rows show, "?" for each category, and why.
  esueaza.delete('FROM produse ORDER');
  await esec.getByRole('button', { name: 'Reîncearcă' }).click();
  await expect(page.locator('.admin-rand')).toHaveCount(22);
  await expect(rand(page, 'Latte').locator('.rand-detaliu').first()).toHaveText('?');
  await expect(esec.locator('.form-eroare')).toHaveText(refuz('FROM categorii ORDER'));
  esueaza.delete('FROM categorii ORDER');
  await esec.getByRole('button', { name: 'Reîncearcă' }).click();
  await expect(rand(page, 'Latte').locator('.rand-detaliu').first()).toHaveText('Cafea');
  await expect(esec).toHaveCount(0);

  await page.locator('.admin-taburi button', { hasText: 'Mese' }).click();
  await expect(esec.locator('.form-eroare')).toHaveText(refuz('FROM mese m'));
  esueaza.clear();
  await esec.getByRole('button', { name: 'Reîncearcă' }).click();
  await expect(page.locator('.admin-rand')).toHaveCount(14);
});
