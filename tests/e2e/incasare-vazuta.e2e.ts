// A charge that shows it runs, and whose end is shown on the map once its screen was left; a
// final bill that keeps saying why it is final.
import { rmSync } from 'node:fs';
import type { Page } from '@playwright/test';
import { expect, deschidePagina } from './fixtures';
import { adauga, comanda, deschideMasa, linie, produs, seteaza, testCuFolder as test, tineComanda } from './pos';
import { blocheazaScrierea } from './gazda';

const masa3 = (page: Page) => page.locator('.masa', { hasText: /^Masa 3/ });

async function papanasiLaPlata(page: Page) {
  await deschideMasa(page, 'Masa 3');
  await adauga(page, 'Deserturi', 'Papanasi', 2);
  await page.getByRole('button', { name: 'Încasează' }).click();
}

test.describe('a charge left running', () => {
  test('on a write-locked database: the payment row shows it runs; the map tells its failure', async ({ page, gazda, folder }) => {
    await seteaza(gazda, 'folder_bon_fiscal', folder);
    await deschidePagina(page, gazda);
    await papanasiLaPlata(page);

    const elibereaza = await blocheazaScrierea(gazda);
    try {
      await page.getByRole('button', { name: 'Numerar' }).click();
      const plata = page.locator('.plata-optiuni');
      await expect(plata).toHaveAttribute('aria-busy', 'true');
      await expect(plata.locator('.plata-motiv')).toHaveText('Se încasează…');
      for (const buton of await plata.locator('button').all()) await expect(buton).toBeDisabled();
      await expect(page.locator('button.produs').first()).toBeDisabled();

      await page.getByRole('button', { name: '← Mese' }).click();
      await expect(masa3(page).locator('.masa-detaliu')).toHaveText('48,00 lei');
      await expect(page.locator('.mese-ecran .form-eroare')).toHaveText(/^Comanda de la Masa 3 nu s-a încasat\. .*database is locked/);
    } finally {
      await elibereaza();
    }
    await expect(masa3(page)).toHaveClass('masa masa-ocupata');
  });

  test('that failed while the order was open again: its message goes once a later charge closed it', async ({ page, gazda, folder }) => {
    await seteaza(gazda, 'folder_bon_fiscal', folder);
    await deschidePagina(page, gazda);
    await papanasiLaPlata(page);
    const elibereaza = await blocheazaScrierea(gazda);
    try {
      const esec = page.waitForResponse(
        (r) => r.url().endsWith('/invoke') && String(comanda(r.request()).args.query).includes("json_object('moment'"),
      );
      await page.getByRole('button', { name: 'Numerar' }).click();
      await page.getByRole('button', { name: '← Mese' }).click();
      await deschideMasa(page, 'Masa 3');
      // The charge left behind fails after the host's wait for the lock.
      expect(await (await esec).json()).toEqual({ err: expect.stringContaining('database is locked') });
    } finally {
      await elibereaza();
    }
    await page.getByRole('button', { name: 'Încasează' }).click();
    await page.getByRole('button', { name: 'Numerar' }).click();
    await expect(masa3(page)).toHaveClass('masa masa-libera');
    await expect(page.locator('.form-eroare')).toHaveCount(0);
  });

  test('that closes the order: the map shows the table free once it ends', async ({ page, gazda }) => {
    await deschidePagina(page, gazda);
    await papanasiLaPlata(page);
    const inchidere = await tineComanda(page, 'plugin:sql|execute', "SET status = 'inchisa'");
    await page.getByRole('button', { name: 'Numerar' }).click();
    await inchidere.sosit;
    await page.getByRole('button', { name: '← Mese' }).click();
    await expect(masa3(page).locator('.masa-detaliu')).toHaveText('48,00 lei');

    inchidere.elibereaza();
    await expect(masa3(page)).toHaveClass('masa masa-libera');
    await expect(page.locator('.form-eroare')).toHaveCount(0);
  });
});

