import { test, expect, portInchis, pornesteImprimanta } from './fixtures';
import { alegeTab, deschideAdministrare, mesaj } from './admin';
import { bonTest } from '../../page/src/tickets';
import { comanda, laOra, seteaza, tineComanda } from './pos';
import type { Page } from '@playwright/test';

const ORA = new Date(2024, 4, 23, 9, 41);
const TRIMIS = 'Bonul de test a fost trimis — verifică imprimanta.';

const sectiune = (page: Page, titlu: string) => page.locator('.admin-form', { has: page.locator('h3', { hasText: titlu }) });
const bucatarie = (page: Page) => sectiune(page, 'Imprimantă bucătărie');
const note = (page: Page) => sectiune(page, 'Imprimantă note de plată (opțional)');
const casa = (page: Page) => sectiune(page, 'Casă de marcat (bon fiscal)');
const butoaneTest = (page: Page) => page.locator('.admin-form .btn-renunta');

async function setari(gazda: import('./gazda').GazdaTest) {
  return gazda.sql<{ cheie: string; valoare: string }>('SELECT cheie, valoare FROM setari ORDER BY cheie');
}

test('the settings are read when the tab is shown, saved trimmed and read back', async ({ page, gazda }) => {
  await seteaza(gazda, 'imprimanta_bucatarie_adresa', '10.0.0.7:9100');
  await seteaza(gazda, 'folder_bon_fiscal', '/srv/bonuri');
  await deschideAdministrare(page, gazda);
  await alegeTab(page, 'Setări');

  await expect(page.locator('.admin-tab > .admin-form h3')).toHaveText([
    'Imprimantă bucătărie',
    'Imprimantă note de plată (opțional)',
    'Casă de marcat (bon fiscal)',
  ]);
  await expect(page.locator('.setari-explicatie').first()).toHaveText(
    'Imprimantă termică de rețea (ESC/POS). Adresa e IP-ul imprimantei și portul — aproape toate modelele folosesc portul 9100.',
  );
  await expect(page.locator('.admin-form label')).toHaveText(['Adresă (IP:port)', 'Adresă (IP:port)', 'Folder bonuri fiscale']);
  const campuri = page.locator('.admin-form input');
  await expect(campuri.nth(0)).toHaveAttribute('placeholder', '192.168.1.50:9100');
  await expect(campuri.nth(1)).toHaveAttribute('placeholder', '192.168.1.51:9100');
  await expect(campuri.nth(2)).toHaveAttribute('placeholder', 'C:\\FiscalNet\\In');
  await expect(campuri.nth(0)).toHaveValue('10.0.0.7:9100');
  await expect(campuri.nth(1)).toHaveValue('');
  await expect(campuri.nth(2)).toHaveValue('/srv/bonuri');
  await expect(butoaneTest(page)).toHaveText(['Bon de test', 'Bon de test']);
  await expect(casa(page).locator('button')).toHaveCount(0);
  await expect(mesaj(page)).toHaveCount(0);

  await campuri.nth(0).fill('  10.0.0.8:9100 ');
  await campuri.nth(1).fill('\t10.0.0.9:9101');
  await campuri.nth(2).fill('   ');
  await page.getByRole('button', { name: 'Salvează toate setările' }).click();
  await expect(mesaj(page)).toHaveText('Setările au fost salvate.');
  await expect(mesaj(page)).toHaveCSS('color', 'rgb(254, 178, 178)');
  // The fields keep the text as typed.
  await expect(campuri.nth(0)).toHaveValue('  10.0.0.8:9100 ');
  expect(await setari(gazda)).toEqual([
    { cheie: 'folder_bon_fiscal', valoare: '' },
    { cheie: 'imprimanta_bucatarie_adresa', valoare: '10.0.0.8:9100' },
    { cheie: 'imprimanta_note_adresa', valoare: '10.0.0.9:9101' },
  ]);

  await alegeTab(page, 'Mese');
  await alegeTab(page, 'Setări');
  await expect(campuri.nth(0)).toHaveValue('10.0.0.8:9100');
  await expect(campuri.nth(1)).toHaveValue('10.0.0.9:9101');
  await expect(campuri.nth(2)).toHaveValue('');
  await expect(mesaj(page)).toHaveCount(0);
});

