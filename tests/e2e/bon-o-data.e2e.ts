// A fiscal receipt is printed once per sale, with a connector that takes every receipt file the
// moment it appears: a retry after a failed close or a kill, two or three screens on one order,
// a charge without a folder while another screen adds, and the folder changed meanwhile.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from '@playwright/test';
import { expect, deschidePagina, opresteGazda, pornesteGazda } from './fixtures';
import { adauga, comenzi, deschideMasa, linie, seteaza, stocata, testCuFolder as test, tineComanda, douaPaginiCuEspresso } from './pos';
import type { GazdaTest } from './gazda';
import { bonuriEgaleCuComenzile, conectorBonuri } from './bonuri';

async function plateste(page: Page, mod: 'Numerar' | 'Card') {
  await page.getByRole('button', { name: 'Încasează' }).click();
  await page.locator('.plata-optiuni button', { hasText: mod }).click();
}

// A real SQLite trigger makes every close of an order fail.
const opresteInchiderea = (gazda: GazdaTest) =>
  gazda.executa(
    "CREATE TRIGGER inchidere_oprita BEFORE UPDATE OF status ON comenzi WHEN NEW.status = 'inchisa' BEGIN SELECT RAISE(ABORT, 'inchidere oprita'); END",
  );
const permiteInchiderea = (gazda: GazdaTest) => gazda.executa('DROP TRIGGER inchidere_oprita');

// Masa 3 with two Papanasi charged by card, its receipt taken and its close refused.
async function bonTrimisInchidereRefuzata(page: Page, gazda: GazdaTest, folder: string) {
  await seteaza(gazda, 'folder_bon_fiscal', folder);
  await opresteInchiderea(gazda);
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 3');
  await adauga(page, 'Deserturi', 'Papanasi', 2);
  await plateste(page, 'Card');
  await expect(page.locator('.form-eroare')).toContainText('inchidere oprita');
}

test('a close that fails after the receipt was taken: the same screen charges again, one receipt', async ({ page, gazda, folder }) => {
  const conector = conectorBonuri(folder);
  await bonTrimisInchidereRefuzata(page, gazda, folder);
  await expect.poll(() => conector.luate.length).toBe(1);
  await permiteInchiderea(gazda);
  await page.locator('.plata-optiuni button', { hasText: 'Card' }).click();
  await expect(page.locator('.mese-ecran')).toBeVisible();
  conector.opreste();
  expect(conector.luate).toHaveLength(1);
  await bonuriEgaleCuComenzile(gazda, conector.luate);
});

test('a close that fails after the receipt was taken, the host killed and started again: one receipt', async ({
  page,
  dataDir,
  folder,
}) => {
  const conector = conectorBonuri(folder);
  let { gazda, proces } = await pornesteGazda(dataDir);
  try {
    await bonTrimisInchidereRefuzata(page, gazda, folder);
    const oprit = new Promise((r) => proces.once('exit', r));
    proces.kill('SIGKILL');
    await oprit;
    ({ gazda, proces } = await pornesteGazda(dataDir));
    await permiteInchiderea(gazda);
    await deschidePagina(page, gazda);
    await deschideMasa(page, 'Masa 3');
    await plateste(page, 'Card');
    await expect(page.locator('.mese-ecran')).toBeVisible();
    conector.opreste();
    expect(conector.luate).toHaveLength(1);
    await bonuriEgaleCuComenzile(gazda, conector.luate);
  } finally {
    await opresteGazda(proces);
  }
});

test('two screens finishing one recorded order at once: one receipt', async ({ page: a, context, gazda, folder }) => {
  const conector = conectorBonuri(folder);
  await bonTrimisInchidereRefuzata(a, gazda, folder);
  const b = await context.newPage();
  await deschidePagina(b, gazda);
  await deschideMasa(b, 'Masa 3');
  await permiteInchiderea(gazda);
  // A's receipt write waits until B has finished the order.
  const scriereA = await tineComanda(a, 'scrie_fisier');
  await a.locator('.plata-optiuni button', { hasText: 'Card' }).click();
  await scriereA.sosit;
  await plateste(b, 'Card');
  await expect(b.locator('.mese-ecran')).toBeVisible();
  scriereA.elibereaza();
  await expect(a.locator('.mese-ecran')).toBeVisible();
  conector.opreste();
  expect(conector.luate).toHaveLength(1);
  await bonuriEgaleCuComenzile(gazda, conector.luate);
});

