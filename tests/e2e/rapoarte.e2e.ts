// The sales reports screen against the real host: today's charges, chosen days, a cleared field,
// a failing query, a load that runs and loads that overlap. A screenshot of a report with sales
// is kept in build/screenshots/.
import { join } from 'node:path';
import type { Page, Request } from '@playwright/test';
import { test, expect, deschidePagina, scrieNote, type GazdaTest, type NotaTest } from './fixtures';
import { adauga, comanda, deschideMasa } from './pos';

const DOSAR = join(__dirname, '..', '..', 'build', 'screenshots');
// Each test takes the map, then the reports screen, through several loads against the real host.
test.slow();

const ETICHETE = ['Vânzări totale', 'Note încasate', 'Numerar', 'Card'];
const NIMIC = 'Nicio vânzare în intervalul ales.';

// Today in this machine's local time, as the page's date fields give it.
function azi(): string {
  const d = new Date();
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
}

async function deschideRapoarte(page: Page, gazda: GazdaTest, inainte?: () => Promise<void>) {
  await deschidePagina(page, gazda);
  await expect(page.locator('.masa')).toHaveCount(14);
  await inainte?.();
  await page.getByRole('button', { name: 'Rapoarte' }).click();
  await expect(page.locator('.admin-ecran .bara-titlu h1')).toHaveText('Rapoarte');
}

const campDela = (page: Page) => page.getByLabel('De la');
const campPanaLa = (page: Page) => page.getByLabel('Până la');

// The four card values, and each product row as "name | pieces | amount".
async function arataRaport(page: Page, carduri: string[], produse: string[]) {
  await expect(page.locator('.card-valoare')).toHaveText(carduri);
  if (produse.length === 0) {
    await expect(page.locator('.admin-lista')).toHaveText(NIMIC);
    return;
  }
  await expect(page.locator('.admin-lista .admin-rand')).toHaveText(
    produse.map((p) => new RegExp(`^${p.split(' | ').map((s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')).join('\\s*')}$`)),
  );
}

// Around midnight between the 22nd and the 24th of May 2024.
const TREI_ZILE: NotaTest[] = [
  ['inchisa', '2024-05-22 23:59:59', 'numerar', [['Espresso', 900, 1]]],
  ['inchisa', '2024-05-23 00:00:00', 'card', [['Papanasi', 2400, 2]]],
  ['inchisa', '2024-05-23 13:10:00', 'numerar', [['Latte', 1400, 3], ['Papanasi', 2600, 1]]],
  ['inchisa', '2024-05-24 00:00:00', 'card', [['Cola 0.33l', 1000, 5]]],
];
const ZIUA_23 = {
  carduri: ['116,00 lei', '2', '68,00 lei', '48,00 lei'],
  produse: ['Papanasi | 3 buc | 74,00 lei', 'Latte | 3 buc | 42,00 lei'],
};
const ZIUA_24 = { carduri: ['50,00 lei', '1', '0,00 lei', '50,00 lei'], produse: ['Cola 0.33l | 5 buc | 50,00 lei'] };

async function alegeZilele(page: Page, dela: string, panaLa: string) {
  await campDela(page).fill(dela);
  await campPanaLa(page).fill(panaLa);
}

