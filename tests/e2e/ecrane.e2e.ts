// The two main screens at the window's default, smallest and a large size: nothing spills out
// of the window, the order screen's actions stay in view, long product names and a long bill with
// its panels open stay readable, and a screenshot of each is kept in build/screenshots/ for a look.
import { join } from 'node:path';
import type { Page } from '@playwright/test';
import { test, expect, deschidePagina, portInchis, type GazdaTest } from './fixtures';
import { adauga, deschideMasa, linie, seteaza } from './pos';

const DOSAR = join(__dirname, '..', '..', 'build', 'screenshots');

for (const [width, height] of [
  [1024, 700],
  [1280, 800],
  [1920, 1080],
]) {
  test(`the table map and an order fit a ${width}x${height} window`, async ({ page, gazda }) => {
    await page.setViewportSize({ width, height });
    await gazda.executa("INSERT INTO comenzi (masa_id) SELECT id FROM mese WHERE nume = 'Masa 5'");
    await deschidePagina(page, gazda);
    await expect(page.locator('.masa')).toHaveCount(14);
    const latimePagina = () => page.evaluate(() => document.documentElement.scrollWidth);
    expect(await latimePagina()).toBe(width);
    await page.screenshot({ path: join(DOSAR, `table-map-${width}x${height}.png`) });

    await deschideMasa(page, 'Masa 5');
    await adauga(page, 'Pizza', 'Pizza Quattro Formaggi', 2);
    await adauga(page, 'Bauturi', 'Vin pahar 150ml');
    await adauga(page, 'Deserturi', 'Tiramisu');
    await page.getByRole('button', { name: 'Încasează' }).click();
    expect(await latimePagina()).toBe(width);
    for (const sel of ['.nota-total', '.btn-bucatarie', '.plata-optiuni', '.categorie-activa']) {
      const cutie = (await page.locator(sel).boundingBox())!;
      expect(cutie.y + cutie.height, sel).toBeLessThanOrEqual(height);
      expect(cutie.x + cutie.width, sel).toBeLessThanOrEqual(width);
    }
    await page.screenshot({ path: join(DOSAR, `order-${width}x${height}.png`) });
  });
}

// Nine lines on Bar 1: more than the bill's list shows at once.
async function notaLunga(page: Page) {
  await deschideMasa(page, 'Bar 1');
  for (const produs of ['Pizza Margherita', 'Pizza Prosciutto', 'Pizza Quattro Formaggi', 'Pizza Diavola']) {
    await adauga(page, 'Pizza', produs);
  }
  for (const produs of ['Apa plata 0.5l', 'Apa minerala 0.5l', 'Cola 0.33l', 'Bere draft 0.4l', 'Vin pahar 150ml']) {
    await adauga(page, 'Bauturi', produs);
  }
}

test('a long bill scrolls inside its list; the actions stay in view', async ({ page, gazda }) => {
  await page.setViewportSize({ width: 1024, height: 700 });
  await deschidePagina(page, gazda);
  await notaLunga(page);
  const lista = page.locator('.nota-linii');
  expect(await lista.evaluate((e) => e.scrollHeight > e.clientHeight)).toBe(true);
  const incaseaza = (await page.getByRole('button', { name: 'Încasează' }).boundingBox())!;
  expect(incaseaza.y + incaseaza.height).toBeLessThanOrEqual(700);
  expect(await page.evaluate(() => document.documentElement.scrollHeight)).toBe(700);
});

