import type { Page } from '@playwright/test';
import { test, expect, deschidePagina } from './fixtures';
import { adauga, comenzi, deschideMasa, douaPaginiCuEspresso, linie, seteaza, testCuFolder, tineComanda } from './pos';

const idMasa = async (gazda: import('./gazda').GazdaTest, nume: string) =>
  (await gazda.sql<{ id: number }>('SELECT id FROM mese WHERE nume = $1', [nume]))[0].id;

test('moving an order to a free table', async ({ page, gazda }) => {
  await gazda.executa("INSERT INTO comenzi (masa_id) SELECT id FROM mese WHERE nume = 'Masa 2'");
  await gazda.executa("UPDATE mese SET activ = 0 WHERE nume = 'Bar 2'");
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 1');
  await adauga(page, 'Salate', 'Salata Caesar');

  await page.getByRole('button', { name: 'Mută masa' }).click();
  await expect(page.locator('.mutare-panou .setari-explicatie')).toHaveText('Alege masa pe care muți comanda:');
  await expect(page.locator('.actiuni-secundare')).toHaveCount(0);
  // Active tables other than this one, without an open order, in map order.
  await expect(page.locator('.mutare-lista .btn-mic')).toHaveText([
    'Masa 3', 'Masa 4', 'Masa 5', 'Masa 6', 'Masa 7', 'Masa 8', 'Terasa 1', 'Terasa 2', 'Terasa 3', 'Terasa 4', 'Bar 1',
  ]);
  await page.locator('.mutare-panou').getByRole('button', { name: 'Renunță' }).click();
  await expect(page.locator('.mutare-panou')).toHaveCount(0);

  await page.getByRole('button', { name: 'Mută masa' }).click();
  await page.locator('.mutare-lista').getByRole('button', { name: 'Terasa 2' }).click();
  await expect(page.locator('.mese-ecran')).toBeVisible();
  const terasa2 = page.locator('.masa', { hasText: 'Terasa 2' });
  await expect(terasa2).toHaveClass('masa masa-ocupata');
  await expect(terasa2.locator('.masa-detaliu')).toHaveText('32,00 lei');
  await expect(page.locator('.masa', { hasText: 'Masa 1' })).toHaveClass('masa masa-libera');
  const mutata = (await comenzi(gazda))[1];
  expect(mutata).toMatchObject({ masa_id: await idMasa(gazda, 'Terasa 2'), status: 'deschisa' });
});

// What another window does after the move panel's list was loaded.
test.describe('a move refused as stored says why; the order stays where it is, on the map', () => {
  for (const [caz, altundeva, mesaj] of [
    ['a table occupied in the meantime', "INSERT INTO comenzi (masa_id) SELECT id FROM mese WHERE nume = 'Masa 5'", 'Masa 5 e ocupată.'],
    ['a table deactivated in the meantime', "UPDATE mese SET activ = 0 WHERE nume = 'Masa 5'", 'Masa 5 nu mai e activă.'],
    [
      'an order another screen began to charge',
      "UPDATE comenzi SET mod_plata = 'card', inchisa_la = json_object('moment', '1716466500123', 'folder', '/bonuri', 'masa', 'Masa 1') WHERE status = 'deschisa'",
      'Alt ecran a început încasarea comenzii (card).',
    ],
  ] as const) {
    test(caz, async ({ page, gazda }) => {
      await deschidePagina(page, gazda);
      await deschideMasa(page, 'Masa 1');
      await adauga(page, 'Cafea', 'Latte');
      await page.getByRole('button', { name: 'Mută masa' }).click();
      await expect(page.locator('.mutare-lista').getByRole('button', { name: 'Masa 5' })).toBeVisible();
      await gazda.executa(altundeva);
      await page.locator('.mutare-lista').getByRole('button', { name: 'Masa 5' }).click();

      await expect(page.locator('.form-eroare')).toHaveText(mesaj);
      await expect(page.locator('.mutare-panou')).toHaveCount(0);
      await expect(page.locator('.actiuni-secundare')).toBeVisible();
      expect((await comenzi(gazda))[0]).toMatchObject({ masa_id: await idMasa(gazda, 'Masa 1'), status: 'deschisa' });
      await page.getByRole('button', { name: '← Mese' }).click();
      await expect(page.locator('.masa', { hasText: /^Masa 1/ })).toHaveClass('masa masa-ocupata');
    });
  }
});

test('a final bill is not moved: "Mută masa" is disabled and the bill says why', async ({ page, gazda }) => {
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 1');
  await adauga(page, 'Cafea', 'Latte');
  await page.getByRole('button', { name: '← Mese' }).click();
  await gazda.executa(
    "UPDATE comenzi SET mod_plata = 'card', inchisa_la = json_object('moment', '1716466500123', 'folder', '/bonuri', 'masa', 'Masa 1') WHERE status = 'deschisa'",
  );
  await deschideMasa(page, 'Masa 1');
  await expect(page.locator('.nota-fara-mutare')).toHaveText('Comanda nu se mai poate muta pe altă masă.');
  await expect(page.getByRole('button', { name: 'Mută masa' })).toBeDisabled();
});

const mesePanou = (page: Page) => page.locator('.mutare-lista .btn-mic');