const esteRaport = (r: Request) => {
  if (!r.url().endsWith('/invoke')) return false;
  const { cmd, args } = comanda(r);
  return cmd === 'plugin:sql|select' && /\bcomenzi\b/.test(String(args.query)) && /date\(/.test(String(args.query));
};

test('today after a cash and a card charge: the four totals and the products, largest amount first', async ({ page, gazda }) => {
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 3');
  await adauga(page, 'Deserturi', 'Papanasi', 2);
  await adauga(page, 'Cafea', 'Espresso');
  await page.getByRole('button', { name: 'Încasează' }).click();
  await page.getByRole('button', { name: 'Numerar' }).click();
  await deschideMasa(page, 'Masa 5');
  await adauga(page, 'Pizza', 'Pizza Quattro Formaggi');
  await adauga(page, 'Cafea', 'Espresso', 2);
  await adauga(page, 'Bauturi', 'Vin pahar 150ml');
  await page.getByRole('button', { name: 'Încasează' }).click();
  await page.getByRole('button', { name: 'Card' }).click();
  await expect(page.locator('.mese-ecran')).toBeVisible();
  await expect(page.locator('.masa-ocupata')).toHaveCount(0);

  await page.getByRole('button', { name: 'Rapoarte' }).click();
  await expect(campDela(page)).toHaveValue(azi());
  await expect(campPanaLa(page)).toHaveValue(azi());
  await expect(page.locator('.card-eticheta')).toHaveText(ETICHETE);
  await arataRaport(
    page,
    ['133,00 lei', '2', '57,00 lei', '76,00 lei'],
    ['Papanasi | 2 buc | 48,00 lei', 'Pizza Quattro Formaggi | 1 buc | 42,00 lei', 'Espresso | 3 buc | 27,00 lei', 'Vin pahar 150ml | 1 buc | 16,00 lei'],
  );
  await expect(page.locator('.admin-continut .form-eroare')).toHaveCount(0);
  await expect(page.locator('.rapoarte-subtitlu')).toHaveText('Vânzări pe produs');
  await page.screenshot({ path: join(DOSAR, 'reports-1280x800.png') });

  // Back to the map; the next visit opens on today again.
  await page.getByRole('button', { name: '← Mese' }).click();
  await expect(page.locator('.mese-ecran')).toBeVisible();
});

test('a day without sales: zeros, a plain 0 bills, and the empty-list note', async ({ page, gazda }) => {
  await deschideRapoarte(page, gazda);
  await expect(page.locator('.card-eticheta')).toHaveText(ETICHETE);
  await arataRaport(page, ['0,00 lei', '0', '0,00 lei', '0,00 lei'], []);
  await expect(page.locator('.form-eroare')).toHaveCount(0);
});

test('equal dates cover that one day, midnight included; a start after the end finds nothing', async ({ page, gazda }) => {
  await scrieNote(gazda, TREI_ZILE);
  await deschideRapoarte(page, gazda);
  for (const [dela, panaLa, carduri, produse] of [
    ['2024-05-23', '2024-05-23', ZIUA_23.carduri, ZIUA_23.produse],
    ['2024-05-22', '2024-05-22', ['9,00 lei', '1', '9,00 lei', '0,00 lei'], ['Espresso | 1 buc | 9,00 lei']],
    ['2024-05-24', '2024-05-24', ZIUA_24.carduri, ZIUA_24.produse],
    ['2024-05-22', '2024-05-24', ['175,00 lei', '4', '77,00 lei', '98,00 lei'], ['Papanasi | 3 buc | 74,00 lei', 'Cola 0.33l | 5 buc | 50,00 lei', 'Latte | 3 buc | 42,00 lei', 'Espresso | 1 buc | 9,00 lei']],
    ['2024-05-24', '2024-05-22', ['0,00 lei', '0', '0,00 lei', '0,00 lei'], []],
  ] as const) {
    await alegeZilele(page, dela, panaLa);
    await arataRaport(page, [...carduri], [...produse]);
  }
});

test('a cleared date runs no query and keeps the last report', async ({ page, gazda }) => {
  await scrieNote(gazda, TREI_ZILE);
  await deschideRapoarte(page, gazda);
  await alegeZilele(page, '2024-05-23', '2024-05-23');
  await arataRaport(page, ZIUA_23.carduri, ZIUA_23.produse);

  const trimise: unknown[] = [];
  page.on('request', (r) => esteRaport(r) && trimise.push(comanda(r).args.values));
  await campDela(page).fill('');
  await campPanaLa(page).fill('2024-05-24');
  await campPanaLa(page).fill('');
  await campPanaLa(page).fill('2024-05-24');
  await arataRaport(page, ZIUA_23.carduri, ZIUA_23.produse);
  // The first query sent after the clearing is the one of the field filled again.
  await campDela(page).fill('2024-05-24');
  await arataRaport(page, ZIUA_24.carduri, ZIUA_24.produse);
  expect(trimise).toEqual([
    ['2024-05-24', '2024-05-24'],
    ['2024-05-24', '2024-05-24'],
  ]);
});

// Nothing of the range before stays under the new dates: no card, no product, no empty-list note.
async function faraRaport(page: Page) {
  await expect(page.locator('.rapoarte-carduri')).toHaveCount(0);
  await expect(page.locator('.admin-rand')).toHaveCount(0);
  await expect(page.getByText(NIMIC)).toHaveCount(0);
}

const esecRaport = (page: Page) => page.locator('.admin-continut > .citire-esuata');

test('a reload for a new range that fails: its text and "Reîncearcă" in place of the report before, which loads it', async ({
  page,
  gazda,
}) => {
  await scrieNote(gazda, TREI_ZILE);
  await deschideRapoarte(page, gazda);
  await alegeZilele(page, '2024-05-23', '2024-05-23');
  await arataRaport(page, ZIUA_23.carduri, ZIUA_23.produse);

  // The lines' table out of the way: the products fail, the summary of the new range succeeds
  // and is not shown.
  await gazda.executa('ALTER TABLE comenzi_linii RENAME TO linii_ascunse');
  await campPanaLa(page).fill('2024-05-24');
  await expect(esecRaport(page).locator('.form-eroare')).toHaveText(
    'error returned from database: (code: 1) no such table: comenzi_linii',
  );
  await faraRaport(page);

  await gazda.executa('ALTER TABLE linii_ascunse RENAME TO comenzi_linii');
  await esecRaport(page).getByRole('button', { name: 'Reîncearcă' }).click();
  await arataRaport(
    page,
    ['166,00 lei', '3', '68,00 lei', '98,00 lei'],
    ['Papanasi | 3 buc | 74,00 lei', 'Cola 0.33l | 5 buc | 50,00 lei', 'Latte | 3 buc | 42,00 lei'],
  );
  await expect(page.locator('.form-eroare')).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'Reîncearcă' })).toHaveCount(0);

  // A change of date after a failure loads too, and the failure goes.
  await gazda.executa('ALTER TABLE comenzi_linii RENAME TO linii_ascunse');
  await campDela(page).fill('2024-05-24');
  await expect(esecRaport(page)).toBeVisible();
  await gazda.executa('ALTER TABLE linii_ascunse RENAME TO comenzi_linii');
  await campPanaLa(page).fill('2024-05-25');
  await arataRaport(page, ZIUA_24.carduri, ZIUA_24.produse);
  await expect(page.locator('.form-eroare')).toHaveCount(0);
});

