// The order screen acts on the order as stored, whatever another page did to it meanwhile: a
// move onto a table taken in the meantime, a move or a ticket on an order charged elsewhere, and
// tickets after the order was moved elsewhere.
import type { Page } from '@playwright/test';
import { bonBucatarie, notaDePlata } from '../../page/src/tickets';
import { test, expect, deschidePagina, type GazdaTest } from './fixtures';
import { adauga, comenzi, deschideMasa, laOra, liniiDb, seteaza, tineComanda } from './pos';

const ORA = new Date(2024, 4, 23, 14, 5);

const idMasa = async (gazda: GazdaTest, nume: string) =>
  (await gazda.sql<{ id: number }>('SELECT id FROM mese WHERE nume = $1', [nume]))[0].id;

async function muta(page: Page, tinta: string) {
  await page.getByRole('button', { name: 'Mută masa' }).click();
  await page.locator('.mutare-lista button', { hasText: new RegExp(`^${tinta}$`) }).click();
}

// A second page on the same host, on the table map.
async function altaPagina(page: Page, gazda: GazdaTest): Promise<Page> {
  const b = await page.context().newPage();
  await deschidePagina(b, gazda);
  return b;
}

test.describe('a move onto a free table taken while the move is on its way', () => {
  for (const [caz, iaMasa] of [
    [
      'by a move from another page',
      async (b: Page) => {
        await deschideMasa(b, 'Masa 2');
        await adauga(b, 'Cafea', 'Latte');
        await muta(b, 'Bar 2');
        await expect(b.locator('.mese-ecran')).toBeVisible();
      },
    ],
    [
      'by an order opened on another page',
      async (b: Page) => {
        await deschideMasa(b, 'Bar 2');
        await adauga(b, 'Cafea', 'Latte');
      },
    ],
  ] as const) {
    test(caz, async ({ page: a, gazda }) => {
      await deschidePagina(a, gazda);
      await deschideMasa(a, 'Masa 1');
      await adauga(a, 'Cafea', 'Espresso');
      const b = await altaPagina(a, gazda);

      const mutare = await tineComanda(a, 'plugin:sql|execute', 'SET masa_id');
      await muta(a, 'Bar 2');
      await mutare.sosit;
      await iaMasa(b);
      mutare.elibereaza();

      await expect(a.locator('.pos-ecran .form-eroare')).toHaveText('Bar 2 e ocupată.');
      await expect(a.locator('.mutare-panou')).toHaveCount(0);
      // This page's order stays where it was; the other one alone has Bar 2.
      const deschise = (await comenzi(gazda)).filter((c) => c.status === 'deschisa').map((c) => c.masa_id);
      expect(deschise).toEqual([await idMasa(gazda, 'Masa 1'), await idMasa(gazda, 'Bar 2')]);
      // One Bar 2 on the map, with the order that took it.
      await a.getByRole('button', { name: '← Mese' }).click();
      await expect(a.locator('.masa', { hasText: /^Bar 2/ })).toHaveCount(1);
      await expect(a.locator('.masa', { hasText: /^Bar 2/ }).locator('.masa-detaliu')).toHaveText('14,00 lei');
    });
  }
});

const INCASATA = 'Comanda de la Masa 1 a fost deja încasată (numerar).';

test.describe('an order charged on another page', () => {
  for (const [caz, actiune, mesaj] of [
    ['is not moved', (a: Page) => muta(a, 'Terasa 2'), INCASATA],
    // Its unsent units never reached the kitchen, and the staff are told so.
    ['gets no kitchen ticket', (a: Page) => a.locator('.btn-bucatarie').click(), `${INCASATA} Produsele netrimise nu au ajuns la bucătărie.`],
    ['gets no bill', (a: Page) => a.getByRole('button', { name: 'Tipărește nota' }).click(), INCASATA],
  ] as const) {
    test(caz, async ({ page: a, gazda, imprimanta }) => {
      await seteaza(gazda, 'imprimanta_bucatarie_adresa', imprimanta.adresa);
      await deschidePagina(a, gazda);
      await deschideMasa(a, 'Masa 1');
      await adauga(a, 'Cafea', 'Espresso', 2);
      const b = await altaPagina(a, gazda);
      await deschideMasa(b, 'Masa 1');
      await b.getByRole('button', { name: 'Încasează' }).click();
      await b.getByRole('button', { name: 'Numerar' }).click();
      await expect(b.locator('.mese-ecran')).toBeVisible();

      await actiune(a);
      await expect(a.locator('.mese-ecran .form-eroare')).toHaveText(mesaj);
      await expect(a.locator('.masa', { hasText: /^Masa 1/ })).toHaveClass('masa masa-libera');
      expect(imprimanta.bonuri).toEqual([]);
      const [comanda] = await comenzi(gazda);
      expect(comanda).toMatchObject({ status: 'inchisa', masa_id: await idMasa(gazda, 'Masa 1') });
      expect(await liniiDb(gazda, comanda.id)).toEqual([{ nume_produs: 'Espresso', cantitate: 2, cantitate_trimisa: 0 }]);
    });
  }
});

test.describe('after another page moved the order, its ticket and its header name the table it is on', () => {
  for (const [caz, tipareste, asteptat] of [
    [
      'the kitchen ticket',
      (a: Page) => a.locator('.btn-bucatarie').click(),
      () => bonBucatarie('Terasa 2', 'Terasa', [{ nume: 'Espresso', cantitate: 1 }]),
    ],
    [
      'the bill',
      (a: Page) => a.getByRole('button', { name: 'Tipărește nota' }).click(),
      () => notaDePlata('Terasa 2', [{ nume: 'Espresso', cantitate: 1, pret_unitar_bani: 900 }], 900),
    ],
  ] as const) {
    test(caz, async ({ page: a, gazda, imprimanta }) => {
      await seteaza(gazda, 'imprimanta_bucatarie_adresa', imprimanta.adresa);
      await a.clock.setFixedTime(ORA);
      await deschidePagina(a, gazda);
      await deschideMasa(a, 'Masa 1');
      await adauga(a, 'Cafea', 'Espresso');
      const b = await altaPagina(a, gazda);
      await deschideMasa(b, 'Masa 1');
      await muta(b, 'Terasa 2');
      await expect(b.locator('.mese-ecran')).toBeVisible();

      await tipareste(a);
      expect([...(await imprimanta.urmatorulBon())]).toEqual(laOra(ORA, asteptat));
      await expect(a.locator('.pos-ecran h1')).toHaveText('Terasa 2');
      await expect(a.locator('.pos-ecran .subtitlu')).toHaveText('Terasa');
      await expect(a.locator('.nota-mutata')).toHaveText('Comanda a fost mutată la Terasa 2.');
      // This screen's later messages name the table the order is on.
      await deschideMasa(b, 'Terasa 2');
      await b.getByRole('button', { name: 'Încasează' }).click();
      await b.getByRole('button', { name: 'Card' }).click();
      await expect(b.locator('.mese-ecran')).toBeVisible();
      await a.getByRole('button', { name: 'Tipărește nota' }).click();
      await expect(a.locator('.mese-ecran .form-eroare')).toHaveText('Comanda de la Terasa 2 a fost deja încasată (card).');
    });
  }
});