test('a field typed in while the read waits keeps its text and is saved; the others show what is stored', async ({
  page,
  gazda,
}) => {
  await seteaza(gazda, 'imprimanta_bucatarie_adresa', '10.0.0.7:9100');
  await seteaza(gazda, 'imprimanta_note_adresa', '10.0.0.8:9100');
  await deschideAdministrare(page, gazda);
  const citire = await tineComanda(page, 'plugin:sql|select', 'FROM setari');
  await page.locator('.admin-taburi button', { hasText: 'Setări' }).click();
  await citire.sosit;
  await expect(page.getByRole('button', { name: 'Se citesc setările…' })).toBeDisabled();
  await bucatarie(page).locator('input').fill('10.0.0.70:9100');
  await casa(page).locator('input').fill('/srv/bonuri');
  citire.elibereaza();
  await expect(note(page).locator('input')).toHaveValue('10.0.0.8:9100');
  await expect(bucatarie(page).locator('input')).toHaveValue('10.0.0.70:9100');
  await expect(casa(page).locator('input')).toHaveValue('/srv/bonuri');
  await expect(mesaj(page)).toHaveCount(0);

  await page.getByRole('button', { name: 'Salvează toate setările' }).click();
  await expect(mesaj(page)).toHaveText('Setările au fost salvate.');
  expect(await setari(gazda)).toEqual([
    { cheie: 'folder_bon_fiscal', valoare: '/srv/bonuri' },
    { cheie: 'imprimanta_bucatarie_adresa', valoare: '10.0.0.70:9100' },
    { cheie: 'imprimanta_note_adresa', valoare: '10.0.0.8:9100' },
  ]);
});

test('after a failed read, what is typed before and during "Reîncearcă" is kept once it answers', async ({ page, gazda }) => {
  await seteaza(gazda, 'imprimanta_bucatarie_adresa', '10.0.0.7:9100');
  await seteaza(gazda, 'folder_bon_fiscal', '/srv/bonuri');
  await deschideAdministrare(page, gazda);
  await gazda.executa('ALTER TABLE setari RENAME TO setari_mutate');
  await alegeTab(page, 'Setări');
  await gazda.executa('ALTER TABLE setari_mutate RENAME TO setari');
  await expect(page.getByRole('button', { name: 'Reîncearcă' })).toBeVisible();
  await note(page).locator('input').fill('10.0.0.9:9101');

  const citire = await tineComanda(page, 'plugin:sql|select', 'FROM setari');
  await page.getByRole('button', { name: 'Reîncearcă' }).click();
  await citire.sosit;
  await casa(page).locator('input').fill('/srv/alte');
  citire.elibereaza();
  await expect(bucatarie(page).locator('input')).toHaveValue('10.0.0.7:9100');
  await expect(note(page).locator('input')).toHaveValue('10.0.0.9:9101');
  await expect(casa(page).locator('input')).toHaveValue('/srv/alte');
  await page.getByRole('button', { name: 'Salvează toate setările' }).click();
  await expect(mesaj(page)).toHaveText('Setările au fost salvate.');
  expect(await setari(gazda)).toEqual([
    { cheie: 'folder_bon_fiscal', valoare: '/srv/alte' },
    { cheie: 'imprimanta_bucatarie_adresa', valoare: '10.0.0.7:9100' },
    { cheie: 'imprimanta_note_adresa', valoare: '10.0.0.9:9101' },
  ]);
});

