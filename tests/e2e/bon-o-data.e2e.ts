// A fiscal receipt is printed once per sale, with a connector that takes every receipt file the
// moment it appears: a retry after a failed close or a kill, two or three screens on one order,
// a charge without a folder while another screen adds, the folder changed, removed, emptied or
// gone meanwhile; and no sale stuck on a folder its receipt can never reach.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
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

test.describe('a close that fails after the receipt was taken, then the folder changes under it', () => {
  for (const [caz, schimba] of [
    ['the folder removed and made again', (folder: string) => (rmSync(folder, { recursive: true }), mkdirSync(folder))],
    ['its hidden subfolder removed', (folder: string) => rmSync(join(folder, '.meruva-tmp'), { recursive: true, force: true })],
  ] as const) {
    test(`${caz}: the retry only closes, one receipt`, async ({ page, gazda, folder }) => {
      const conector = conectorBonuri(folder);
      await bonTrimisInchidereRefuzata(page, gazda, folder);
      await expect.poll(() => conector.luate.length).toBe(1);
      conector.opreste();
      schimba(folder);
      const dupa = conectorBonuri(folder);
      await permiteInchiderea(gazda);
      await page.locator('.plata-optiuni button', { hasText: 'Card' }).click();
      await expect(page.locator('.mese-ecran')).toBeVisible();
      dupa.opreste();
      expect(dupa.luate).toEqual([]);
      await bonuriEgaleCuComenzile(gazda, conector.luate);
    });
  }
});

test.describe('a record whose folder its receipt can never reach', () => {
  for (const [caz, folderRau, eroare] of [
    ['the folder gone', (folder: string) => join(folder, 'disparut'), (f: string): string | RegExp => `Bon fiscal: Folderul nu există: ${f}`],
    [
      'a folder that cannot take the file',
      (folder: string) => {
        const f = join(folder, 'plin');
        mkdirSync(f);
        // Where the host prepares a receipt beside the others, a file stands instead.
        writeFileSync(join(f, '.meruva-tmp'), '');
        return f;
      },
      () => /^Bon fiscal: Nu pot scrie fișierul: /,
    ],
  ] as const) {
    test(`${caz}: the record goes; the setting corrected, one receipt there and the order closed`, async ({ page, gazda, folder }) => {
      const rau = folderRau(folder);
      await seteaza(gazda, 'folder_bon_fiscal', rau);
      await deschidePagina(page, gazda);
      await deschideMasa(page, 'Masa 3');
      await adauga(page, 'Deserturi', 'Papanasi', 2);
      await page.getByRole('button', { name: '← Mese' }).click();
      // Recorded by a screen that stopped right after, into that folder.
      await gazda.executa(
        "UPDATE comenzi SET mod_plata = 'card', inchisa_la = json_object('moment', '1716466500123', 'folder', $1, 'masa', 'Masa 3') WHERE status = 'deschisa'",
        [rau],
      );
      await deschideMasa(page, 'Masa 3');
      await expect(page.locator('.nota-finala')).toBeVisible();
      await plateste(page, 'Card');
      await expect(page.locator('.form-eroare')).toHaveText(eroare(rau));
      // An ordinary open order again: its bill takes changes and either mode.
      await expect(page.locator('.nota-finala')).toHaveCount(0);
      expect(await comenzi(gazda)).toMatchObject([{ status: 'deschisa', mod_plata: null, inchisa_la: null }]);

      const conector = conectorBonuri(folder);
      await seteaza(gazda, 'folder_bon_fiscal', folder);
      await plateste(page, 'Numerar');
      await expect(page.locator('.mese-ecran')).toBeVisible();
      conector.opreste();
      expect(conector.luate).toMatchObject([{ mod_plata: 'numerar', total: 4800 }]);
      await bonuriEgaleCuComenzile(gazda, conector.luate);
    });
  }
});

