import { test, expect, deschidePagina } from './fixtures';
import { alegeTab, camp, deschideAdministrare, mesaj, numeRanduri, rand, salveaza } from './admin';
import { deschideMasa, stocata, tineComanda } from './pos';

const PRET_INVALID = 'Preț invalid. Exemplu: 32,50';
const POZITIE_INVALIDA = 'Poziție invalidă. Exemplu: 3';

async function numarProduse(gazda: import('./gazda').GazdaTest): Promise<number> {
  const [{ n }] = await gazda.sql<{ n: number }>('SELECT COUNT(*) AS n FROM produse');
  return n;
}

test('the checks of a new product run in order and refuse without writing', async ({ page, gazda }) => {
  await deschideAdministrare(page, gazda);
  await page.getByRole('button', { name: '+ Adaugă produs' }).click();
  await expect(page.locator('.admin-form h3')).toHaveText('Produs nou');
  await expect(camp(page, 'Denumire')).toBeFocused();
  await expect(camp(page, 'Preț (lei, cu TVA)')).toHaveAttribute('placeholder', '32,50');
  await expect(camp(page, 'Preț (lei, cu TVA)')).toHaveAttribute('inputmode', 'decimal');
  await expect(camp(page, 'Poziție')).toHaveAttribute('inputmode', 'numeric');
  await expect(camp(page, 'Poziție')).toHaveValue('0');
  await expect(camp(page, 'Cotă TVA').locator('option')).toHaveText(['11% — alimente', '21% — băuturi']);
  await expect(camp(page, 'Categorie').locator('option')).toHaveText([
    'alege…',
    'Pizza',
    'Paste',
    'Grill',
    'Salate',
    'Deserturi',
    'Cafea',
    'Bauturi',
  ]);

  // Each case types over the form left by the one before.
  const cazuri: [string, Record<string, string>, string][] = [
    ['the form at its defaults', {}, 'Numele produsului e obligatoriu.'],
    ['a name of blanks only', { Denumire: '  \t ' }, 'Numele produsului e obligatoriu.'],
    ['a name, no category', { Denumire: 'Limonadă', 'Preț (lei, cu TVA)': '0' }, 'Alege o categorie.'],
    ['a price of 0', { Categorie: 'Bauturi' }, PRET_INVALID],
    ['a price of 0,00', { 'Preț (lei, cu TVA)': '0,00' }, PRET_INVALID],
    ['a price of -5', { 'Preț (lei, cu TVA)': '-5' }, PRET_INVALID],
    ['a price of 12,345', { 'Preț (lei, cu TVA)': '12,345' }, PRET_INVALID],
    ['no price', { 'Preț (lei, cu TVA)': '' }, PRET_INVALID],
    // Beyond the whole bani a double holds exactly: it would be stored as another price.
    ['a price past 2^53 - 1 bani', { 'Preț (lei, cu TVA)': '90071992547409,92' }, PRET_INVALID],
    ['a price of 2^63 - 1 bani', { 'Preț (lei, cu TVA)': '92233720368547758,07' }, PRET_INVALID],
    ['a position past 2^53 - 1', { 'Preț (lei, cu TVA)': '32,50', Poziție: '9007199254740992' }, POZITIE_INVALIDA],
    ['a position of 10^20', { Poziție: '99999999999999999999' }, POZITIE_INVALIDA],
    ['a position below -(2^53 - 1)', { Poziție: '-9007199254740993' }, POZITIE_INVALIDA],
  ];
  for (const [caz, campuri, asteptat] of cazuri) {
    for (const [eticheta, valoare] of Object.entries(campuri)) {
      if (eticheta === 'Categorie') await camp(page, eticheta).selectOption({ label: valoare });
      else await camp(page, eticheta).fill(valoare);
    }
    await page.locator('.btn-salveaza').click();
    await expect(mesaj(page), caz).toHaveText(asteptat);
    await expect(page.locator('.admin-form'), caz).toBeVisible();
  }
  expect(await numarProduse(gazda)).toBe(22);
});

