// The administration screen's frame and tabs, and a screenshot of each tab at the window's
// default size in build/screenshots/ for a look.
import { join } from 'node:path';
import { test, expect } from './fixtures';
import { alegeTab, camp, deschideAdministrare, rand } from './admin';
import { comanda, seteaza } from './pos';

const DOSAR = join(__dirname, '..', '..', 'build', 'screenshots');

test('the screen opens on "Produse" each time; a tab change drops the open form', async ({ page, gazda }) => {
  await deschideAdministrare(page, gazda);
  const bara = page.locator('.admin-ecran > header.bara-titlu');
  await expect(bara.locator('> *')).toHaveText(['← Mese', 'Administrare', 'ProduseCategoriiMeseSetări']);
  const taburi = page.locator('.admin-taburi button');
  await expect(taburi).toHaveText(['Produse', 'Categorii', 'Mese', 'Setări']);
  await expect(taburi.nth(0)).toHaveAttribute('class', 'tab-activ');
  for (const i of [1, 2, 3]) await expect(taburi.nth(i)).not.toHaveAttribute('class', /./);
  await expect(page.locator('.admin-continut > .admin-tab')).toHaveCount(1);
  await expect(page.locator('.admin-rand')).toHaveCount(22);

  await page.getByRole('button', { name: '+ Adaugă produs' }).click();
  await camp(page, 'Denumire').fill('Limonadă');
  const citiri: string[] = [];
  page.on('request', (r) => {
    if (r.url().endsWith('/invoke')) citiri.push(comanda(r).cmd);
  });
  // The chosen tab again: nothing changes, nothing is read.
  await taburi.nth(0).click();
  await expect(camp(page, 'Denumire')).toHaveValue('Limonadă');
  await alegeTab(page, 'Categorii');
  expect(citiri).toEqual(['plugin:sql|select']);
  await alegeTab(page, 'Produse');
  await expect(page.locator('.admin-form')).toHaveCount(0);
  expect(await gazda.sql('SELECT COUNT(*) AS n FROM produse')).toEqual([{ n: 22 }]);

  await alegeTab(page, 'Mese');
  await page.getByRole('button', { name: '← Mese' }).click();
  await expect(page.locator('.mese-ecran')).toBeVisible();
  await page.getByRole('button', { name: '⚙ Administrare' }).click();
  await expect(page.locator('.admin-taburi .tab-activ')).toHaveText('Produse');
  await expect(page.locator('.admin-rand')).toHaveCount(22);
});

test('the four tabs at 1280x800, kept as screenshots', async ({ page, gazda }) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  await gazda.executa("UPDATE categorii SET activ = 0 WHERE nume = 'Grill'");
  await gazda.executa("UPDATE produse SET activ = 0 WHERE nume = 'Penne Arrabbiata'");
  await gazda.executa("INSERT INTO comenzi (masa_id) SELECT id FROM mese WHERE nume = 'Masa 2'");
  await seteaza(gazda, 'imprimanta_bucatarie_adresa', '192.168.1.50:9100');
  await deschideAdministrare(page, gazda);
  const latime = () => page.evaluate(() => document.documentElement.scrollWidth);

  await rand(page, 'Pizza Diavola').getByRole('button', { name: 'Editează' }).click();
  expect(await latime()).toBe(1280);
  await page.screenshot({ path: join(DOSAR, 'admin-produse-1280x800.png') });

  await alegeTab(page, 'Categorii');
  await page.getByRole('button', { name: '+ Adaugă categorie' }).click();
  await page.screenshot({ path: join(DOSAR, 'admin-categorii-1280x800.png') });

  await alegeTab(page, 'Mese');
  await rand(page, 'Masa 2').getByRole('button', { name: 'Dezactivează' }).click();
  await expect(page.locator('.form-eroare')).toBeVisible();
  await page.screenshot({ path: join(DOSAR, 'admin-mese-1280x800.png') });

  await alegeTab(page, 'Setări');
  await expect(page.locator('.admin-form input').first()).toHaveValue('192.168.1.50:9100');
  await page.getByRole('button', { name: 'Salvează toate setările' }).click();
  await expect(page.locator('.form-eroare')).toHaveText('Setările au fost salvate.');
  expect(await latime()).toBe(1280);
  await page.screenshot({ path: join(DOSAR, 'admin-setari-1280x800.png') });
});
