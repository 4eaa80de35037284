// One receipt per sale, and the receipt is the bill the screen showed: a charge against a
// database another connection holds locked, two pages on one table, and a line write that fails
// in a burst just before "Numerar".
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from '@playwright/test';
import { formatLei } from '../../page/src/format';
import { expect, deschidePagina } from './fixtures';
import { adauga, comenzi, deschideMasa, linie, produs, seteaza, stocata, testCuFolder as test, tineComanda, douaPaginiCuEspresso } from './pos';
import { blocheazaScrierea } from './gazda';
import { bonuri, bonuriEgaleCuComenzile } from './bonuri';

async function plateste(page: Page, mod: 'Numerar' | 'Card') {
  await page.getByRole('button', { name: 'Încasează' }).click();
  await page.getByRole('button', { name: mod }).click();
}

test('a charge against a write-locked database writes nothing; left and charged again later, one receipt', async ({
  page,
  gazda,
  folder,
}) => {
  await seteaza(gazda, 'folder_bon_fiscal', folder);
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 3');
  await adauga(page, 'Deserturi', 'Papanasi', 2);

  const elibereaza = await blocheazaScrierea(gazda);
  try {
    await plateste(page, 'Card');
    await expect(page.locator('.form-eroare')).toBeVisible();
    expect(bonuri(folder)).toEqual([]);
    await expect(page.locator('.form-eroare')).toHaveText(
      /^Încasarea nu s-a putut înregistra: Baza de date e ocupată de alt ecran\. Încearcă din nou\. \(detalii: .*database is locked\)\. Comanda a rămas deschisă; încearcă din nou\.$/,
    );
  } finally {
    await elibereaza();
  }
  await page.getByRole('button', { name: '← Mese' }).click();
  await deschideMasa(page, 'Masa 3');
  await expect(page.locator('.form-eroare')).toHaveCount(0);
  await plateste(page, 'Numerar');
  await expect(page.locator('.mese-ecran')).toBeVisible();

  const [bon] = bonuri(folder);
  expect(bonuri(folder)).toHaveLength(1);
  expect(bon.mod_plata).toBe('numerar');
  await bonuriEgaleCuComenzile(gazda, bonuri(folder));
});

const INCASATA = 'Comanda de la Masa 1 a fost deja încasată (numerar).';
const ANULATA = 'Comanda de la Masa 1 a fost anulată.';

test.describe('two pages on one table', () => {
  for (const [caz, peA, peB, mesaj] of [
    ['charged on A, then added to and charged on B', 'încasează', 'adaugă', INCASATA],
    ['charged on A, then charged on B', 'încasează', 'încasează', INCASATA],
    ['left empty on A, then added to and charged on B', 'anulează', 'adaugă', ANULATA],
  ] as const) {
    test(caz, async ({ page: a, context, gazda, folder }) => {
      await seteaza(gazda, 'folder_bon_fiscal', folder);
      await deschidePagina(a, gazda);
      await deschideMasa(a, 'Masa 1');
      if (peA === 'încasează') await adauga(a, 'Cafea', 'Espresso', 2);
      const b = await context.newPage();
      await deschidePagina(b, gazda);
      await deschideMasa(b, 'Masa 1');
      await expect(b.locator('.nota-linie')).toHaveCount(peA === 'încasează' ? 1 : 0);

      if (peA === 'încasează') await plateste(a, 'Numerar');
      else await a.getByRole('button', { name: '← Mese' }).click();
      await expect(a.locator('.mese-ecran')).toBeVisible();

      if (peB === 'adaugă') {
        await b.locator('.categorie', { hasText: /^Deserturi$/ }).click();
        await produs(b, 'Tiramisu').click();
        // Either the page follows the order to the map, or it shows the line stored.
        await expect(b.locator('.mese-ecran').or(b.locator('.nota-linii[aria-busy="false"] .nota-linie', { hasText: 'Tiramisu' })).first()).toBeVisible();
      }
      if (await b.locator('.pos-ecran').isVisible()) {
        await plateste(b, 'Card');
        await expect(b.locator('.mese-ecran').or(b.locator('.pos-ecran .form-eroare')).first()).toBeVisible();
      }

      await bonuriEgaleCuComenzile(gazda, bonuri(folder));
      expect(bonuri(folder)).toHaveLength(peA === 'încasează' ? 1 : 0);
      await expect(b.locator('.mese-ecran .form-eroare')).toHaveText(mesaj);
      // The message stays only until another screen opens.
      await deschideMasa(b, 'Masa 1');
      await b.getByRole('button', { name: '← Mese' }).click();
      await expect(b.locator('.mese-ecran')).toBeVisible();
      await expect(b.locator('.form-eroare')).toHaveCount(0);
    });
  }
});