test('a new product is stored trimmed, its price in bani and its position parsed', async ({ page, gazda }) => {
  await deschideAdministrare(page, gazda);
  const cazuri = [
    // typed name, price, position → stored name, bani, position
    ['  Limonadă  ', '12,5', '12abc', 'Limonadă', 1250, 12],
    ['\tFresh portocale', '12.5', '3.9', 'Fresh portocale', 1250, 3],
    ['Apă tonică ', '0,01', '-2', 'Apă tonică', 1, -2],
    ['Ceai', '7', 'abc', 'Ceai', 700, 0],
    ['Socată', '9,90', '', 'Socată', 990, 0],
    // The largest price and position stored exactly.
    ['Vin vechi', '90071992547409,91', '9007199254740991', 'Vin vechi', 9007199254740991, 9007199254740991],
  ] as const;
  for (const [nume, pret, pozitie] of cazuri) {
    await page.getByRole('button', { name: '+ Adaugă produs' }).click();
    await camp(page, 'Denumire').fill(nume);
    await camp(page, 'Categorie').selectOption({ label: 'Bauturi' });
    await camp(page, 'Preț (lei, cu TVA)').fill(pret);
    await camp(page, 'Cotă TVA').selectOption('21');
    await camp(page, 'Poziție').fill(pozitie);
    await salveaza(page);
  }
  const stocate = await gazda.sql('SELECT nume, categorie_id, pret_bani, cota_tva, pozitie, activ FROM produse WHERE id > 22 ORDER BY id');
  expect(stocate).toEqual(
    cazuri.map(([, , , nume, pret_bani, pozitie]) => ({ nume, categorie_id: 7, pret_bani, cota_tva: 21, pozitie, activ: 1 })),
  );
  await expect(rand(page, 'Apă tonică').locator('.rand-detaliu, .rand-suma')).toHaveText(['Bauturi', 'TVA 21%', '0,01 lei']);
  await expect(rand(page, 'Vin vechi').locator('.rand-suma')).toHaveText('90071992547409,91 lei');
  await expect(mesaj(page)).toHaveCount(0);
});

test('an edited product shows its price as 32,00 and is saved unchanged', async ({ page, gazda }) => {
  await deschideAdministrare(page, gazda);
  const inainte = await gazda.sql('SELECT * FROM produse ORDER BY id');
  await expect(rand(page, 'Pizza Margherita').locator('span')).toHaveText(['Pizza Margherita', 'Pizza', 'TVA 11%', '32,00 lei']);
  await rand(page, 'Pizza Margherita').getByRole('button', { name: 'Editează' }).click();
  await expect(page.locator('.admin-form h3')).toHaveText('Editează produs');
  await expect(camp(page, 'Denumire')).toBeFocused();
  await expect(camp(page, 'Denumire')).toHaveValue('Pizza Margherita');
  await expect(camp(page, 'Categorie').locator('option:checked')).toHaveText('Pizza');
  await expect(camp(page, 'Preț (lei, cu TVA)')).toHaveValue('32,00');
  await expect(camp(page, 'Cotă TVA')).toHaveValue('11');
  await expect(camp(page, 'Poziție')).toHaveValue('1');
  await salveaza(page);
  expect(await gazda.sql('SELECT * FROM produse ORDER BY id')).toEqual(inainte);

  // A changed price reaches the row.
  await rand(page, 'Pizza Margherita').getByRole('button', { name: 'Editează' }).click();
  await camp(page, 'Preț (lei, cu TVA)').fill('33,5');
  await salveaza(page);
  await expect(rand(page, 'Pizza Margherita').locator('.rand-suma')).toHaveText('33,50 lei');
});

test('an edited product keeps its inactive category, shown as such in the choice', async ({ page, gazda }) => {
  await gazda.executa("UPDATE categorii SET activ = 0 WHERE nume = 'Pizza'");
  await deschideAdministrare(page, gazda);
  await rand(page, 'Pizza Diavola').getByRole('button', { name: 'Editează' }).click();
  await expect(camp(page, 'Categorie').locator('option:checked')).toHaveText('Pizza (inactivă)');
  await camp(page, 'Denumire').fill('Pizza Diavola picantă');
  await salveaza(page);
  expect(await gazda.sql("SELECT categorie_id FROM produse WHERE nume = 'Pizza Diavola picantă'")).toEqual([{ categorie_id: 1 }]);

  // A new product is not offered the inactive category.
  await page.getByRole('button', { name: '+ Adaugă produs' }).click();
  await expect(camp(page, 'Categorie').locator('option')).not.toContainText(['Pizza']);
  await expect(camp(page, 'Categorie').locator('option:checked')).toHaveText('alege…');
});

test('with no active category a new product cannot be saved', async ({ page, gazda }) => {
  await gazda.executa('UPDATE categorii SET activ = 0');
  await deschideAdministrare(page, gazda);
  await page.getByRole('button', { name: '+ Adaugă produs' }).click();
  await expect(camp(page, 'Categorie').locator('option')).toHaveText(['alege…']);
  await camp(page, 'Denumire').fill('Limonadă');
  await camp(page, 'Preț (lei, cu TVA)').fill('12,00');
  await page.locator('.btn-salveaza').click();
  await expect(mesaj(page)).toHaveText('Alege o categorie.');
  expect(await numarProduse(gazda)).toBe(22);
});

test('the category names show "?" until the categories have been read', async ({ page, gazda }) => {
  await deschidePagina(page, gazda);
  const citire = await tineComanda(page, 'plugin:sql|select', 'FROM categorii ORDER BY activ DESC');
  await page.getByRole('button', { name: '⚙ Administrare' }).click();
  await citire.sosit;
  await expect(page.locator('.admin-rand')).toHaveCount(22);
  await expect(page.locator('.admin-rand .rand-detaliu:not(:has-text("TVA"))')).toHaveText(Array(22).fill('?'));
  citire.elibereaza();
  await expect(rand(page, 'Latte').locator('.rand-detaliu').first()).toHaveText('Cafea');
});

