import { readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { expect, deschidePagina, opresteGazda, pornesteGazda } from './fixtures';
import { adauga, comenzi, deschideMasa, linie, seteaza, testCuFolder as test, tineComanda, fisiereBon } from './pos';
import type { Page } from '@playwright/test';
import type { GazdaTest } from './gazda';

async function comandaMasa3(page: Page) {
  await deschideMasa(page, 'Masa 3');
  await adauga(page, 'Deserturi', 'Papanasi', 2);
  await adauga(page, 'Cafea', 'Espresso');
}

async function alegePlata(page: Page) {
  await page.getByRole('button', { name: 'Încasează' }).click();
  await expect(page.locator('.plata-optiuni button')).toHaveText(['Numerar', 'Card', 'Renunță']);
}

// Flour and cheese for the pizza, so a charge leaves its trace in stock.
async function reteta(gazda: GazdaTest) {
  await gazda.executa("INSERT INTO ingrediente (nume, um, stoc) VALUES ('Faina', 'kg', 10), ('Branza', 'kg', 4)");
  await gazda.executa(
    "INSERT INTO retete (produs_id, ingredient_id, cantitate) SELECT p.id, i.id, 0.25 FROM produse p, ingrediente i WHERE p.nume = 'Pizza Margherita' AND i.nume = 'Faina'",
  );
  await gazda.executa(
    "INSERT INTO retete (produs_id, ingredient_id, cantitate) SELECT p.id, i.id, 0.5 FROM produse p, ingrediente i WHERE p.nume = 'Pizza Margherita' AND i.nume = 'Branza'",
  );
}

// A real SQLite trigger makes every close of an order fail with "inchidere oprita".
const opresteInchiderea = (gazda: GazdaTest) =>
  gazda.executa(
    "CREATE TRIGGER inchidere_oprita BEFORE UPDATE OF status ON comenzi WHEN NEW.status = 'inchisa' BEGIN SELECT RAISE(ABORT, 'inchidere oprita'); END",
  );
const permiteInchiderea = (gazda: GazdaTest) => gazda.executa('DROP TRIGGER inchidere_oprita');

// Two pizzas on Masa 2, with their recipe and a receipt folder, the payment modes shown.
async function pizzeLaPlata(page: Page, gazda: GazdaTest, folder: string) {
  await reteta(gazda);
  await seteaza(gazda, 'folder_bon_fiscal', folder);
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 2');
  await adauga(page, 'Pizza', 'Pizza Margherita', 2);
  await alegePlata(page);
}

const stoc = (gazda: GazdaTest) => gazda.sql<{ nume: string; stoc: number }>('SELECT nume, stoc FROM ingrediente ORDER BY id');
const miscari = (gazda: GazdaTest) =>
  gazda.sql<{ tip: string; cantitate: number; referinta: string }>('SELECT tip, cantitate, referinta FROM miscari_stoc ORDER BY id');

test('cash with no receipt folder closes the order and returns to the map', async ({ page, gazda, folder }) => {
  await deschidePagina(page, gazda);
  await comandaMasa3(page);
  await alegePlata(page);
  await page.getByRole('button', { name: 'Numerar' }).click();
  await expect(page.locator('.mese-ecran')).toBeVisible();
  await expect(page.locator('.masa-ocupata')).toHaveCount(0);
  expect(await comenzi(gazda)).toMatchObject([{ status: 'inchisa', mod_plata: 'numerar', total_bani: 5700, inchisa_la: expect.any(String) }]);
  expect(fisiereBon(folder)).toEqual([]);
});

test('card with a receipt folder writes the file, then closes the order', async ({ page, gazda, folder }) => {
  await seteaza(gazda, 'folder_bon_fiscal', folder);
  await deschidePagina(page, gazda);
  await comandaMasa3(page);
  await alegePlata(page);
  await page.getByRole('button', { name: 'Card' }).click();
  await expect(page.locator('.mese-ecran')).toBeVisible();

  const [{ id, status, mod_plata, total_bani }] = await comenzi(gazda);
  expect({ status, mod_plata, total_bani }).toEqual({ status: 'inchisa', mod_plata: 'card', total_bani: 5700 });
  const fisiere = fisiereBon(folder);
  expect(fisiere).toHaveLength(1);
  expect(fisiere[0]).toMatch(new RegExp(`^bon_\\d{13}_${id}\\.txt$`));
  expect(readFileSync(join(folder, fisiere[0]), 'utf8')).toBe(
    `[BON]\ncomanda=${id}\nmasa=Masa 3\nmod_plata=card\narticol=Papanasi|2|2400|11\narticol=Espresso|1|900|11\ntotal=5700\n[SFARSIT]\n`,
  );
});

test('a receipt folder that does not exist leaves the order open with "Bon fiscal: " and the reason', async ({
  page,
  gazda,
  folder,
}) => {
  const lipsa = join(folder, 'nu-exista');
  await seteaza(gazda, 'folder_bon_fiscal', lipsa);
  await deschidePagina(page, gazda);
  await comandaMasa3(page);
  await alegePlata(page);
  await page.getByRole('button', { name: 'Numerar' }).click();
  await expect(page.locator('.form-eroare')).toHaveText(`Bon fiscal: Folderul nu există: ${lipsa}`);
  await expect(page.locator('.plata-optiuni')).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'Încasează' })).toBeEnabled();
  expect(await comenzi(gazda)).toMatchObject([{ status: 'deschisa', mod_plata: null, inchisa_la: null }]);

  // Once the folder is right, the same order is charged.
  await seteaza(gazda, 'folder_bon_fiscal', folder);
  await alegePlata(page);
  await page.getByRole('button', { name: 'Numerar' }).click();
  await expect(page.locator('.mese-ecran')).toBeVisible();
  expect(fisiereBon(folder)).toHaveLength(1);
});