test('the move panel offers the tables active and free as stored when it opens, and drops one refused as inactive', async ({
  page,
  gazda,
}) => {
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 1');
  await adauga(page, 'Cafea', 'Latte');
  // Another window, since the map was read: Masa 6 deactivated, an order opened on Masa 7.
  await gazda.executa("UPDATE mese SET activ = 0 WHERE nume = 'Masa 6'");
  await gazda.executa("INSERT INTO comenzi (masa_id) SELECT id FROM mese WHERE nume = 'Masa 7'");
  const libere = ['Masa 2', 'Masa 3', 'Masa 4', 'Masa 5', 'Masa 8', 'Terasa 1', 'Terasa 2', 'Terasa 3', 'Terasa 4', 'Bar 1', 'Bar 2'];
  await page.getByRole('button', { name: 'Mută masa' }).click();
  await expect(mesePanou(page)).toHaveText(libere);

  await gazda.executa("UPDATE mese SET activ = 0 WHERE nume = 'Masa 5'");
  await page.locator('.mutare-lista').getByRole('button', { name: 'Masa 5' }).click();
  await expect(page.locator('.form-eroare')).toHaveText('Masa 5 nu mai e activă.');
  await page.getByRole('button', { name: 'Mută masa' }).click();
  await expect(mesePanou(page)).toHaveText(libere.filter((m) => m !== 'Masa 5'));
});

testCuFolder('"Mută masa" and the move panel take no tap while this screen charges the order', async ({ page, gazda, folder }) => {
  await seteaza(gazda, 'folder_bon_fiscal', folder);
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 1');
  await adauga(page, 'Cafea', 'Latte');
  await page.getByRole('button', { name: 'Mută masa' }).click();
  await expect(mesePanou(page).first()).toBeVisible();

  const bon = await tineComanda(page, 'scrie_fisier');
  await page.getByRole('button', { name: 'Încasează' }).click();
  await page.getByRole('button', { name: 'Numerar' }).click();
  await bon.sosit;
  await expect(mesePanou(page)).toHaveCount(13);
  await expect(page.locator('.mutare-lista .btn-mic:enabled')).toHaveCount(0);
  await page.locator('.mutare-panou').getByRole('button', { name: 'Renunță' }).click();
  await expect(page.getByRole('button', { name: 'Mută masa' })).toBeDisabled();
  bon.elibereaza();

  await expect(page.locator('.mese-ecran')).toBeVisible();
  expect(await comenzi(gazda)).toMatchObject([{ masa_id: 1, status: 'inchisa', mod_plata: 'numerar' }]);
});

// Moves the order of the screen shown to `nume`, and waits for the map.
async function mutaLa(page: Page, nume: string) {
  await page.getByRole('button', { name: 'Mută masa' }).click();
  await page.locator('.mutare-lista').getByRole('button', { name: nume }).click();
  await expect(page.locator('.mese-ecran')).toBeVisible();
}

test.describe('an order another window moved', () => {
  test('is followed by the next add: the header names the table it stands on and says it was moved', async ({
    page: a,
    context,
    gazda,
  }) => {
    const b = await douaPaginiCuEspresso(a, context, gazda, 'Masa 1');
    await mutaLa(b, 'Masa 5');

    await adauga(a, 'Cafea', 'Latte');
    await expect(a.locator('.pos-ecran h1')).toHaveText('Masa 5');
    await expect(a.locator('.nota-mutata')).toHaveText('Comanda a fost mutată la Masa 5.');
  });

  test('onto a table an older map shows free: opening that table says the order was moved there', async ({
    page: a,
    context,
    gazda,
  }) => {
    const b = await douaPaginiCuEspresso(a, context, gazda, 'Masa 1');
    await a.getByRole('button', { name: '← Mese' }).click();
    // A's map has read the order on Masa 1.
    await expect(a.locator('.masa', { hasText: /^Masa 1/ })).toHaveClass('masa masa-ocupata');
    await mutaLa(b, 'Masa 5');

    await deschideMasa(a, 'Masa 5');
    await expect(linie(a, 'Espresso')).toHaveCount(1);
    await expect(a.locator('.nota-mutata')).toHaveText('Comanda a fost mutată la Masa 5.');
  });

  test('away from a table an older map shows occupied: opening that table says where the order went', async ({
    page: a,
    context,
    gazda,
  }) => {
    const b = await douaPaginiCuEspresso(a, context, gazda, 'Masa 1');
    await a.getByRole('button', { name: '← Mese' }).click();
    await expect(a.locator('.masa', { hasText: /^Masa 1/ })).toHaveClass('masa masa-ocupata');
    await mutaLa(b, 'Masa 5');

    await deschideMasa(a, 'Masa 1');
    await expect(a.locator('.form-eroare')).toHaveText('Comanda de la Masa 1 a fost mutată la Masa 5.');
    await expect(a.locator('.nota-goala')).toBeVisible();
    // Left empty, the order this opening made is cancelled; the moved one stays open.
    await a.getByRole('button', { name: '← Mese' }).click();
    await expect(a.locator('.masa', { hasText: /^Masa 5/ })).toHaveClass('masa masa-ocupata');
    await expect(a.locator('.masa', { hasText: /^Masa 1/ })).toHaveClass('masa masa-libera');
  });
});

