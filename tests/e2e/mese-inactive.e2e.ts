// Deactivating a table and opening an order each decide on the rows as stored, with two windows
// on one database: no open order ever stands on a table the map does not show.
import type { Page } from '@playwright/test';
import { test, expect, deschidePagina } from './fixtures';
import { alegeTab, deschideAdministrare, mesaj, rand } from './admin';
import { adauga, comenzi, deschideMasa, linie, tineComanda } from './pos';

const masa = (page: Page, nume: string) =>
  page.locator('.masa', { has: page.locator('.masa-nume', { hasText: new RegExp(`^${nume}$`) }) });

const idMasa = async (gazda: import('./gazda').GazdaTest, nume: string) =>
  (await gazda.sql<{ id: number }>('SELECT id FROM mese WHERE nume = $1', [nume]))[0].id;

test('a deactivation whose write comes after a move onto the table is refused: the order stays on the map', async ({
  page: a,
  context,
  gazda,
}) => {
  const b = await context.newPage();
  await deschidePagina(b, gazda);
  await deschideMasa(b, 'Masa 1');
  await adauga(b, 'Cafea', 'Espresso');
  await adauga(b, 'Cafea', 'Latte');
  await b.getByRole('button', { name: 'Mută masa' }).click();
  await expect(b.locator('.mutare-lista').getByRole('button', { name: 'Masa 2' })).toBeVisible();

  // Window A deactivates Masa 2; its write reaches the database only after B's move has landed.
  await deschideAdministrare(a, gazda);
  await alegeTab(a, 'Mese');
  const scriere = await tineComanda(a, 'plugin:sql|execute', 'UPDATE mese SET activ');
  await rand(a, 'Masa 2').getByRole('button', { name: 'Dezactivează' }).click();
  await scriere.sosit;
  await b.locator('.mutare-lista').getByRole('button', { name: 'Masa 2' }).click();
  await expect(b.locator('.mese-ecran')).toBeVisible();
  scriere.elibereaza();

  await expect(mesaj(a)).toHaveText('\u201eMasa 2" are o comandă deschisă — încaseaz-o înainte s-o dezactivezi.');
  expect(await gazda.sql("SELECT activ FROM mese WHERE nume = 'Masa 2'")).toEqual([{ activ: 1 }]);
  expect(await comenzi(gazda)).toMatchObject([{ status: 'deschisa', masa_id: await idMasa(gazda, 'Masa 2') }]);
  await expect(masa(b, 'Masa 2')).toHaveClass('masa masa-ocupata');
  await expect(masa(b, 'Masa 2').locator('.masa-detaliu')).toHaveText('23,00 lei');
});

test('a table deactivated in another window takes no order from a map read before it', async ({ page: b, context, gazda }) => {
  await deschidePagina(b, gazda);
  await expect(masa(b, 'Masa 2')).toHaveClass('masa masa-libera');
  const a = await context.newPage();
  await deschideAdministrare(a, gazda);
  await alegeTab(a, 'Mese');
  await rand(a, 'Masa 2').getByRole('button', { name: 'Dezactivează' }).click();
  await expect(rand(a, 'Masa 2')).toHaveClass('admin-rand rand-inactiv');

  await masa(b, 'Masa 2').click();
  await expect(b.locator('.mese-ecran .form-eroare')).toHaveText('Masa 2 nu mai e activă.');
  // The map has read the tables again.
  await expect(masa(b, 'Masa 2')).toHaveCount(0);
  await expect(b.locator('.masa')).toHaveCount(13);
  expect(await comenzi(gazda)).toEqual([]);
});

test('an open order on an inactive table is on the map, marked, and can be charged; then the table is gone', async ({
  page,
  gazda,
}) => {
  // Stored before tables were guarded, or by any other path.
  await gazda.executa("UPDATE mese SET activ = 0 WHERE nume = 'Bar 2'");
  await gazda.executa("INSERT INTO comenzi (masa_id) SELECT id FROM mese WHERE nume = 'Bar 2'");
  await gazda.executa(
    "INSERT INTO comenzi_linii (comanda_id, produs_id, nume_produs, pret_unitar_bani, cota_tva, cantitate) SELECT 1, id, nume, pret_bani, cota_tva, 2 FROM produse WHERE nume = 'Espresso'",
  );
  await deschidePagina(page, gazda);
  await expect(masa(page, 'Bar 2')).toHaveClass('masa masa-ocupata masa-inactiva');
  await expect(masa(page, 'Bar 2').locator('.masa-detaliu')).toHaveText('18,00 lei');
  await expect(masa(page, 'Bar 2').locator('.masa-semn-inactiva')).toHaveText('inactivă');
  await expect(page.locator('.masa-inactiva')).toHaveCount(1);

  await deschideMasa(page, 'Bar 2');
  await expect(linie(page, 'Espresso').locator('.linie-cant')).toHaveText('2×');
  await page.getByRole('button', { name: 'Încasează' }).click();
  await page.getByRole('button', { name: 'Numerar' }).click();
  await expect(page.locator('.mese-ecran')).toBeVisible();
  await expect(masa(page, 'Bar 2')).toHaveCount(0);
  expect(await comenzi(gazda)).toMatchObject([{ status: 'inchisa', mod_plata: 'numerar', total_bani: 1800 }]);
});
