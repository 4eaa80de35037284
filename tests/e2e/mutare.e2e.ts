import { test, expect, deschidePagina } from './fixtures';
import { adauga, comenzi, deschideMasa } from './pos';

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

test('a table occupied in the meantime refuses the move', async ({ page, gazda }) => {
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 1');
  await adauga(page, 'Cafea', 'Latte');
  await page.getByRole('button', { name: 'Mută masa' }).click();
  // Another order lands on Masa 5 after the list was loaded.
  await gazda.executa("INSERT INTO comenzi (masa_id) SELECT id FROM mese WHERE nume = 'Masa 5'");
  await page.locator('.mutare-lista').getByRole('button', { name: 'Masa 5' }).click();

  await expect(page.locator('.form-eroare')).toHaveText('Masa 5 e ocupată.');
  await expect(page.locator('.mutare-panou')).toHaveCount(0);
  await expect(page.locator('.actiuni-secundare')).toBeVisible();
  expect((await comenzi(gazda))[0]).toMatchObject({ masa_id: await idMasa(gazda, 'Masa 1'), status: 'deschisa' });
});