test('a test ticket goes to the address typed in its own section, trimmed, with the bytes of the test ticket', async ({
  page,
  gazda,
  imprimanta,
}) => {
  const aDoua = await pornesteImprimanta();
  try {
    await page.clock.setFixedTime(ORA);
    await deschideAdministrare(page, gazda);
    await alegeTab(page, 'Setări');
    await bucatarie(page).locator('input').fill(` ${imprimanta.adresa}\t`);
    await note(page).locator('input').fill(aDoua.adresa + '  ');

    await bucatarie(page).getByRole('button', { name: 'Bon de test' }).click();
    expect([...(await imprimanta.urmatorulBon())]).toEqual(laOra(ORA, bonTest));
    await expect(mesaj(page)).toHaveText(TRIMIS);

    await note(page).getByRole('button', { name: 'Bon de test' }).click();
    expect([...(await aDoua.urmatorulBon())]).toEqual(laOra(ORA, bonTest));
    await expect(mesaj(page)).toHaveText(TRIMIS);
    await expect(butoaneTest(page)).toHaveText(['Bon de test', 'Bon de test']);
    expect(imprimanta.bonuri).toHaveLength(0);
    // Nothing is stored by a test ticket.
    expect(await setari(gazda)).toEqual([]);
  } finally {
    await aDoua.inchide();
  }
});

test('while a test ticket is sent both buttons read "Se tipărește…", already drawn when the call leaves', async ({
  page,
  gazda,
  imprimanta,
}) => {
  // Counts the frames the page begins, and notes the count when "Se tipărește…" first shows
  // and when the ticket's call is handed to the bridge.
  await page.addInitScript(() => {
    const w = window as unknown as Record<string, number | undefined>;
    w.cadre = 0;
    const numara = () => {
      w.cadre!++;
      requestAnimationFrame(numara);
    };
    requestAnimationFrame(numara);
    new MutationObserver(() => {
      if (w.laAfisare === undefined && document.body?.textContent?.includes('Se tipărește…')) w.laAfisare = w.cadre;
    }).observe(document, { subtree: true, childList: true, characterData: true });
    const fetchReal = window.fetch;
    window.fetch = (intrare, optiuni) => {
      if (String(optiuni?.body).includes('"tipareste_raw"')) w.laTrimitere = w.cadre;
      return fetchReal(intrare, optiuni);
    };
  });
  await deschideAdministrare(page, gazda);
  await alegeTab(page, 'Setări');
  await bucatarie(page).locator('input').fill(imprimanta.adresa);
  await page.getByRole('button', { name: 'Salvează toate setările' }).click();
  await expect(mesaj(page)).toHaveText('Setările au fost salvate.');

  const tipar = await tineComanda(page, 'tipareste_raw');
  await bucatarie(page).getByRole('button', { name: 'Bon de test' }).click();
  await tipar.sosit;
  await expect(butoaneTest(page)).toHaveText(['Se tipărește…', 'Se tipărește…']);
  await expect(butoaneTest(page).nth(0)).toBeDisabled();
  await expect(butoaneTest(page).nth(1)).toBeDisabled();
  await expect(mesaj(page)).toHaveCount(0);
  const { laAfisare, laTrimitere } = await page.evaluate(() => {
    const w = window as unknown as Record<string, number>;
    return { laAfisare: w.laAfisare, laTrimitere: w.laTrimitere };
  });
  // The frame holding the change was drawn, and the next one begun, before the call left.
  expect(laTrimitere).toBeGreaterThanOrEqual(laAfisare + 2);

  // The fields and the save stay usable meanwhile.
  await casa(page).locator('input').fill('/srv/bonuri');
  await page.getByRole('button', { name: 'Salvează toate setările' }).click();
  await expect(mesaj(page)).toHaveText('Setările au fost salvate.');
  expect(await setari(gazda)).toContainEqual({ cheie: 'folder_bon_fiscal', valoare: '/srv/bonuri' });

  tipar.elibereaza();
  await imprimanta.urmatorulBon();
  await expect(mesaj(page)).toHaveText(TRIMIS);
  await expect(butoaneTest(page)).toHaveText(['Bon de test', 'Bon de test']);
  await expect(butoaneTest(page).nth(0)).toBeEnabled();
});