test('a receipt placed by one screen is never taken back by another whose write then fails: one receipt', async ({
  page: a,
  context,
  gazda,
  folder,
}) => {
  const conector = conectorBonuri(folder);
  await seteaza(gazda, 'folder_bon_fiscal', folder);
  const b = await douaPaginiCuEspresso(a, context, gazda, 'Masa 1');
  // A records; its receipt write waits.
  const scriereA = await tineComanda(a, 'scrie_fisier');
  await plateste(a, 'Numerar');
  await scriereA.sosit;
  // B learns of the record and finishes it: its receipt is placed and taken, its close waits.
  await plateste(b, 'Card');
  await expect(b.locator('.form-eroare')).toHaveText('Alt ecran a început încasarea comenzii (numerar).');
  const inchidereB = await tineComanda(b, 'plugin:sql|execute', "SET status = 'inchisa'");
  await b.locator('.plata-optiuni button', { hasText: 'Numerar' }).click();
  await inchidereB.sosit;
  await expect.poll(() => conector.luate.length).toBe(1);
  // The folder drops out as A's write goes on: the name was placed, so A only closes.
  conector.opreste();
  rmSync(folder, { recursive: true });
  scriereA.elibereaza();
  await expect(a.locator('.mese-ecran')).toBeVisible();
  mkdirSync(folder);
  const dupa = conectorBonuri(folder);
  inchidereB.elibereaza();
  await expect(b.locator('.mese-ecran .form-eroare')).toHaveText('Comanda de la Masa 1 a fost deja încasată (numerar).');
  dupa.opreste();
  expect(dupa.luate).toEqual([]);
  await bonuriEgaleCuComenzile(gazda, conector.luate);
});

test('a final bill whose record was taken back charges nothing on lines it never showed', async ({ page: a, context, gazda, folder }) => {
  const lipsa = join(folder, 'lipsa');
  await seteaza(gazda, 'folder_bon_fiscal', lipsa);
  const b = await douaPaginiCuEspresso(a, context, gazda, 'Masa 1');
  // A's charge into a folder that does not exist waits at its receipt, while B learns of its record.
  const scriereA = await tineComanda(a, 'scrie_fisier');
  await plateste(a, 'Numerar');
  await scriereA.sosit;
  await plateste(b, 'Card');
  await expect(b.locator('.form-eroare')).toHaveText('Alt ecran a început încasarea comenzii (numerar).');
  await expect(b.locator('.plata-motiv')).toHaveText('Doar Numerar: bonul fiscal al comenzii e pe numerar.');
  scriereA.elibereaza();
  await expect(a.locator('.form-eroare')).toHaveText(`Bon fiscal: Folderul nu există: ${lipsa}`);

  // The folder corrected, A adds a Latte; B still shows one Espresso, as final.
  const conector = conectorBonuri(folder);
  await seteaza(gazda, 'folder_bon_fiscal', folder);
  await adauga(a, 'Cafea', 'Latte');
  await b.locator('.plata-optiuni button', { hasText: 'Numerar' }).click();
  await expect(b.locator('.form-eroare')).toHaveText('Nota s-a schimbat între timp. Verific-o și încasează din nou.');
  expect(await comenzi(gazda)).toMatchObject([{ status: 'deschisa', mod_plata: null, inchisa_la: null }]);
  // B's bill is an ordinary one again, drawn from the lines as stored, and charged as shown.
  await stocata(b);
  await expect(b.locator('.nota-linie')).toHaveCount(2);
  await expect(b.locator('.nota-finala')).toHaveCount(0);
  await plateste(b, 'Card');
  await expect(b.locator('.mese-ecran')).toBeVisible();
  conector.opreste();
  expect(conector.luate).toMatchObject([{ mod_plata: 'card', total: 2300 }]);
  await bonuriEgaleCuComenzile(gazda, conector.luate);
});

test('a final bill whose record another window took back, its lines unchanged, says so and charges as an ordinary bill', async ({
  page,
  gazda,
  folder,
}) => {
  await seteaza(gazda, 'folder_bon_fiscal', folder);
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 1');
  await adauga(page, 'Cafea', 'Latte');
  await page.getByRole('button', { name: '← Mese' }).click();
  // A charge recorded by another window, whose receipt could never be placed.
  await gazda.executa(
    "UPDATE comenzi SET mod_plata = 'card', inchisa_la = json_object('moment', '1716466500123', 'folder', $1, 'masa', 'Masa 1') WHERE status = 'deschisa'",
    [folder],
  );
  await deschideMasa(page, 'Masa 1');
  await expect(page.locator('.nota-finala')).toBeVisible();
  await gazda.executa("UPDATE comenzi SET mod_plata = NULL, inchisa_la = NULL WHERE status = 'deschisa'");

  const conector = conectorBonuri(folder);
  await plateste(page, 'Card');
  await expect(page.locator('.form-eroare')).toHaveText(
    'Alt ecran a retras încasarea începută: bonul fiscal nu s-a emis. Verifică nota și încasează din nou.',
  );
  await expect(page.locator('.nota-finala')).toHaveCount(0);
  await plateste(page, 'Numerar');
  await expect(page.locator('.mese-ecran')).toBeVisible();
  conector.opreste();
  expect(conector.luate).toMatchObject([{ mod_plata: 'numerar', total: 1400 }]);
  await bonuriEgaleCuComenzile(gazda, conector.luate);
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