test('a deactivated product moves below the active ones and leaves the order screen', async ({ page, gazda }) => {
  await deschideAdministrare(page, gazda);
  await rand(page, 'Espresso').getByRole('button', { name: 'Dezactivează' }).click();
  await expect(rand(page, 'Espresso')).toHaveClass('admin-rand rand-inactiv');
  await expect(rand(page, 'Espresso').locator('.btn-mic-secundar')).toHaveText('Activează');
  expect((await numeRanduri(page)).at(-1)).toBe('Espresso');
  await expect(page.locator('.rand-inactiv')).toHaveCount(1);
  expect(await gazda.sql("SELECT activ FROM produse WHERE nume = 'Espresso'")).toEqual([{ activ: 0 }]);

  await page.getByRole('button', { name: '← Mese' }).click();
  await deschideMasa(page, 'Masa 1');
  await page.locator('.categorie', { hasText: 'Cafea' }).click();
  await expect(page.locator('.produs-nume')).toHaveText(['Cappuccino', 'Latte']);
  await page.getByRole('button', { name: '← Mese' }).click();

  await page.getByRole('button', { name: '⚙ Administrare' }).click();
  await rand(page, 'Espresso').getByRole('button', { name: 'Activează' }).click();
  await expect(rand(page, 'Espresso')).toHaveClass('admin-rand');
  await expect(rand(page, 'Espresso').locator('.btn-mic-secundar')).toHaveText('Dezactivează');
  await expect(page.locator('.rand-inactiv')).toHaveCount(0);
});

test('a double tap on "Salvează" stores one product; leaving at once, the order screen offers it', async ({
  page,
  gazda,
}) => {
  await deschideAdministrare(page, gazda);
  await page.getByRole('button', { name: '+ Adaugă produs' }).click();
  await camp(page, 'Denumire').fill('Limonadă');
  await camp(page, 'Categorie').selectOption({ label: 'Bauturi' });
  await camp(page, 'Preț (lei, cu TVA)').fill('14');
  await camp(page, 'Poziție').fill('9');
  const scriere = await tineComanda(page, 'plugin:sql|execute', 'INSERT INTO produse');
  await page.locator('.btn-salveaza').dblclick();
  await scriere.sosit;
  await expect(page.locator('.btn-salveaza')).toHaveText('Se salvează…');
  await page.locator('.btn-salveaza').click({ force: true });
  // The map reads its lists only once the write has landed.
  await page.getByRole('button', { name: '← Mese' }).click();
  scriere.elibereaza();
  await expect(page.locator('.mese-ecran')).toBeVisible();
  // The map shows before the write lands.
  await expect
    .poll(() => gazda.sql("SELECT nume, pret_bani FROM produse WHERE nume = 'Limonadă'"))
    .toEqual([{ nume: 'Limonadă', pret_bani: 1400 }]);
  await deschideMasa(page, 'Bar 1');
  await page.locator('.categorie', { hasText: 'Bauturi' }).click();
  await expect(page.locator('.produs', { hasText: 'Limonadă' }).locator('.produs-pret')).toHaveText('14,00 lei');
});

test('a stored price of 9e999 shows no 0,00 lei on its row or its button; a tap on the button says why and adds nothing', async ({
  page,
  gazda,
}) => {
  // Written around the screens: an infinity, which the host answers as null.
  await gazda.executa("UPDATE produse SET pret_bani = 9e999 WHERE nume = 'Espresso'");
  await deschideAdministrare(page, gazda);
  await expect(rand(page, 'Espresso').locator('.rand-suma')).toHaveText('? lei');
  await expect(rand(page, 'Latte').locator('.rand-suma')).toHaveText('14,00 lei');
  // Saved as it opens, the unreadable price is refused rather than stored as something else.
  await rand(page, 'Espresso').getByRole('button', { name: 'Editează' }).click();
  await expect(camp(page, 'Preț (lei, cu TVA)')).toHaveValue('?');
  await page.locator('.btn-salveaza').click();
  await expect(mesaj(page)).toHaveText(PRET_INVALID);

  await page.getByRole('button', { name: '← Mese' }).click();
  await deschideMasa(page, 'Masa 1');
  await page.locator('.categorie', { hasText: 'Cafea' }).click();
  await expect(page.locator('.produs-pret')).toHaveText(['? lei', '13,00 lei', '14,00 lei']);
  await page.locator('.produs', { hasText: 'Espresso' }).click();
  await expect(page.locator('.form-eroare')).toHaveText(
    'Prețul produsului Espresso nu poate fi citit. Corectează-l în Administrare → Produse.',
  );
  await expect(page.locator('.nota-linie')).toHaveCount(0);
  await page.locator('.produs', { hasText: 'Latte' }).click();
  await expect(page.locator('.nota-linie')).toHaveCount(1);
  await stocata(page);
  expect(await gazda.sql('SELECT nume_produs FROM comenzi_linii')).toEqual([{ nume_produs: 'Latte' }]);
});