test('a line write that fails in a burst stops "Numerar" with its error; the charge then is the bill shown', async ({
  page,
  gazda,
  folder,
}) => {
  await seteaza(gazda, 'folder_bon_fiscal', folder);
  await gazda.executa(
    "CREATE TRIGGER latte_oprit BEFORE INSERT ON comenzi_linii WHEN NEW.nume_produs = 'Latte' BEGIN SELECT RAISE(ABORT, 'linie oprita'); END",
  );
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 5');
  await adauga(page, 'Cafea', 'Espresso');
  await page.getByRole('button', { name: 'Încasează' }).click();

  // A burst whose writes are held, with a unit that will fail in its middle.
  const scriere = await tineComanda(page, 'plugin:sql|execute', 'comenzi_linii');
  await produs(page, 'Espresso').click();
  await produs(page, 'Latte').click();
  await produs(page, 'Espresso').click();
  await expect(linie(page, 'Latte')).toHaveCount(1);
  await expect(linie(page, 'Espresso').locator('.linie-cant')).toHaveText('3×');
  const totalLaAtingere = await page.locator('.nota-total span').last().innerText();
  await page.getByRole('button', { name: 'Numerar' }).click();
  scriere.elibereaza();

  const inchisa = page.locator('.mese-ecran');
  const oprita = page.locator('.pos-ecran .form-eroare', { hasText: 'linie oprita' });
  await expect(inchisa.or(oprita).first()).toBeVisible();
  if (await inchisa.isVisible()) {
    // Charged: then it must be what the screen showed.
    const [{ total_bani }] = await comenzi(gazda);
    expect(formatLei(total_bani)).toBe(totalLaAtingere);
  } else {
    // Stopped: nothing charged, no receipt, and the bill drawn again from the stored lines.
    await stocata(page);
    await expect(linie(page, 'Latte')).toHaveCount(0);
    await expect(linie(page, 'Espresso').locator('.linie-cant')).toHaveText('3×');
    expect(await comenzi(gazda)).toMatchObject([{ status: 'deschisa', mod_plata: null }]);
    expect(bonuri(folder)).toEqual([]);
    // Tapped again, it charges the bill as now shown.
    const totalAratat = await page.locator('.nota-total span').last().innerText();
    await plateste(page, 'Numerar');
    await expect(inchisa).toBeVisible();
    const [{ total_bani }] = await comenzi(gazda);
    expect(formatLei(total_bani)).toBe(totalAratat);
  }
  await bonuriEgaleCuComenzile(gazda, bonuri(folder));
});

test('an order moved from another page is charged with the table it is on', async ({ page: a, context, gazda, folder }) => {
  await seteaza(gazda, 'folder_bon_fiscal', folder);
  const b = await douaPaginiCuEspresso(a, context, gazda, 'Masa 1');
  await b.getByRole('button', { name: 'Mută masa' }).click();
  await b.locator('.mutare-lista button', { hasText: /^Bar 2$/ }).click();
  await expect(b.locator('.mese-ecran')).toBeVisible();

  await plateste(a, 'Card');
  await expect(a.locator('.mese-ecran')).toBeVisible();
  const [bon] = bonuri(folder);
  expect(readFileSync(join(folder, bon.fisier), 'utf8')).toContain('\nmasa=Bar 2\nmod_plata=card\n');
  await bonuriEgaleCuComenzile(gazda, bonuri(folder));
});
