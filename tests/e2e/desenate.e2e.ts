import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from '@playwright/test';
import { expect, deschidePagina } from './fixtures';
import { bonBucatarie } from '../../page/src/tickets';
import { formatLei } from '../../page/src/format';
import { adauga, comenzi, deschideMasa, laOra, linie, liniiDb, produs, seteaza, stocata, testCuFolder as test, tineComanda, fisiereBon } from './pos';

const ORA = new Date(2024, 4, 23, 14, 5);

// A product tapped while the line writes are held: its unit is on the bill before it is stored.
async function tapNestocat(page: Page, categorie: string, nume: string, cantitate: string) {
  const scriere = await tineComanda(page, 'plugin:sql|execute', 'comenzi_linii');
  await page.locator('.categorie', { hasText: new RegExp(`^${categorie}$`) }).click();
  await produs(page, nume).click();
  await expect(linie(page, nume).locator('.linie-cant')).toHaveText(cantitate);
  await expect(page.locator('.nota-linii')).toHaveAttribute('aria-busy', 'true');
  return scriere;
}

test('a kitchen tap right after a product tap prints the unit once and marks it', async ({ page, gazda, imprimanta }) => {
  await seteaza(gazda, 'imprimanta_bucatarie_adresa', imprimanta.adresa);
  await page.clock.setFixedTime(ORA);
  // Masa 4's order holds a Papanasi sent with an earlier ticket.
  await gazda.executa("INSERT INTO comenzi (masa_id) SELECT id FROM mese WHERE nume = 'Masa 4'");
  await gazda.executa(
    "INSERT INTO comenzi_linii (comanda_id, produs_id, nume_produs, pret_unitar_bani, cota_tva, cantitate, cantitate_trimisa) SELECT 1, id, nume, pret_bani, cota_tva, 1, 1 FROM produse WHERE nume = 'Papanasi'",
  );
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 4');
  const buton = page.locator('.btn-bucatarie');
  await expect(buton).toHaveText('Trimis la bucătărie ✓');

  const scriere = await tapNestocat(page, 'Cafea', 'Espresso', '1×');
  await expect(buton).toHaveText('Trimite la bucătărie (1)');
  await buton.click();
  await scriere.sosit;
  scriere.elibereaza();
  const bon = await imprimanta.urmatorulBon();
  expect([...bon]).toEqual(laOra(ORA, () => bonBucatarie('Masa 4', 'Salon', [{ nume: 'Espresso', cantitate: 1 }])));
  await expect(buton).toHaveText('Trimis la bucătărie ✓');
  const [{ id }] = await comenzi(gazda);
  expect((await liniiDb(gazda, id)).map((l) => [l.nume_produs, l.cantitate, l.cantitate_trimisa])).toEqual([
    ['Papanasi', 1, 1],
    ['Espresso', 1, 1],
  ]);

  // The next ticket holds only what was added since.
  await adauga(page, 'Cafea', 'Latte');
  await buton.click();
  const urmatorul = await imprimanta.urmatorulBon();
  expect([...urmatorul]).toEqual(laOra(ORA, () => bonBucatarie('Masa 4', 'Salon', [{ nume: 'Latte', cantitate: 1 }])));
  expect(imprimanta.bonuri).toEqual([]);
});

test('a charge right after a tap charges the lines the screen shows', async ({ page, gazda, folder }) => {
  await seteaza(gazda, 'folder_bon_fiscal', folder);
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 6');
  await adauga(page, 'Pizza', 'Pizza Margherita');
  await page.getByRole('button', { name: 'Încasează' }).click();

  const scriere = await tapNestocat(page, 'Pizza', 'Pizza Margherita', '2×');
  const totalAratat = await page.locator('.nota-total span').last().innerText();
  await page.getByRole('button', { name: 'Numerar' }).click();
  scriere.elibereaza();
  await expect(page.locator('.mese-ecran')).toBeVisible();

  const [{ status, total_bani }] = await comenzi(gazda);
  expect(status).toBe('inchisa');
  expect(formatLei(total_bani)).toBe(totalAratat);
  const [fisier] = fisiereBon(folder);
  const bon = readFileSync(join(folder, fisier), 'utf8');
  expect(bon).toContain(`articol=Pizza Margherita|2|${total_bani / 2}|11\ntotal=${total_bani}\n`);
});

test('a write made to fail shows the unit, then takes it off with its error, and prints nothing', async ({ page, gazda, imprimanta }) => {
  await seteaza(gazda, 'imprimanta_bucatarie_adresa', imprimanta.adresa);
  await gazda.executa(
    "CREATE TRIGGER linie_oprita BEFORE INSERT ON comenzi_linii BEGIN SELECT RAISE(ABORT, 'linie oprita'); END",
  );
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 7');

  const scriere = await tapNestocat(page, 'Cafea', 'Espresso', '1×');
  await expect(page.locator('.nota-total span').last()).not.toHaveText(formatLei(0));
  const buton = page.locator('.btn-bucatarie');
  await buton.click();
  scriere.elibereaza();

  await expect(linie(page, 'Espresso')).toHaveCount(0);
  await expect(page.locator('.nota-goala')).toBeVisible();
  await expect(page.locator('.nota-total span').last()).toHaveText(formatLei(0));
  await expect(buton).toHaveText('Trimite la bucătărie');
  await expect(buton).toBeDisabled();
  await stocata(page);
  // The ticket tapped while the unit was on its way stops with the failure's text.
  await expect(page.locator('.form-eroare')).toHaveText(/linie oprita/);
  const [{ id }] = await comenzi(gazda);
  expect(await liniiDb(gazda, id)).toEqual([]);
  expect(imprimanta.bonuri).toEqual([]);
});

test('"−" on a line drawn before it was stored takes off the unit that was stored', async ({ page, gazda }) => {
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 8');
  const scriere = await tapNestocat(page, 'Cafea', 'Latte', '1×');
  await produs(page, 'Latte').click();
  await expect(linie(page, 'Latte').locator('.linie-cant')).toHaveText('2×');
  await linie(page, 'Latte').locator('.btn-minus').click();
  await expect(linie(page, 'Latte').locator('.linie-cant')).toHaveText('1×');
  scriere.elibereaza();
  await stocata(page);
  await expect(linie(page, 'Latte').locator('.linie-cant')).toHaveText('1×');
  const [{ id }] = await comenzi(gazda);
  expect(await liniiDb(gazda, id)).toEqual([{ nume_produs: 'Latte', cantitate: 1, cantitate_trimisa: 0 }]);
});