test('an empty address is refused; an invalid address and a refusing printer show the host\'s text', async ({
  page,
  gazda,
}) => {
  const inchis = await portInchis();
  const textHost = (adresa: string) =>
    gazda.invoke('tipareste_raw', { adresa, date: [0] }).then(
      () => 'trimis',
      (e: Error) => e.message,
    );
  await deschideAdministrare(page, gazda);
  await alegeTab(page, 'Setări');
  const trimise: string[] = [];
  page.on('request', (r) => {
    if (r.url().endsWith('/invoke') && comanda(r).cmd === 'tipareste_raw') trimise.push(String(comanda(r).args.adresa));
  });

  await bucatarie(page).getByRole('button', { name: 'Bon de test' }).click();
  await expect(mesaj(page)).toHaveText('Completează adresa imprimantei întâi.');
  await note(page).locator('input').fill('  \t ');
  await note(page).getByRole('button', { name: 'Bon de test' }).click();
  await expect(mesaj(page)).toHaveText('Completează adresa imprimantei întâi.');
  expect(trimise).toEqual([]);

  for (const adresa of ['imprimanta-bar', inchis]) {
    const asteptat = await textHost(adresa);
    expect(asteptat).not.toBe('trimis');
    await note(page).locator('input').fill(adresa);
    await note(page).getByRole('button', { name: 'Bon de test' }).click();
    await expect(mesaj(page)).toHaveText(asteptat);
    await expect(butoaneTest(page)).toHaveText(['Bon de test', 'Bon de test']);
  }
  expect(trimise).toEqual(['imprimanta-bar', inchis]);
});

test('a save whose second write fails after one that stored: none of the three stored, its error shown', async ({
  page,
  gazda,
}) => {
  await deschideAdministrare(page, gazda);
  await alegeTab(page, 'Setări');
  const campuri = page.locator('.admin-form input');
  const scrie = async (valori: string[]) => {
    for (const [i, v] of valori.entries()) await campuri.nth(i).fill(v);
  };
  const salveaza = page.getByRole('button', { name: 'Salvează toate setările' });
  await scrie(['10.0.0.7:9100', '10.0.0.8:9100', '/srv/bonuri']);
  await salveaza.click();
  await expect(mesaj(page)).toHaveText('Setările au fost salvate.');
  const vechi = await setari(gazda);

  // The bill printer's key, written second, fails.
  await gazda.executa(
    "CREATE TRIGGER setare_oprita BEFORE INSERT ON setari WHEN NEW.cheie = 'imprimanta_note_adresa' BEGIN SELECT RAISE(ABORT, 'setare oprita'); END",
  );
  await scrie(['10.0.0.17:9100', '10.0.0.18:9100', '/srv/alte']);
  await salveaza.click();
  await expect(mesaj(page)).toHaveText('error returned from database: (code: 1811) setare oprita');
  await expect(campuri.nth(0)).toHaveValue('10.0.0.17:9100');
  await expect(campuri.nth(2)).toHaveValue('/srv/alte');
  expect(await setari(gazda)).toEqual(vechi);

  // Read again, the tab shows the values stored before, the ones the printers and receipts use.
  await alegeTab(page, 'Mese');
  await alegeTab(page, 'Setări');
  for (const [i, v] of ['10.0.0.7:9100', '10.0.0.8:9100', '/srv/bonuri'].entries()) await expect(campuri.nth(i)).toHaveValue(v);
  await expect(mesaj(page)).toHaveCount(0);
});

