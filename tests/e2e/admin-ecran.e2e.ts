// The administration screen's frame and tabs, and a screenshot of each tab at the window's
// default size in build/screenshots/ for a look.
import { join } from 'node:path';
import { test, expect } from './fixtures';
import { alegeTab, camp, deschideAdministrare, pretEspressoTinut, rand } from './admin';
import { comanda, deschideMasa, seteaza, tineComanda } from './pos';
import { blocheazaScrierea } from './gazda';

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

test('a position beyond the exact integers of a double is refused in the categories and tables too', async ({ page, gazda }) => {
  await deschideAdministrare(page, gazda);
  const inainte = await Promise.all(['categorii', 'mese'].map((t) => gazda.sql(`SELECT * FROM ${t} ORDER BY id`)));
  for (const [tab, adauga] of [
    ['Categorii', '+ Adaugă categorie'],
    ['Mese', '+ Adaugă masă'],
  ] as const) {
    await alegeTab(page, tab);
    await page.getByRole('button', { name: adauga }).click();
    await camp(page, 'Denumire').fill('Nou');
    for (const pozitie of ['99999999999999999999', '-9007199254740992']) {
      await camp(page, 'Poziție').fill(pozitie);
      await page.locator('.btn-salveaza').click();
      await expect(page.locator('.form-eroare'), `${tab} ${pozitie}`).toHaveText('Poziție invalidă. Exemplu: 3');
      await expect(camp(page, 'Poziție')).toHaveValue(pozitie);
    }
  }
  expect(await Promise.all(['categorii', 'mese'].map((t) => gazda.sql(`SELECT * FROM ${t} ORDER BY id`)))).toEqual(inainte);
});

test('a name of control or invisible format characters only is refused with the field\'s message, as one of blanks is; nothing is stored', async ({
  page,
  gazda,
}) => {
  await deschideAdministrare(page, gazda);
  const tabele = () => Promise.all(['produse', 'categorii', 'mese'].map((t) => gazda.sql(`SELECT * FROM ${t} ORDER BY id`)));
  const inainte = await tabele();
  for (const [tab, adauga, eticheta, text, refuz] of [
    ['Produse', '+ Adaugă produs', 'Denumire', '\u0007', 'Numele produsului e obligatoriu.'],
    ['Categorii', '+ Adaugă categorie', 'Denumire', ' \u0007\t\u001b', 'Numele categoriei e obligatoriu.'],
    ['Mese', '+ Adaugă masă', 'Denumire', '\u0007', 'Numele mesei e obligatoriu.'],
    ['Mese', '+ Adaugă masă', 'Zonă', '\u0085\u0007', 'Zona e obligatorie (ex. Salon, Terasă).'],
    ['Produse', '+ Adaugă produs', 'Denumire', '\u200b', 'Numele produsului e obligatoriu.'],
    ['Categorii', '+ Adaugă categorie', 'Denumire', '\u00ad\u2060', 'Numele categoriei e obligatoriu.'],
    ['Mese', '+ Adaugă masă', 'Denumire', ' \ufeff\u200e ', 'Numele mesei e obligatoriu.'],
    ['Mese', '+ Adaugă masă', 'Zonă', '\u200b\u2060', 'Zona e obligatorie (ex. Salon, Terasă).'],
  ] as const) {
    await alegeTab(page, tab);
    await page.getByRole('button', { name: adauga }).click();
    if (eticheta === 'Zonă') await camp(page, 'Denumire').fill('Masa 20');
    await camp(page, eticheta).fill(text);
    await page.locator('.btn-salveaza').click();
    await expect(page.locator('.form-eroare'), `${tab} ${eticheta}`).toHaveText(refuz);
  }
  expect(await tabele()).toEqual(inainte);
});

test('a failing activation shows its error under its own row, not in a form open on another; the next change clears it', async ({
  page,
  gazda,
}) => {
  await deschideAdministrare(page, gazda);
  for (const [tab, tabel, nume, altul] of [
    ['Produse', 'produse', 'Espresso', 'Latte'],
    ['Categorii', 'categorii', 'Cafea', 'Pizza'],
    ['Mese', 'mese', 'Masa 3', 'Masa 1'],
  ] as const) {
    await alegeTab(page, tab);
    await rand(page, altul).getByRole('button', { name: 'Editează' }).click();
    await gazda.executa(
      `CREATE TRIGGER activ_oprit BEFORE UPDATE OF activ ON ${tabel} BEGIN SELECT RAISE(ABORT, 'activare oprita'); END`,
    );
    await rand(page, nume).getByRole('button', { name: 'Dezactivează' }).click();
    const sub = rand(page, nume).locator('xpath=following-sibling::*[1]');
    await expect(sub, tab).toHaveText('error returned from database: (code: 1811) activare oprita');
    await expect(sub).toHaveClass('form-eroare');
    await expect(page.locator('.admin-form .form-eroare')).toHaveCount(0);
    await expect(rand(page, nume)).toHaveClass('admin-rand');
    await gazda.executa('DROP TRIGGER activ_oprit');
    await rand(page, nume).getByRole('button', { name: 'Dezactivează' }).click();
    await expect(rand(page, nume)).toHaveClass('admin-rand rand-inactiv');
    await expect(page.locator('.form-eroare'), tab).toHaveCount(0);
  }
});

