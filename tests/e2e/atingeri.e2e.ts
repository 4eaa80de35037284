import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Locator, Page } from '@playwright/test';
import { expect, deschidePagina } from './fixtures';
import { adauga, comenzi, deschideMasa, linie, liniiDb, produs, seteaza, stocata, testCuFolder as test, fisiereBon } from './pos';

// Taps that land in one task, as a fast finger's do: none of them sees the screen drawn again.
const atinge = (buton: Locator, ori: number) =>
  buton.evaluate((b: HTMLButtonElement, n) => {
    for (let i = 0; i < n; i++) b.click();
  }, ori);

// The bill as the screen shows it: name and quantity of each line.
const notaAratata = (page: Page) =>
  page.locator('.nota-linie').evaluateAll((randuri) =>
    randuri.map((r) => ({
      nume_produs: r.querySelector('.linie-nume')!.textContent!,
      cantitate: parseInt(r.querySelector('.linie-cant')!.textContent!),
    })),
  );

test('double and triple taps on "−" and on a new product: every line stays at 1 or more, and the charge holds the bill shown', async ({
  page,
  gazda,
  folder,
}) => {
  await seteaza(gazda, 'folder_bon_fiscal', folder);
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 2');
  await adauga(page, 'Pizza', 'Pizza Diavola', 2);
  await adauga(page, 'Pizza', 'Pizza Margherita', 2);
  await adauga(page, 'Cafea', 'Espresso', 3);

  // Two taps on a line of 2 take it off; a third finds nothing left to take.
  await atinge(linie(page, 'Pizza Margherita').locator('.btn-minus'), 2);
  await expect(linie(page, 'Pizza Margherita')).toHaveCount(0);
  await atinge(linie(page, 'Pizza Diavola').locator('.btn-minus'), 3);
  await expect(linie(page, 'Pizza Diavola')).toHaveCount(0);
  await atinge(linie(page, 'Espresso').locator('.btn-minus'), 2);
  await expect(linie(page, 'Espresso').locator('.linie-cant')).toHaveText('1×');

  // A product not on the bill yet, tapped twice and three times: one line each.
  await atinge(produs(page, 'Latte'), 2);
  await expect(linie(page, 'Latte').locator('.linie-cant')).toHaveText('2×');
  await atinge(produs(page, 'Cappuccino'), 3);
  await expect(linie(page, 'Cappuccino').locator('.linie-cant')).toHaveText('3×');

  const aratata = await notaAratata(page);
  expect(aratata).toEqual([
    { nume_produs: 'Espresso', cantitate: 1 },
    { nume_produs: 'Latte', cantitate: 2 },
    { nume_produs: 'Cappuccino', cantitate: 3 },
  ]);
  await expect(page.locator('.nota-total span').last()).toHaveText('76,00 lei');

  await page.getByRole('button', { name: 'Încasează' }).click();
  await page.getByRole('button', { name: 'Card' }).click();
  await expect(page.locator('.mese-ecran')).toBeVisible();
  const [{ id }] = await comenzi(gazda);
  expect(await comenzi(gazda)).toMatchObject([{ id, status: 'inchisa', mod_plata: 'card', total_bani: 7600 }]);
  expect((await liniiDb(gazda, id)).map(({ nume_produs, cantitate }) => ({ nume_produs, cantitate }))).toEqual(aratata);
  const fisiere = fisiereBon(folder);
  expect(fisiere).toHaveLength(1);
  const articole = readFileSync(join(folder, fisiere[0]), 'utf8')
    .split('\n')
    .filter((r) => r.startsWith('articol='))
    .map((r) => r.slice('articol='.length).split('|'))
    .map(([nume_produs, cantitate]) => ({ nume_produs, cantitate: Number(cantitate) }));
  expect(articole).toEqual(aratata);
  expect(readFileSync(join(folder, fisiere[0]), 'utf8')).toContain('\ntotal=7600\n');
});

test('taps on "−" and on products mixed in one burst are applied in tap order', async ({ page, gazda }) => {
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 5');
  await adauga(page, 'Cafea', 'Espresso');
  // "−" on the line of 1, then the product twice: the line goes, then comes back as one line of 2.
  await page.evaluate(() => {
    const minus = document.querySelector<HTMLButtonElement>('.nota-linie .btn-minus')!;
    const espresso = [...document.querySelectorAll<HTMLButtonElement>('.produs')].find(
      (b) => b.querySelector('.produs-nume')!.textContent === 'Espresso',
    )!;
    minus.click();
    espresso.click();
    espresso.click();
  });
  await expect(linie(page, 'Espresso').locator('.linie-cant')).toHaveText('2×');
  await stocata(page);
  const [{ id }] = await comenzi(gazda);
  expect(await liniiDb(gazda, id)).toEqual([{ nume_produs: 'Espresso', cantitate: 2, cantitate_trimisa: 0 }]);
});