// Masa 1's charge fails once its receipt folder is gone, Masa 3's screen learns that another
// window charged its order: each outcome outlives its screen, and the map tells both, in the
// order they came, whichever came while the other screen was shown.
const INCASATA_3 = 'Comanda de la Masa 3 a fost deja încasată (card).';
const NEINCASATA_1 = /^Comanda de la Masa 1 nu s-a încasat\. Bon fiscal: /;
for (const [cand, asteptate] of [
  ['on the map, after the other', [INCASATA_3, NEINCASATA_1]],
  ['while the other screen is shown', [NEINCASATA_1, INCASATA_3]],
] as const) {
  test(`two outcomes that outlive their screens both reach the map: the failed charge ends ${cand}`, async ({
    page: a,
    context,
    gazda,
    folder,
  }) => {
    await seteaza(gazda, 'folder_bon_fiscal', folder);
    await deschidePagina(a, gazda);
    await deschideMasa(a, 'Masa 3');
    await adauga(a, 'Deserturi', 'Papanasi');
    await a.getByRole('button', { name: '← Mese' }).click();
    await deschideMasa(a, 'Masa 1');
    await adauga(a, 'Cafea', 'Espresso');
    const scriere = await tineComanda(a, 'scrie_fisier');
    await a.getByRole('button', { name: 'Încasează' }).click();
    await a.getByRole('button', { name: 'Numerar' }).click();
    await scriere.sosit;
    await a.getByRole('button', { name: '← Mese' }).click();
    await deschideMasa(a, 'Masa 3');

    // Another window charges Masa 3 by card meanwhile.
    const b = await context.newPage();
    await deschidePagina(b, gazda);
    await deschideMasa(b, 'Masa 3');
    await b.getByRole('button', { name: 'Încasează' }).click();
    await b.getByRole('button', { name: 'Card' }).click();
    await expect(b.locator('.mese-ecran')).toBeVisible();

    const mesaje = a.locator('.mese-ecran .form-eroare');
    const esueazaMasa1 = async () => {
      // The map is read again once the charge has told its end.
      const recitire = a.waitForRequest((r) => String(comanda(r).args.query).includes('AS comanda_deschisa_id'));
      rmSync(folder, { recursive: true });
      scriere.elibereaza();
      await recitire;
    };
    const masa3Refuzata = async () => {
      await a.locator('.categorie', { hasText: /^Deserturi$/ }).click();
      await produs(a, 'Papanasi').click();
      await expect(a.locator('.mese-ecran')).toBeVisible();
    };
    if (asteptate[0] === INCASATA_3) {
      await masa3Refuzata();
      await expect(mesaje).toHaveText([INCASATA_3]);
      await esueazaMasa1();
    } else {
      await esueazaMasa1();
      await masa3Refuzata();
    }
    await expect(mesaje).toHaveText([...asteptate]);
    await expect(a.locator('.masa', { hasText: /^Masa 1/ }).locator('.masa-detaliu')).toHaveText('9,00 lei');
    await expect(mesaje).toHaveText([...asteptate]);
    // Both seen: they go once another screen opens from the map. An order opened meanwhile on
    // Masa 2 shows that the map's reload has answered, Masa 1 still open.
    await a.getByRole('button', { name: 'Rapoarte' }).click();
    await gazda.executa("INSERT INTO comenzi (masa_id) SELECT id FROM mese WHERE nume = 'Masa 2'");
    await a.getByRole('button', { name: '← Mese' }).click();
    await expect(a.locator('.masa', { hasText: /^Masa 2/ })).toHaveClass('masa masa-ocupata');
    await expect(mesaje).toHaveCount(0);
  });
}

test('a final bill keeps its explanation after a bill and a kitchen ticket print; it looks final', async ({
  page,
  gazda,
  folder,
  imprimanta,
}) => {
  await seteaza(gazda, 'folder_bon_fiscal', folder);
  await seteaza(gazda, 'imprimanta_bucatarie_adresa', imprimanta.adresa);
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 3');
  await adauga(page, 'Deserturi', 'Papanasi', 2);
  await page.getByRole('button', { name: '← Mese' }).click();
  // A charge by card recorded on the order, as one whose receipt went out and whose close did not.
  await gazda.executa("UPDATE comenzi SET mod_plata = 'card', inchisa_la = '1716462300000' WHERE status = 'deschisa'");
  await deschideMasa(page, 'Masa 3');

  const explicatie = page
    .locator('.panou-nota')
    .getByText('Bonul fiscal al comenzii poate fi deja trimis. Încasează ca să o închizi.', { exact: true });
  await expect(explicatie).toBeVisible();
  await page.getByRole('button', { name: 'Tipărește nota' }).click();
  await imprimanta.urmatorulBon();
  await expect(page.getByRole('button', { name: 'Tipărește nota' })).toBeEnabled();
  await page.locator('.btn-bucatarie').click();
  await imprimanta.urmatorulBon();
  await expect(page.locator('.btn-bucatarie')).toHaveText('Trimis la bucătărie ✓');
  await expect(explicatie).toBeVisible();

  // Products and "−" take no tap and look it; the payment choice says why it offers one mode.
  await page.locator('.categorie', { hasText: /^Deserturi$/ }).click();
  for (const buton of [produs(page, 'Papanasi'), linie(page, 'Papanasi').locator('.btn-minus')]) {
    await expect(buton).toBeDisabled();
    await expect(buton).toHaveCSS('opacity', '0.45');
  }
  await page.getByRole('button', { name: 'Încasează' }).click();
  await expect(page.locator('.plata-optiuni button')).toHaveText(['Card', 'Renunță']);
  await expect(page.locator('.plata-optiuni .plata-motiv')).toHaveText('Doar Card: bonul fiscal al comenzii e pe card.');
  await expect(explicatie).toBeVisible();
});
