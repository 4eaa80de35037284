// The two main screens at the window's default, smallest and a large size: nothing spills out
// of the window, the order screen's actions stay in view, and a screenshot of each is kept in
// build/screenshots/ for a look.
import { join } from 'node:path';
import { test, expect, deschidePagina } from './fixtures';
import { adauga, deschideMasa } from './pos';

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

test('a long bill scrolls inside its list; the actions stay in view', async ({ page, gazda }) => {
  await page.setViewportSize({ width: 1024, height: 700 });
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Bar 1');
  for (const produs of ['Pizza Margherita', 'Pizza Prosciutto', 'Pizza Quattro Formaggi', 'Pizza Diavola']) {
    await adauga(page, 'Pizza', produs);
  }
  for (const produs of ['Apa plata 0.5l', 'Apa minerala 0.5l', 'Cola 0.33l', 'Bere draft 0.4l', 'Vin pahar 150ml']) {
    await adauga(page, 'Bauturi', produs);
  }
  const lista = page.locator('.nota-linii');
  expect(await lista.evaluate((e) => e.scrollHeight > e.clientHeight)).toBe(true);
  const incaseaza = (await page.getByRole('button', { name: 'Încasează' }).boundingBox())!;
  expect(incaseaza.y + incaseaza.height).toBeLessThanOrEqual(700);
  expect(await page.evaluate(() => document.documentElement.scrollHeight)).toBe(700);
});
