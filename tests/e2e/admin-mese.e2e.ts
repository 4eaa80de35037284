import { test, expect } from './fixtures';
import { alegeTab, camp, deschideAdministrare, mesaj, numeRanduri, rand, salveaza } from './admin';
import { comanda } from './pos';

const REFUZ_MASA_3 = '\u201eMasa 3" are o comandă deschisă — încaseaz-o înainte s-o dezactivezi.';

test('the checks of a table, and the message kept above the list after "Renunță"', async ({ page, gazda }) => {
  await deschideAdministrare(page, gazda);
  await alegeTab(page, 'Mese');
  await page.getByRole('button', { name: '+ Adaugă masă' }).click();
  await expect(page.locator('.admin-form h3')).toHaveText('Masă nouă');
  await expect(camp(page, 'Denumire')).toBeFocused();
  await expect(camp(page, 'Zonă')).toHaveValue('Salon');
  await expect(camp(page, 'Zonă')).toHaveAttribute('placeholder', 'Salon / Terasă / Bar');
  await page.locator('.btn-salveaza').click();
  await expect(page.locator('.admin-form .form-eroare')).toHaveText('Numele mesei e obligatoriu.');
  await camp(page, 'Denumire').fill('Masa 9');
  await camp(page, 'Zonă').fill(' \t');
  await page.locator('.btn-salveaza').click();
  await expect(mesaj(page)).toHaveText('Zona e obligatorie (ex. Salon, Terasă).');

  await page.getByRole('button', { name: 'Renunță' }).click();
  await expect(page.locator('.admin-form')).toHaveCount(0);
  await expect(page.locator('.admin-tab > .form-eroare + .admin-lista')).toHaveCount(1);
  await expect(mesaj(page)).toHaveText('Zona e obligatorie (ex. Salon, Terasă).');
  await page.getByRole('button', { name: '+ Adaugă masă' }).click();
  await expect(mesaj(page)).toHaveCount(0);
  expect(await gazda.sql('SELECT COUNT(*) AS n FROM mese')).toEqual([{ n: 14 }]);
});

test('a table is stored with its name and zone trimmed and its position parsed', async ({ page, gazda }) => {
  await deschideAdministrare(page, gazda);
  await alegeTab(page, 'Mese');
  await page.getByRole('button', { name: '+ Adaugă masă' }).click();
  await camp(page, 'Denumire').fill('  Grădină 1 ');
  await camp(page, 'Zonă').fill('\u00a0Grădină\n');
  await camp(page, 'Poziție').fill('-2');
  await salveaza(page);
  expect(await gazda.sql('SELECT nume, zona, pozitie, activ FROM mese WHERE id = 15')).toEqual([
    { nume: 'Grădină 1', zona: 'Grădină', pozitie: -2, activ: 1 },
  ]);
  expect((await numeRanduri(page))[0]).toBe('Grădină 1');

  await rand(page, 'Bar 2').getByRole('button', { name: 'Editează' }).click();
  await expect(page.locator('.admin-form h3')).toHaveText('Editează masă');
  await expect(camp(page, 'Zonă')).toHaveValue('Bar');
  await camp(page, 'Zonă').fill('Terasă');
  await camp(page, 'Poziție').fill('20x');
  await salveaza(page);
  expect(await gazda.sql("SELECT nume, zona, pozitie FROM mese WHERE nume = 'Bar 2'")).toEqual([
    { nume: 'Bar 2', zona: 'Terasă', pozitie: 20 },
  ]);
});

test('a table with an open order is refused and stays active; a free one is deactivated', async ({ page, gazda }) => {
  await gazda.executa("INSERT INTO comenzi (masa_id) SELECT id FROM mese WHERE nume = 'Masa 3'");
  await deschideAdministrare(page, gazda);
  await alegeTab(page, 'Mese');
  await expect(rand(page, 'Masa 3').locator('.rand-detaliu')).toHaveText(['Salon', 'comandă deschisă']);
  await expect(rand(page, 'Masa 4').locator('.rand-detaliu')).toHaveText(['Salon']);

  const citiri: string[] = [];
  page.on('request', (r) => {
    if (r.url().endsWith('/invoke') && String(comanda(r).args.query).includes('FROM mese m')) citiri.push(r.url());
  });
  await rand(page, 'Masa 3').getByRole('button', { name: 'Dezactivează' }).click();
  await expect(mesaj(page)).toHaveText(REFUZ_MASA_3);
  await expect(rand(page, 'Masa 3')).toHaveClass('admin-rand');
  expect(await gazda.sql("SELECT activ FROM mese WHERE nume = 'Masa 3'")).toEqual([{ activ: 1 }]);

  // A change that is done clears the message and reads the list again.
  await rand(page, 'Bar 1').getByRole('button', { name: 'Dezactivează' }).click();
  await expect(rand(page, 'Bar 1')).toHaveClass('admin-rand rand-inactiv');
  await expect(mesaj(page)).toHaveCount(0);
  expect(citiri).toHaveLength(1);
  expect((await numeRanduri(page)).at(-1)).toBe('Bar 1');
  await rand(page, 'Bar 1').getByRole('button', { name: 'Activează' }).click();
  await expect(rand(page, 'Bar 1')).toHaveClass('admin-rand');
  expect(await gazda.sql("SELECT activ FROM mese WHERE nume = 'Bar 1'")).toEqual([{ activ: 1 }]);
});