test('a failed read leaves the save untappable, the stored settings as they were; "Reîncearcă" reads them', async ({ page, gazda }) => {
  await seteaza(gazda, 'imprimanta_bucatarie_adresa', '10.0.0.7:9100');
  await seteaza(gazda, 'imprimanta_note_adresa', '10.0.0.8:9100');
  await seteaza(gazda, 'folder_bon_fiscal', '/srv/bonuri');
  const stocate = await setari(gazda);
  await deschideAdministrare(page, gazda);
  // The table is away for a moment, as the tab is shown.
  await gazda.executa('ALTER TABLE setari RENAME TO setari_mutate');
  await alegeTab(page, 'Setări');
  await gazda.executa('ALTER TABLE setari_mutate RENAME TO setari');

  await expect(mesaj(page)).toHaveText('error returned from database: (code: 1) no such table: setari');
  const salveaza = page.getByRole('button', { name: 'Salvează toate setările' });
  await expect(salveaza).toBeDisabled();
  await salveaza.click({ force: true });
  await expect(mesaj(page)).toHaveText('error returned from database: (code: 1) no such table: setari');
  expect(await setari(gazda)).toEqual(stocate);

  await page.getByRole('button', { name: 'Reîncearcă' }).click();
  const campuri = page.locator('.admin-form input');
  for (const [i, v] of ['10.0.0.7:9100', '10.0.0.8:9100', '/srv/bonuri'].entries()) await expect(campuri.nth(i)).toHaveValue(v);
  await expect(mesaj(page)).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'Reîncearcă' })).toHaveCount(0);
  await campuri.nth(2).fill('/srv/alte');
  await salveaza.click();
  await expect(mesaj(page)).toHaveText('Setările au fost salvate.');
  expect(await setari(gazda)).toEqual([
    { cheie: 'folder_bon_fiscal', valoare: '/srv/alte' },
    { cheie: 'imprimanta_bucatarie_adresa', valoare: '10.0.0.7:9100' },
    { cheie: 'imprimanta_note_adresa', valoare: '10.0.0.8:9100' },
  ]);
});

test('while the read waits behind a write still on its way, the save says so and takes no tap', async ({ page, gazda }) => {
  await seteaza(gazda, 'imprimanta_bucatarie_adresa', '10.0.0.7:9100');
  await deschideAdministrare(page, gazda);
  const scriere = await tineComanda(page, 'plugin:sql|execute', 'UPDATE produse SET activ');
  await page.locator('.admin-rand', { hasText: 'Espresso' }).getByRole('button', { name: 'Dezactivează' }).click();
  await scriere.sosit;
  await page.locator('.admin-taburi button', { hasText: 'Setări' }).click();
  const salveaza = page.locator('.admin-tab > .form-butoane .btn-salveaza');
  await expect(salveaza).toHaveText('Se citesc setările…');
  await expect(salveaza).toBeDisabled();
  await salveaza.click({ force: true });
  scriere.elibereaza();
  await expect(bucatarie(page).locator('input')).toHaveValue('10.0.0.7:9100');
  await expect(salveaza).toHaveText('Salvează toate setările');
  await expect(salveaza).toBeEnabled();
  await expect(mesaj(page)).toHaveCount(0);
  expect(await setari(gazda)).toEqual([{ cheie: 'imprimanta_bucatarie_adresa', valoare: '10.0.0.7:9100' }]);
});

test('two windows on one database save different settings: each keeps the other\'s, and shows it', async ({
  page,
  context,
  gazda,
}) => {
  await seteaza(gazda, 'imprimanta_bucatarie_adresa', '10.0.0.7:9100');
  await seteaza(gazda, 'folder_bon_fiscal', '/srv/bonuri');
  const b = await context.newPage();
  for (const p of [page, b]) {
    await deschideAdministrare(p, gazda);
    await alegeTab(p, 'Setări');
  }
  const salveaza = (p: Page) => p.getByRole('button', { name: 'Salvează toate setările' });
  await bucatarie(page).locator('input').fill('10.0.0.70:9100');
  await salveaza(page).click();
  await expect(mesaj(page)).toHaveText('Setările au fost salvate.');
  await note(b).locator('input').fill(' 10.0.0.8:9100');
  await salveaza(b).click();
  await expect(mesaj(b)).toHaveText('Setările au fost salvate.');

  expect(await setari(gazda)).toEqual([
    { cheie: 'folder_bon_fiscal', valoare: '/srv/bonuri' },
    { cheie: 'imprimanta_bucatarie_adresa', valoare: '10.0.0.70:9100' },
    { cheie: 'imprimanta_note_adresa', valoare: '10.0.0.8:9100' },
  ]);
  // Read back after the save: a field left as read shows what the other window stored.
  await expect(bucatarie(b).locator('input')).toHaveValue('10.0.0.70:9100');
  await expect(note(b).locator('input')).toHaveValue(' 10.0.0.8:9100');
});