test('a first load that fails says why in place of the report, never "Nicio vânzare în intervalul ales."', async ({ page, gazda }) => {
  await deschideRapoarte(page, gazda, () => gazda.executa('ALTER TABLE comenzi_linii RENAME TO linii_ascunse'));
  await expect(esecRaport(page).locator('.form-eroare')).toHaveText(
    'error returned from database: (code: 1) no such table: comenzi_linii',
  );
  await faraRaport(page);
  await gazda.executa('ALTER TABLE linii_ascunse RENAME TO comenzi_linii');
  await esecRaport(page).getByRole('button', { name: 'Reîncearcă' }).click();
  await arataRaport(page, ['0,00 lei', '0', '0,00 lei', '0,00 lei'], []);
  await expect(page.locator('.form-eroare')).toHaveCount(0);
});

test('a failed load of a locked database is worded for the staff, with what to do', async ({ page, gazda }) => {
  await deschideRapoarte(page, gazda);
  await arataRaport(page, ['0,00 lei', '0', '0,00 lei', '0,00 lei'], []);
  await page.route('**/invoke', (route) =>
    esteRaport(route.request())
      ? route.fulfill({ json: { err: 'error returned from database: (code: 5) database is locked' } })
      : route.continue(),
  );
  await alegeZilele(page, '2024-05-23', '2024-05-23');
  await expect(esecRaport(page).locator('.form-eroare')).toHaveText(
    'Baza de date e ocupată de alt ecran. Încearcă din nou. (detalii: error returned from database: (code: 5) database is locked)',
  );
  await faraRaport(page);
});

test('while the load of a new range runs: "Se încarcă…" in place of the report of the range before', async ({ page, gazda }) => {
  await scrieNote(gazda, TREI_ZILE);
  await deschideRapoarte(page, gazda);
  await alegeZilele(page, '2024-05-23', '2024-05-23');
  await arataRaport(page, ZIUA_23.carduri, ZIUA_23.produse);

  let elibereaza!: () => void;
  const poarta = new Promise<void>((r) => (elibereaza = r));
  let tinute = 0;
  const ziua24 = JSON.stringify(['2024-05-24', '2024-05-24']);
  await page.route('**/invoke', async (route) => {
    if (esteRaport(route.request()) && JSON.stringify(comanda(route.request()).args.values) === ziua24) {
      tinute++;
      await poarta;
    }
    await route.continue();
  });
  await alegeZilele(page, '2024-05-24', '2024-05-24');
  await expect.poll(() => tinute).toBe(2);
  await expect(page.locator('.admin-continut > .setari-explicatie')).toHaveText('Se încarcă…');
  await faraRaport(page);
  elibereaza();
  await arataRaport(page, ZIUA_24.carduri, ZIUA_24.produse);
  await expect(page.getByText('Se încarcă…')).toHaveCount(0);
});

