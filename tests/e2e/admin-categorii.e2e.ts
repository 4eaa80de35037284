import { test, expect } from './fixtures';
import { alegeTab, camp, deschideAdministrare, mesaj, numeRanduri, rand, salveaza } from './admin';
import { deschideMasa } from './pos';

test('a new category: the name is required, then stored trimmed with its colour and position', async ({ page, gazda }) => {
  await deschideAdministrare(page, gazda);
  await alegeTab(page, 'Categorii');
  await expect(rand(page, 'Pizza').locator('span')).toHaveText(['', 'Pizza', 'poziția 1']);
  await expect(rand(page, 'Pizza').locator('.pastila-culoare')).toHaveCSS('background-color', 'rgb(192, 86, 33)');

  await page.getByRole('button', { name: '+ Adaugă categorie' }).click();
  await expect(page.locator('.admin-form h3')).toHaveText('Categorie nouă');
  await expect(camp(page, 'Denumire')).toBeFocused();
  await expect(camp(page, 'Culoare')).toHaveAttribute('type', 'color');
  await camp(page, 'Denumire').fill('   ');
  await page.locator('.btn-salveaza').click();
  await expect(mesaj(page)).toHaveText('Numele categoriei e obligatoriu.');

  // The colour left at its default is stored as the form holds it.
  await camp(page, 'Denumire').fill(' Ciorbe ');
  await camp(page, 'Poziție').fill(' 3.9');
  await salveaza(page);
  await page.getByRole('button', { name: '+ Adaugă categorie' }).click();
  await camp(page, 'Denumire').fill('Vinuri');
  await camp(page, 'Culoare').fill('#aa3366');
  await camp(page, 'Poziție').fill('-1');
  await salveaza(page);
  expect(await gazda.sql('SELECT nume, culoare, pozitie, activ FROM categorii WHERE id > 7 ORDER BY id')).toEqual([
    { nume: 'Ciorbe', culoare: '#2B6CB0', pozitie: 3, activ: 1 },
    { nume: 'Vinuri', culoare: '#aa3366', pozitie: -1, activ: 1 },
  ]);
  await expect(rand(page, 'Vinuri').locator('.rand-detaliu')).toHaveText('poziția -1');
  expect((await numeRanduri(page))[0]).toBe('Vinuri');
});

test('an edited category is saved with its changes', async ({ page, gazda }) => {
  await deschideAdministrare(page, gazda);
  await alegeTab(page, 'Categorii');
  await rand(page, 'Salate').getByRole('button', { name: 'Editează' }).click();
  await expect(page.locator('.admin-form h3')).toHaveText('Editează categorie');
  await expect(camp(page, 'Denumire')).toHaveValue('Salate');
  await expect(camp(page, 'Culoare')).toHaveValue('#276749');
  await expect(camp(page, 'Poziție')).toHaveValue('4');
  await camp(page, 'Denumire').fill('Salate de sezon');
  await camp(page, 'Poziție').fill('8');
  await salveaza(page);
  expect(await gazda.sql('SELECT nume, culoare, pozitie, activ FROM categorii WHERE id = 4')).toEqual([
    { nume: 'Salate de sezon', culoare: '#276749', pozitie: 8, activ: 1 },
  ]);
  expect((await numeRanduri(page)).at(-1)).toBe('Salate de sezon');
});

test('a deactivated category leaves the order screen; its products keep their flag', async ({ page, gazda }) => {
  await deschideAdministrare(page, gazda);
  await alegeTab(page, 'Categorii');
  await rand(page, 'Paste').getByRole('button', { name: 'Dezactivează' }).click();
  await expect(rand(page, 'Paste')).toHaveClass('admin-rand rand-inactiv');
  await expect(rand(page, 'Paste').locator('.btn-mic-secundar')).toHaveText('Activează');
  expect((await numeRanduri(page)).at(-1)).toBe('Paste');
  expect(await gazda.sql('SELECT DISTINCT activ FROM produse WHERE categorie_id = 2')).toEqual([{ activ: 1 }]);

  await page.getByRole('button', { name: '← Mese' }).click();
  await deschideMasa(page, 'Masa 2');
  await expect(page.locator('.categorie')).toHaveText(['Pizza', 'Grill', 'Salate', 'Deserturi', 'Cafea', 'Bauturi']);
});

test('a save that fails leaves the form open with what was typed and shows its error', async ({ page, gazda }) => {
  await deschideAdministrare(page, gazda);
  await alegeTab(page, 'Categorii');
  await rand(page, 'Cafea').getByRole('button', { name: 'Editează' }).click();
  await camp(page, 'Denumire').fill('Cafea de specialitate');
  await page.route('**/invoke', (route) =>
    String(route.request().postData()).includes('UPDATE categorii')
      ? route.fulfill({ json: { err: 'error returned from database: (code: 5) database is locked' } })
      : route.continue(),
  );
  // Tapped again once the first has failed: each tap tries once.
  for (let i = 0; i < 2; i++) {
    const raspuns = page.waitForResponse((r) => String(r.request().postData()).includes('UPDATE categorii'));
    await page.locator('.btn-salveaza').click();
    await raspuns;
  }
  await expect(camp(page, 'Denumire')).toHaveValue('Cafea de specialitate');
  await expect(page.locator('.admin-form h3')).toHaveText('Editează categorie');
  await expect(mesaj(page)).toHaveText(
    'Baza de date e ocupată de alt ecran. Încearcă din nou. (detalii: error returned from database: (code: 5) database is locked)',
  );
  await page.unroute('**/invoke');
  await salveaza(page);
  await expect(rand(page, 'Cafea de specialitate')).toHaveCount(1);
  await expect(mesaj(page)).toHaveCount(0);
});

test('a stored position that is not a number shows "?"; its field is empty, and a save stores only a typed one', async ({
  page,
  gazda,
}) => {
  await gazda.executa("UPDATE categorii SET pozitie = 9e999 WHERE nume = 'Cafea'");
  await deschideAdministrare(page, gazda);
  await alegeTab(page, 'Categorii');
  await expect(rand(page, 'Cafea').locator('.rand-detaliu')).toHaveText('poziția ?');
  await rand(page, 'Cafea').getByRole('button', { name: 'Editează' }).click();
  await expect(camp(page, 'Poziție')).toHaveValue('');
  await camp(page, 'Denumire').fill('Cafele');
  await page.locator('.btn-salveaza').click();
  await expect(mesaj(page)).toHaveText('Poziție invalidă. Exemplu: 3');
  expect(await gazda.sql("SELECT nume FROM categorii WHERE nume LIKE 'Cafe%'")).toEqual([{ nume: 'Cafea' }]);
  await camp(page, 'Poziție').fill('8');
  await salveaza(page);
  expect(await gazda.sql("SELECT nume, pozitie FROM categorii WHERE nume LIKE 'Cafe%'")).toEqual([{ nume: 'Cafele', pozitie: 8 }]);
});