test.describe('at 1024x768', () => {
  test.beforeEach(({ page }) => page.setViewportSize({ width: 1024, height: 768 }));

  test('a product name too long for its button is cut; every price stays inside', async ({ page, gazda }) => {
    await gazda.executa(`INSERT INTO produse (categorie_id, nume, pret_bani, cota_tva, pozitie) VALUES
      (1, 'Pizza cu sos de roșii, mozzarella, ciuperci și șuncă presată', 4500, 11, 5),
      (1, 'Pizza Quattro Stagioni cu anghinare, măsline negre și ardei copt în cuptor cu lemne', 4900, 11, 6),
      (1, 'Pizzaquattrostagioniconcarciofiolivenereepeperoni', 4700, 11, 7)`);
    await deschidePagina(page, gazda);
    await deschideMasa(page, 'Masa 5');
    const produse = page.locator('.produs');
    await expect(produse).toHaveCount(7);
    const cutii = await produse.evaluateAll((butoane) =>
      butoane.map((b) => ({
        buton: b.getBoundingClientRect().toJSON(),
        pret: b.querySelector('.produs-pret')!.getBoundingClientRect().toJSON(),
        nume: b.querySelector('.produs-nume')!.getBoundingClientRect().height,
      })),
    );
    // "Pizza Diavola" takes one line.
    const unRand = Math.min(...cutii.map((c) => c.nume));
    for (const { buton, pret, nume } of cutii) {
      expect(pret.bottom).toBeLessThanOrEqual(buton.bottom);
      expect(pret.right).toBeLessThanOrEqual(buton.right);
      expect(Math.round(nume / unRand)).toBeLessThanOrEqual(3);
    }
    await page.screenshot({ path: join(DOSAR, 'order-long-names-1024x768.png') });
  });

  // Masa 5's bill: 12 units of each of three names of 80 characters and more, the last without
  // a blank, then an Espresso.
  const FARA_BLANCURI = 'Pizzaquattrostagioni'.repeat(4);
  const CU_BLANCURI = [
    'Pizza Quattro Stagioni cu anghinare, măsline negre și ardei copt în cuptor cu lemne',
    'Salată de vară cu roșii, castraveți, ardei copți, brânză de burduf și ceapă roșie',
  ];
  async function notaCuNumeLungi(page: Page, gazda: GazdaTest) {
    const lungi = [...CU_BLANCURI, FARA_BLANCURI];
    await gazda.executa(
      'INSERT INTO produse (categorie_id, nume, pret_bani, cota_tva, pozitie) VALUES (1, $1, 4900, 11, 5), (1, $2, 4500, 11, 6), (1, $3, 9400, 11, 7)',
      lungi,
    );
    await gazda.executa("INSERT INTO comenzi (masa_id) SELECT id FROM mese WHERE nume = 'Masa 5'");
    for (const nume of [...lungi, 'Espresso']) {
      await gazda.executa(
        `INSERT INTO comenzi_linii (comanda_id, produs_id, nume_produs, pret_unitar_bani, cota_tva, cantitate)
         SELECT 1, id, nume, pret_bani, cota_tva, CASE WHEN nume = 'Espresso' THEN 1 ELSE 12 END FROM produse WHERE nume = $1`,
        [nume],
      );
    }
    await deschidePagina(page, gazda);
    await deschideMasa(page, 'Masa 5');
    await expect(page.locator('.nota-linie')).toHaveCount(4);
  }

  test('a long product name, with blanks or none, wraps inside the bill; its amount shows; a tap shows it whole', async ({
    page,
    gazda,
  }) => {
    await notaCuNumeLungi(page, gazda);
    const masoara = () =>
      page.locator('.nota-linie').evaluateAll((linii) =>
        linii.map((l) => {
          const cutie = (s: string) => l.querySelector(s)!.getBoundingClientRect().toJSON();
          const nume = l.querySelector('.linie-nume')!;
          return {
            panou: l.closest('.panou-nota')!.getBoundingClientRect().toJSON(),
            linie: l.getBoundingClientRect().toJSON(),
            nume: cutie('.linie-nume'),
            suma: cutie('.linie-suma'),
            intreg: nume.scrollHeight <= nume.clientHeight,
          };
        }),
      );
    const unRand = (await masoara())[3].nume.height;
    for (const { panou, linie, nume, suma } of await masoara()) {
      expect(linie.right).toBeLessThanOrEqual(panou.right);
      expect(nume.right).toBeLessThanOrEqual(suma.left);
      expect(suma.right).toBeLessThanOrEqual(linie.right);
      expect(suma.width).toBeGreaterThan(0);
      expect(Math.round(nume.height / unRand)).toBeLessThanOrEqual(3);
    }
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBe(1024);

    await linie(page, FARA_BLANCURI).locator('.linie-nume').click();
    const intreaga = (await masoara())[2];
    expect(intreaga.intreg).toBe(true);
    expect(intreaga.suma.right).toBeLessThanOrEqual(intreaga.linie.right);
    await page.screenshot({ path: join(DOSAR, 'order-long-line-names-1024x768.png') });
  });

  for (const { nota, deschide, cate, poza } of [
    {
      nota: 'a long bill',
      deschide: async (page: Page, gazda: GazdaTest) => {
        await deschidePagina(page, gazda);
        await notaLunga(page);
      },
      cate: ['three', 3],
      poza: 'order-panels-open-1024x768.png',
    },
    { nota: 'a bill of long names', deschide: notaCuNumeLungi, cate: ['two', 2], poza: 'order-long-line-names-panels-open-1024x768.png' },
  ] as const) {
    test(`${nota} with a message, the move panel and the payment choice open keeps ${cate[0]} lines in view`, async ({
      page,
      gazda,
    }) => {
      await seteaza(gazda, 'imprimanta_bucatarie_adresa', await portInchis());
      await deschide(page, gazda);
      await page.getByRole('button', { name: 'Tipărește nota' }).click();
      await expect(page.locator('.panou-nota .form-eroare')).toBeVisible();
      await page.getByRole('button', { name: 'Mută masa' }).click();
      await page.getByRole('button', { name: 'Încasează' }).click();

      // In view: inside the list, the panel and the window alike.
      const lista = (await page.locator('.nota-linii').boundingBox())!;
      const panou = (await page.locator('.panou-nota').boundingBox())!;
      const sus = Math.max(lista.y, panou.y, 0);
      const jos = Math.min(lista.y + lista.height, panou.y + panou.height, 768);
      const intregi = [];
      for (const l of await page.locator('.nota-linie').all()) {
        const b = (await l.boundingBox())!;
        if (b.y >= sus && b.y + b.height <= jos) intregi.push(b);
      }
      expect(intregi.length).toBeGreaterThanOrEqual(cate[1]);
      expect(await page.evaluate(() => document.documentElement.scrollHeight)).toBe(768);
      await page.screenshot({ path: join(DOSAR, poza) });
    });
  }
});