test('a key saved in B after A read it: A\'s save of it writes nothing and says so, with B\'s value; its other key is saved', async ({
  page: a,
  context,
  gazda,
}) => {
  await seteaza(gazda, 'imprimanta_bucatarie_adresa', '127.0.0.1:9100');
  const b = await context.newPage();
  for (const p of [a, b]) {
    await deschideAdministrare(p, gazda);
    await alegeTab(p, 'Setări');
  }
  const salveaza = (p: Page) => p.getByRole('button', { name: 'Salvează toate setările' });
  await bucatarie(b).locator('input').fill('127.0.0.1:9103');
  await salveaza(b).click();
  await expect(mesaj(b)).toHaveText('Setările au fost salvate.');

  await bucatarie(a).locator('input').fill('127.0.0.1:9104');
  await casa(a).locator('input').fill('/srv/bonuri');
  await salveaza(a).click();
  await expect(mesaj(a)).toHaveText(
    'Setarea „Imprimantă bucătărie” s-a schimbat pe alt ecran între timp, așa că nu s-a salvat. Verifică și salvează din nou. Celelalte au fost salvate.',
  );
  await expect(bucatarie(a).locator('.valoare-stocata')).toHaveText('Pe alt ecran: „127.0.0.1:9103”');
  await expect(a.locator('.valoare-stocata')).toHaveCount(1);
  await expect(bucatarie(a).locator('input')).toHaveValue('127.0.0.1:9104');
  expect(await setari(gazda)).toEqual([
    { cheie: 'folder_bon_fiscal', valoare: '/srv/bonuri' },
    { cheie: 'imprimanta_bucatarie_adresa', valoare: '127.0.0.1:9103' },
  ]);

  // Seen, it is saved by the next tap.
  await salveaza(a).click();
  await expect(mesaj(a)).toHaveText('Setările au fost salvate.');
  await expect(a.locator('.valoare-stocata')).toHaveCount(0);
  expect(await setari(gazda)).toContainEqual({ cheie: 'imprimanta_bucatarie_adresa', valoare: '127.0.0.1:9104' });
});

test('the saved message goes once a field changes; what "← Mese" leaves unsaved is said on the map', async ({ page, gazda }) => {
  await deschideAdministrare(page, gazda);
  await alegeTab(page, 'Setări');
  await bucatarie(page).locator('input').fill('10.0.0.7:9100');
  await page.getByRole('button', { name: 'Salvează toate setările' }).click();
  await expect(mesaj(page)).toHaveText('Setările au fost salvate.');
  await casa(page).locator('input').fill('/srv/bonuri');
  await expect(mesaj(page)).toHaveCount(0);
  await note(page).locator('input').fill('10.0.0.8:9100');

  await page.getByRole('button', { name: '← Mese' }).click();
  await expect(page.locator('.mese-ecran .form-eroare')).toHaveText(
    'Nu s-a salvat: setările „Imprimantă note de plată (opțional)”, „Casă de marcat (bon fiscal)” — ai ieșit fără să le salvezi',
  );
  expect(await setari(gazda)).toEqual([{ cheie: 'imprimanta_bucatarie_adresa', valoare: '10.0.0.7:9100' }]);
});

test('at 1024x768 a long receipt folder reads whole in its field', async ({ page, gazda }) => {
  await page.setViewportSize({ width: 1024, height: 768 });
  const folder = '\\\\server-casa\\FiscalNet\\Restaurant Meruva\\Bonuri fiscale de trimis\\Casa 1\\In';
  await seteaza(gazda, 'folder_bon_fiscal', folder);
  await deschideAdministrare(page, gazda);
  await alegeTab(page, 'Setări');
  const camp = casa(page).locator('input');
  await expect(camp).toHaveValue(folder);
  expect(await camp.evaluate((c: HTMLInputElement) => c.scrollWidth <= c.clientWidth)).toBe(true);
  expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBe(1024);
});
