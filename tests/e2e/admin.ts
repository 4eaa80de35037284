// Steps the administration tests share: opening the screen on its first tab, choosing a tab,
// finding a list row by name, and the form's fields by their labels.
import { expect, type Page } from '@playwright/test';
import { deschidePagina } from './fixtures';
import type { GazdaTest } from './gazda';
import { tineComanda } from './pos';

// Opens the screen from the map and waits until the products and their categories are shown.
export async function deschideAdministrare(page: Page, gazda: GazdaTest): Promise<void> {
  await deschidePagina(page, gazda);
  await page.getByRole('button', { name: '⚙ Administrare' }).click();
  await expect(page.locator('.admin-ecran h1')).toHaveText('Administrare');
  await expect(page.locator('.admin-rand').first()).toBeVisible();
  await expect(page.locator('.admin-rand .rand-detaliu').first()).not.toHaveText('?');
}

// Chooses a tab and waits for its first list row. The settings tab shows no sign of its read,
// whose answer replaces whatever the fields hold: wait for it to answer and be drawn, so that a
// test typing next is not undone by it.
export async function alegeTab(page: Page, eticheta: 'Produse' | 'Categorii' | 'Mese' | 'Setări'): Promise<void> {
  const citite =
    eticheta === 'Setări'
      ? page.waitForResponse((r) => r.url().endsWith('/invoke') && (r.request().postData() ?? '').includes('FROM setari'))
      : null;
  await page.locator('.admin-taburi button', { hasText: eticheta }).click();
  await expect(page.locator('.admin-taburi .tab-activ')).toHaveText(eticheta);
  await expect(page.locator(eticheta === 'Setări' ? '.admin-form' : '.admin-rand').first()).toBeVisible();
  if (citite) {
    await citite;
    await page.evaluate(() => new Promise((gata) => requestAnimationFrame(() => requestAnimationFrame(gata))));
  }
}

// The text as a pattern that matches it literally.
const literal = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

// The whole text, nothing around it.
export const exact = (text: string) => new RegExp(`^${literal(text)}$`);

// The list row (of the stock screen's lists too) whose name is `nume`.
export function rand(page: Page, nume: string) {
  return page.locator('.admin-rand', { has: page.locator('.rand-nume', { hasText: exact(nume) }) });
}

// The control of the field whose label text starts with `eticheta`.
export const camp = (page: Page, eticheta: string) =>
  page.locator('.admin-form label', { hasText: new RegExp('^' + literal(eticheta)) }).locator('input, select');

export const mesaj = (page: Page) => page.locator('.form-eroare');

// Taps "Salvează" and waits until the saved form has closed: the row is stored by then.
export async function salveaza(page: Page): Promise<void> {
  await page.locator('.btn-salveaza').click();
  await expect(page.locator('.admin-form')).toHaveCount(0);
}

// Saves Espresso at `pret`, the save held at the page until the test lets it go; returns once it
// has been sent.
export async function pretEspressoTinut(page: Page, pret: string) {
  const scriere = await tineComanda(page, 'plugin:sql|execute', 'UPDATE produse SET');
  await rand(page, 'Espresso').getByRole('button', { name: 'Editează' }).click();
  await camp(page, 'Preț (lei, cu TVA)').fill(pret);
  await page.locator('.btn-salveaza').click();
  await scriere.sosit;
  return scriere;
}

// The names of the list's rows, top to bottom.
export const numeRanduri = (page: Page) => page.locator('.admin-rand .rand-nume').allInnerTexts();