test('"← Mese" with a write on its way shows the map at once; once the write lands, the map reads it', async ({ page, gazda }) => {
  await deschideAdministrare(page, gazda);
  await alegeTab(page, 'Mese');
  const scriere = await tineComanda(page, 'plugin:sql|execute', 'UPDATE mese SET activ');
  await rand(page, 'Masa 3').getByRole('button', { name: 'Dezactivează' }).click();
  await scriere.sosit;
  await page.locator('.btn-inapoi').click();
  const masa3 = page.locator('.masa-nume', { hasText: /^Masa 3$/ });
  await expect(masa3).toBeVisible();
  scriere.elibereaza();
  await expect(masa3).toHaveCount(0);
  await expect(page.locator('.mese-ecran .form-eroare')).toHaveCount(0);
});

test('"← Mese" during a price save under a lock: the map at once, then the failure on it, naming what was not saved', async ({
  page,
  gazda,
}) => {
  test.slow(); // two writes, each failing only once the host has waited for the lock
  await deschideAdministrare(page, gazda);
  // The save is held at the page until the lock is taken, so the map is seen before it fails.
  const scriere = await pretEspressoTinut(page, '9,50');
  await rand(page, 'Latte').getByRole('button', { name: 'Dezactivează' }).click();
  await page.locator('.btn-inapoi').click();
  await expect(page.locator('.mese-ecran')).toBeVisible();
  await expect(page.locator('.mese-ecran .form-eroare')).toHaveCount(0);

  const elibereazaLacatul = await blocheazaScrierea(gazda);
  try {
    scriere.elibereaza();
    const BLOCATA =
      'Baza de date e ocupată de alt ecran. Încearcă din nou. (detalii: error returned from database: (code: 5) database is locked)';
    await expect(page.locator('.mese-ecran .form-eroare')).toHaveText(
      `Nu s-a salvat: produsul Espresso — ${BLOCATA}; dezactivarea produsului Latte — ${BLOCATA}`,
    );
  } finally {
    await elibereazaLacatul();
  }
  expect(await gazda.sql("SELECT nume, pret_bani, activ FROM produse WHERE nume IN ('Espresso', 'Latte') ORDER BY id")).toEqual([
    { nume: 'Espresso', pret_bani: 900, activ: 1 },
    { nume: 'Latte', pret_bani: 1400, activ: 1 },
  ]);
  // The message stays on the map until another screen opens.
  await page.getByRole('button', { name: '⚙ Administrare' }).click();
  await page.locator('.btn-inapoi').click();
  await expect(page.locator('.mese-ecran .form-eroare')).toHaveCount(0);
});

test('a 90-character name without blanks wraps inside its row; amounts and buttons keep their place', async ({ page, gazda }) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  const lung = 'Pizza' + 'Quattrostagioni'.repeat(5) + 'X'.repeat(10);
  expect(lung).toHaveLength(90);
  await gazda.executa("UPDATE produse SET nume = $1 WHERE nume = 'Pizza Margherita'", [lung]);
  await gazda.executa("UPDATE categorii SET nume = $1 WHERE nume = 'Pizza'", ['Categorie' + 'Y'.repeat(81)]);
  await deschideAdministrare(page, gazda);
  const randLung = rand(page, lung);
  await expect(randLung).toBeVisible();
  await page.screenshot({ path: join(DOSAR, 'admin-nume-lung-1280x800.png') });

  expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBe(1280);
  const margine = (await randLung.boundingBox())!;
  for (const item of await randLung.locator('> *').all()) {
    const b = (await item.boundingBox())!;
    expect(b.x).toBeGreaterThanOrEqual(margine.x);
    expect(b.x + b.width).toBeLessThanOrEqual(margine.x + margine.width);
  }
  // The amount and the two buttons end where they end in a row with a short name.
  const capete = (r: typeof randLung) =>
    Promise.all(
      [r.locator('.rand-suma'), r.locator('.btn-mic').nth(0), r.locator('.btn-mic').nth(1)].map(async (l) => {
        const b = (await l.boundingBox())!;
        return b.x + b.width;
      }),
    );
  expect(await capete(randLung)).toEqual(await capete(rand(page, 'Espresso')));
});

test('at 1024x768 the VAT rate stays on one line beside a long name and a long category', async ({ page, gazda }) => {
  await page.setViewportSize({ width: 1024, height: 768 });
  const lung = 'Pizza Quattro Stagioni cu mozzarella di bufala, prosciutto crudo, ciuperci și anghinare';
  await gazda.executa("UPDATE produse SET nume = $1 WHERE nume = 'Pizza Margherita'", [lung]);
  await gazda.executa("UPDATE categorii SET nume = $1 WHERE nume = 'Pizza'", ['Pizza napoletană coaptă în cuptor cu lemne, după rețeta casei']);
  await deschideAdministrare(page, gazda);
  const inaltime = async (nume: string) =>
    (await rand(page, nume).locator('.rand-detaliu', { hasText: /^TVA / }).boundingBox())!.height;
  await expect(rand(page, lung)).toBeVisible();
  expect(await inaltime(lung)).toBe(await inaltime('Espresso'));
});