test('a charge takes the ingredients of its recipes out of stock', async ({ page, gazda }) => {
  await reteta(gazda);
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 2');
  await adauga(page, 'Pizza', 'Pizza Margherita', 2);
  await adauga(page, 'Cafea', 'Espresso');
  await alegePlata(page);
  await page.getByRole('button', { name: 'Card' }).click();
  await expect(page.locator('.mese-ecran')).toBeVisible();

  const [{ id }] = await comenzi(gazda);
  expect(await stoc(gazda)).toEqual([
    { nume: 'Faina', stoc: 9.5 },
    { nume: 'Branza', stoc: 3 },
  ]);
  expect(await miscari(gazda)).toEqual([
    { tip: 'consum', cantitate: -0.5, referinta: `comanda #${id}` },
    { tip: 'consum', cantitate: -1, referinta: `comanda #${id}` },
  ]);
});

test('a double tap on "Numerar" writes one receipt file and closes once', async ({ page, gazda, folder }) => {
  await pizzeLaPlata(page, gazda, folder);

  // Both taps land before the screen is drawn again.
  await page.locator('.btn-plata', { hasText: 'Numerar' }).evaluate((b: HTMLButtonElement) => {
    b.click();
    b.click();
  });
  await expect(page.locator('.mese-ecran')).toBeVisible();
  // Give a second charge, if one had started, the time to reach the host.
  await page.waitForTimeout(300);
  expect(fisiereBon(folder)).toHaveLength(1);
  expect(await miscari(gazda)).toHaveLength(2);
  expect(await stoc(gazda)).toEqual([
    { nume: 'Faina', stoc: 9.5 },
    { nume: 'Branza', stoc: 3 },
  ]);
});

test('while a charge runs, the payment, product and minus buttons take no tap', async ({ page, gazda, folder }) => {
  await pizzeLaPlata(page, gazda, folder);

  const scriere = await tineComanda(page, 'scrie_fisier');
  await page.getByRole('button', { name: 'Numerar' }).click();
  await scriere.sosit;
  for (const buton of [
    page.getByRole('button', { name: 'Numerar' }),
    page.getByRole('button', { name: 'Card' }),
    page.locator('.produs').first(),
    page.locator('.btn-minus').first(),
  ]) {
    await expect(buton).toBeDisabled();
    await buton.evaluate((b: HTMLButtonElement) => b.click());
  }
  scriere.elibereaza();
  await expect(page.locator('.mese-ecran')).toBeVisible();
  await page.waitForTimeout(300);

  const [{ id, mod_plata, total_bani }] = await comenzi(gazda);
  expect({ mod_plata, total_bani }).toEqual({ mod_plata: 'numerar', total_bani: 6400 });
  const fisiere = fisiereBon(folder);
  expect(fisiere).toHaveLength(1);
  expect(readFileSync(join(folder, fisiere[0]), 'utf8')).toContain('articol=Pizza Margherita|2|3200|11\ntotal=6400\n');
  expect(await gazda.sql('SELECT cantitate FROM comenzi_linii WHERE comanda_id = $1', [id])).toEqual([{ cantitate: 2 }]);
  expect(await miscari(gazda)).toHaveLength(2);
});