test('three screens: a charge on lines since changed, and two others charging meanwhile, one receipt', async ({
  page: a,
  context,
  gazda,
  folder,
}) => {
  const conector = conectorBonuri(folder);
  await seteaza(gazda, 'folder_bon_fiscal', folder);
  await deschidePagina(a, gazda);
  await deschideMasa(a, 'Masa 4');
  await adauga(a, 'Cafea', 'Espresso');
  await adauga(a, 'Deserturi', 'Papanasi');
  // Another screen adds a third line that A does not show.
  const [{ id }] = await comenzi(gazda);
  await gazda.executa(
    "INSERT INTO comenzi_linii (comanda_id, produs_id, nume_produs, pret_unitar_bani, cota_tva) SELECT $1, id, nume, pret_bani, cota_tva FROM produse WHERE nume = 'Tiramisu'",
    [id],
  );
  // A's charge stops right after its record, until B has charged.
  const stareA = await tineComanda(a, 'plugin:sql|select', 'AS moment_bon');
  await plateste(a, 'Card');
  await stareA.sosit;

  const b = await context.newPage();
  await deschidePagina(b, gazda);
  await deschideMasa(b, 'Masa 4');
  // B's close waits until C has charged too.
  const inchidereB = await tineComanda(b, 'plugin:sql|execute', "SET status = 'inchisa'");
  await b.getByRole('button', { name: 'Încasează' }).click();
  await b.locator('.plata-optiuni button').first().click();
  await inchidereB.sosit;
  stareA.elibereaza();
  await expect(a.locator('.pos-ecran .form-eroare').or(a.locator('.mese-ecran')).first()).toBeVisible();

  const c = await context.newPage();
  await deschidePagina(c, gazda);
  await deschideMasa(c, 'Masa 4');
  await c.getByRole('button', { name: 'Încasează' }).click();
  await c.locator('.plata-optiuni button').first().click();
  await expect(c.locator('.mese-ecran')).toBeVisible();
  inchidereB.elibereaza();
  await expect(b.locator('.mese-ecran')).toBeVisible();

  conector.opreste();
  expect(conector.luate).toHaveLength(1);
  await bonuriEgaleCuComenzile(gazda, conector.luate);
  expect(conector.luate[0].articole).toHaveLength(3);
});

test('without a folder, a unit added on another screen during a charge: no charge, and the screen says so', async ({
  page: a,
  context,
  gazda,
}) => {
  const b = await douaPaginiCuEspresso(a, context, gazda, 'Masa 5');
  const inchidere = await tineComanda(a, 'plugin:sql|execute', "SET status = 'inchisa'");
  await plateste(a, 'Numerar');
  await inchidere.sosit;
  await adauga(b, 'Cafea', 'Espresso');
  inchidere.elibereaza();

  await expect(a.locator('.form-eroare')).toHaveText('Nota s-a schimbat între timp. Verific-o și încasează din nou.');
  expect(await comenzi(gazda)).toMatchObject([{ status: 'deschisa', mod_plata: null }]);
  await stocata(a);
  await expect(linie(a, 'Espresso').locator('.linie-cant')).toHaveText('2×');
  // Charged again, it is the bill now shown.
  await plateste(a, 'Numerar');
  await expect(a.locator('.mese-ecran')).toBeVisible();
  expect(await comenzi(gazda)).toMatchObject([{ status: 'inchisa', mod_plata: 'numerar', total_bani: 2 * 900 }]);
});

test('the folder changed between a failed close and the retry: the receipt is not written again elsewhere', async ({
  page,
  gazda,
  folder,
}) => {
  const alt = mkdtempSync(join(tmpdir(), 'meruva-bonuri-alt-'));
  const conectoare = [conectorBonuri(folder), conectorBonuri(alt)];
  try {
    await bonTrimisInchidereRefuzata(page, gazda, folder);
    await expect.poll(() => conectoare[0].luate.length).toBe(1);
    await seteaza(gazda, 'folder_bon_fiscal', alt);
    await permiteInchiderea(gazda);
    await page.locator('.plata-optiuni button', { hasText: 'Card' }).click();
    await expect(page.locator('.mese-ecran')).toBeVisible();
    for (const c of conectoare) c.opreste();
    expect(conectoare.map((c) => c.luate.length)).toEqual([1, 0]);
    await bonuriEgaleCuComenzile(gazda, conectoare[0].luate);
  } finally {
    rmSync(alt, { recursive: true, force: true });
  }
});

test('two screens charging at once in two modes: the one that lost is told which mode won', async ({ page: a, context, gazda, folder }) => {
  const conector = conectorBonuri(folder);
  await seteaza(gazda, 'folder_bon_fiscal', folder);
  const b = await douaPaginiCuEspresso(a, context, gazda, 'Masa 1');
  // B's charge is recorded and its close waits while A taps Numerar.
  const inchidereB = await tineComanda(b, 'plugin:sql|execute', "SET status = 'inchisa'");
  await plateste(b, 'Card');
  await inchidereB.sosit;
  await plateste(a, 'Numerar');
  await expect(a.locator('.form-eroare')).toHaveText('Alt ecran a început încasarea comenzii (card).');
  await expect(a.locator('.plata-optiuni button', { hasText: 'Numerar' })).toHaveCount(0);
  inchidereB.elibereaza();
  await expect(b.locator('.mese-ecran')).toBeVisible();
  await a.locator('.plata-optiuni button', { hasText: 'Card' }).click();
  await expect(a.locator('.mese-ecran .form-eroare')).toHaveText('Comanda de la Masa 1 a fost deja încasată (card).');
  conector.opreste();
  expect(conector.luate).toHaveLength(1);
  await bonuriEgaleCuComenzile(gazda, conector.luate);
});