// Counts, in the page, the host answers its scripts have read, with the request each answers.
function numaraRaspunsurile() {
  const w = window as unknown as { __raspunsuriCitite: string[] };
  w.__raspunsuriCitite = [];
  const fetchReal = window.fetch.bind(window);
  window.fetch = async (intrare: RequestInfo | URL, optiuni?: RequestInit) => {
    const raspuns = await fetchReal(intrare, optiuni);
    const json = raspuns.json.bind(raspuns);
    raspuns.json = async () => {
      const corp = await json();
      w.__raspunsuriCitite.push(String(optiuni?.body));
      return corp;
    };
    return raspuns;
  };
}

test('loads that overlap: the one started last is shown, whatever answers last', async ({ page, gazda }) => {
  await scrieNote(gazda, TREI_ZILE);
  // Today has a sale of its own, which the held first load would show.
  await gazda.executa(
    "INSERT INTO comenzi (masa_id, status, inchisa_la, mod_plata, total_bani) VALUES (2, 'inchisa', datetime('now', 'localtime'), 'card', 99900)",
  );
  await page.addInitScript(numaraRaspunsurile);
  const astazi = JSON.stringify([azi(), azi()]);
  let elibereaza!: () => void;
  const poarta = new Promise<void>((r) => (elibereaza = r));
  let tinute = 0;
  // Only the screen's calls go through the test, not the map's.
  const tine = () =>
    page.route('**/invoke', async (route) => {
      if (esteRaport(route.request()) && JSON.stringify(comanda(route.request()).args.values) === astazi) {
        tinute++;
        await poarta;
      }
      await route.continue();
    });
  await deschideRapoarte(page, gazda, tine);
  await expect.poll(() => tinute).toBe(2);
  // While the first load runs: no cards, and no empty-list note: nothing is known yet.
  await expect(page.locator('.admin-continut > .setari-explicatie')).toHaveText('Se încarcă…');
  await faraRaport(page);

  await alegeZilele(page, '2024-05-23', '2024-05-23');
  await arataRaport(page, ZIUA_23.carduri, ZIUA_23.produse);
  elibereaza();
  // Both late answers have reached the page's scripts, which have let them go.
  await page.waitForFunction(
    (valori) => (window as unknown as { __raspunsuriCitite: string[] }).__raspunsuriCitite.filter((c) => c.includes(valori)).length === 2,
    `"values":${astazi}`,
  );
  await arataRaport(page, ZIUA_23.carduri, ZIUA_23.produse);
});

test('totals that cannot be read show as unknown, never as 0,00 lei, and the report says so', async ({ page, gazda }) => {
  await scrieNote(gazda, [
    ['inchisa', '2024-05-23 10:00:00', 'numerar', [['Espresso', 900, 1]]],
    ['inchisa', '2024-05-23 11:00:00', 'card', [['Papanasi', 500, 1]]],
  ]);
  // Written around the screens: infinities, which the host answers as null.
  await gazda.executa("UPDATE comenzi SET total_bani = 9e999 WHERE mod_plata = 'numerar'");
  await gazda.executa("UPDATE comenzi_linii SET pret_unitar_bani = 9e999 WHERE nume_produs = 'Espresso'");
  await deschideRapoarte(page, gazda);
  await alegeZilele(page, '2024-05-23', '2024-05-23');
  await arataRaport(page, ['? lei', '2', '? lei', '5,00 lei'], ['Espresso | 1 buc | ? lei', 'Papanasi | 1 buc | 5,00 lei']);
  await expect(page.locator('.admin-continut .form-eroare')).toHaveText(
    'Unele sume nu pot fi citite: o notă are o sumă stocată care nu e un număr.',
  );
  // A range without them reads whole, and the note goes.
  await alegeZilele(page, '2024-05-24', '2024-05-24');
  await arataRaport(page, ['0,00 lei', '0', '0,00 lei', '0,00 lei'], []);
  await expect(page.locator('.admin-continut .form-eroare')).toHaveCount(0);
});