test('a close that fails after the receipt file was written says why, and the order stays open', async ({
  page,
  gazda,
  folder,
}) => {
  await seteaza(gazda, 'folder_bon_fiscal', folder);
  await opresteInchiderea(gazda);
  await deschidePagina(page, gazda);
  await comandaMasa3(page);
  await alegePlata(page);
  await page.getByRole('button', { name: 'Numerar' }).click();

  await expect(page.locator('.form-eroare')).toContainText('inchidere oprita');
  await expect(page.locator('.pos-ecran')).toBeVisible();
  await expect(page.locator('.plata-optiuni')).toBeVisible();
  expect(fisiereBon(folder)).toHaveLength(1);
  expect(await comenzi(gazda)).toMatchObject([{ status: 'deschisa' }]);

  await permiteInchiderea(gazda);
  await page.getByRole('button', { name: 'Numerar' }).click();
  await expect(page.locator('.mese-ecran')).toBeVisible();
  expect(await comenzi(gazda)).toMatchObject([{ status: 'inchisa', mod_plata: 'numerar' }]);
});

test('with no receipt folder, a close that fails says so and the screen stays', async ({ page, gazda, folder }) => {
  await opresteInchiderea(gazda);
  await deschidePagina(page, gazda);
  await comandaMasa3(page);
  await alegePlata(page);
  const inchidere = page.waitForResponse(
    (r) => r.url().endsWith('/invoke') && String(r.request().postData()).includes("SET status = 'inchisa'"),
  );
  await page.getByRole('button', { name: 'Numerar' }).click();
  await inchidere;
  // Once the failed close has been handled, the payment buttons take taps again.
  await expect(page.getByRole('button', { name: 'Numerar' })).toBeEnabled();
  await expect(page.locator('.pos-ecran')).toBeVisible();
  await expect(page.locator('.plata-optiuni')).toBeVisible();
  await expect(page.locator('.form-eroare')).toHaveText(/^Comanda nu s-a închis: .*inchidere oprita\. Încearcă din nou\.$/);
  expect(fisiereBon(folder)).toEqual([]);
  expect(await comenzi(gazda)).toMatchObject([{ status: 'deschisa' }]);
});

// The order of Masa 3 with its receipt written and its close refused, as a charge left it.
async function bonScrisInchidereRefuzata(page: Page, gazda: GazdaTest, folder: string, plata: 'Numerar' | 'Card') {
  await seteaza(gazda, 'folder_bon_fiscal', folder);
  await opresteInchiderea(gazda);
  await deschidePagina(page, gazda);
  await comandaMasa3(page);
  await alegePlata(page);
  await page.getByRole('button', { name: plata }).click();
  await expect(page.locator('.form-eroare')).toHaveText(
    /^Bonul fiscal a fost trimis, dar comanda nu s-a închis: .*inchidere oprita\. Încasează din nou doar ca să închizi comanda: bonul nu se mai trimite\.$/,
  );
  // Still open, with the receipt's mode and the time in its file name kept on it.
  const bon = fisiereBon(folder);
  expect(bon).toHaveLength(1);
  const [{ id, inchisa_la }] = await comenzi(gazda);
  expect(await comenzi(gazda)).toMatchObject([{ status: 'deschisa', mod_plata: plata.toLowerCase() }]);
  expect(bon).toEqual([`bon_${JSON.parse(inchisa_la!).moment}_${id}.txt`]);
  // Only the mode it will close with is offered.
  await expect(page.locator('.plata-optiuni button')).toHaveText([plata, 'Renunță']);
  return bon;
}

test('a retry after a failed close writes no second receipt and keeps the receipt payment mode', async ({
  page,
  gazda,
  folder,
}) => {
  const bon = await bonScrisInchidereRefuzata(page, gazda, folder, 'Numerar');

  // The bill on the receipt is final: its lines take no more taps.
  await expect(page.getByRole('button', { name: 'Numerar' })).toBeEnabled();
  await expect(page.locator('button.produs').first()).toBeDisabled();
  await expect(page.locator('button.btn-minus').first()).toBeDisabled();

  await permiteInchiderea(gazda);
  await page.getByRole('button', { name: 'Numerar' }).click();
  await expect(page.locator('.mese-ecran')).toBeVisible();
  expect(fisiereBon(folder)).toEqual(bon);
  expect(await comenzi(gazda)).toMatchObject([{ status: 'inchisa', mod_plata: 'numerar' }]);
});

test('a stock deduction that fails leaves the order open; the retry deducts once, with no second receipt', async ({
  page,
  gazda,
  folder,
}) => {
  await reteta(gazda);
  await seteaza(gazda, 'folder_bon_fiscal', folder);
  await gazda.executa(
    "CREATE TRIGGER consum_oprit BEFORE INSERT ON miscari_stoc BEGIN SELECT RAISE(ABORT, 'consum oprit'); END",
  );
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 2');
  await adauga(page, 'Pizza', 'Pizza Margherita');
  await alegePlata(page);
  await page.getByRole('button', { name: 'Numerar' }).click();
  await expect(page.locator('.form-eroare')).toContainText('consum oprit');
  expect(await comenzi(gazda)).toMatchObject([{ status: 'deschisa' }]);
  expect(await stoc(gazda)).toEqual([
    { nume: 'Faina', stoc: 10 },
    { nume: 'Branza', stoc: 4 },
  ]);

  await gazda.executa('DROP TRIGGER consum_oprit');
  await page.getByRole('button', { name: 'Numerar' }).click();
  await expect(page.locator('.mese-ecran')).toBeVisible();
  expect(fisiereBon(folder)).toHaveLength(1);
  expect(await comenzi(gazda)).toMatchObject([{ status: 'inchisa', mod_plata: 'numerar' }]);
  expect(await stoc(gazda)).toEqual([
    { nume: 'Faina', stoc: 9.75 },
    { nume: 'Branza', stoc: 3.5 },
  ]);
  expect(await miscari(gazda)).toHaveLength(2);
});

// Opened again, the order shows its bill as on the receipt, says the receipt may be out, takes
// no change, and is only closed, in the receipt's mode: the connector has taken the file, and
// nothing is written again.
async function doarInchide(page: Page, gazda: GazdaTest, folder: string) {
  const [bon] = fisiereBon(folder);
  rmSync(join(folder, bon));
  await deschideMasa(page, 'Masa 3');
  await expect(page.locator('.nota-linie .linie-cant')).toHaveText(['2×', '1×']);
  await expect(page.locator('.nota-finala')).toHaveText(
    'Bonul fiscal al comenzii poate fi deja trimis. Încasează ca să o închizi.',
  );
  await expect(page.locator('button.produs').first()).toBeDisabled();
  await expect(linie(page, 'Papanasi').locator('.btn-minus')).toBeDisabled();
  await permiteInchiderea(gazda);
  await page.getByRole('button', { name: 'Încasează' }).click();
  await expect(page.locator('.plata-optiuni button')).toHaveText(['Card', 'Renunță']);
  await page.getByRole('button', { name: 'Card' }).click();
  await expect(page.locator('.mese-ecran')).toBeVisible();
  expect(fisiereBon(folder)).toEqual([]);
}

test('an order whose receipt was written gets no second one after leaving the screen and coming back', async ({
  page,
  gazda,
  folder,
}) => {
  await bonScrisInchidereRefuzata(page, gazda, folder, 'Card');
  await page.getByRole('button', { name: '← Mese' }).click();
  await expect(page.locator('.masa-ocupata')).toHaveCount(1);
  await doarInchide(page, gazda, folder);
  expect(await comenzi(gazda)).toMatchObject([{ status: 'inchisa', mod_plata: 'card', total_bani: 5700 }]);
});

test('an order whose receipt was written gets no second one after a restart of the host', async ({ page, dataDir, folder }) => {
  let { gazda, proces } = await pornesteGazda(dataDir);
  try {
    await bonScrisInchidereRefuzata(page, gazda, folder, 'Card');
    expect(await opresteGazda(proces)).toBe(0);
    ({ gazda, proces } = await pornesteGazda(dataDir));
    await deschidePagina(page, gazda);
    await doarInchide(page, gazda, folder);
    expect(await comenzi(gazda)).toMatchObject([{ status: 'inchisa', mod_plata: 'card', total_bani: 5700 }]);
  } finally {
    await opresteGazda(proces);
  }
});
