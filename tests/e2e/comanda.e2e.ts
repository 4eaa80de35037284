import { test, expect, deschidePagina, blocheazaScrierea } from './fixtures';
import { adauga, comenzi, deschideMasa, linie, liniiDb, produs, stocata } from './pos';

test('adding, repeating and removing units', async ({ page, gazda }) => {
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 1');
  await expect(page.locator('.pos-ecran .subtitlu')).toHaveText('Salon');
  await expect(page.locator('.categorie')).toHaveText(['Pizza', 'Paste', 'Grill', 'Salate', 'Deserturi', 'Cafea', 'Bauturi']);
  await expect(page.locator('.categorie-activa')).toHaveText('Pizza');
  await expect(page.locator('.produs .produs-nume')).toHaveText([
    'Pizza Margherita',
    'Pizza Prosciutto',
    'Pizza Quattro Formaggi',
    'Pizza Diavola',
  ]);
  await expect(page.locator('.produs .produs-pret').first()).toHaveText('32,00 lei');
  await expect(page.locator('.nota-goala')).toHaveText('Nicio comandă încă.');
  await expect(page.locator('.nota-total')).toHaveText('Total0,00 lei');
  const bucatarie = page.locator('.btn-bucatarie');
  await expect(bucatarie).toHaveText('Trimite la bucătărie');
  await expect(bucatarie).toBeDisabled();
  await expect(page.getByRole('button', { name: 'Încasează' })).toBeDisabled();
  await expect(page.getByRole('button', { name: 'Tipărește nota' })).toBeDisabled();
  await expect(page.getByRole('button', { name: 'Mută masa' })).toBeDisabled();

  await adauga(page, 'Pizza', 'Pizza Margherita', 2);
  await adauga(page, 'Deserturi', 'Papanasi');
  await expect(page.locator('.categorie-activa')).toHaveText('Deserturi');
  await expect(page.locator('.nota-goala')).toHaveCount(0);
  await expect(page.locator('.nota-linie')).toHaveCount(2);
  await expect(linie(page, 'Pizza Margherita').locator('.btn-minus')).toHaveText('−');
  await expect(linie(page, 'Pizza Margherita').locator('.linie-suma')).toHaveText('64,00 lei');
  await expect(page.locator('.nota-total span').last()).toHaveText('88,00 lei');
  await expect(bucatarie).toHaveText('Trimite la bucătărie (3)');
  await expect(page.getByRole('button', { name: 'Încasează' })).toBeEnabled();

  const [{ id }] = await comenzi(gazda);
  expect(await liniiDb(gazda, id)).toEqual([
    { nume_produs: 'Pizza Margherita', cantitate: 2, cantitate_trimisa: 0 },
    { nume_produs: 'Papanasi', cantitate: 1, cantitate_trimisa: 0 },
  ]);

  await linie(page, 'Pizza Margherita').locator('.btn-minus').click();
  await expect(linie(page, 'Pizza Margherita').locator('.linie-cant')).toHaveText('1×');
  await linie(page, 'Pizza Margherita').locator('.btn-minus').click();
  await expect(linie(page, 'Pizza Margherita')).toHaveCount(0);
  await expect(page.locator('.nota-total span').last()).toHaveText('24,00 lei');
  await linie(page, 'Papanasi').locator('.btn-minus').click();
  await expect(page.locator('.nota-goala')).toBeVisible();
  await expect(bucatarie).toHaveText('Trimite la bucătărie');
  await stocata(page);
  expect(await liniiDb(gazda, id)).toEqual([]);
});

test('taking off a sent unit keeps the rest counted as sent', async ({ page, gazda }) => {
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 1');
  await adauga(page, 'Cafea', 'Cappuccino', 3);
  await gazda.executa('UPDATE comenzi_linii SET cantitate_trimisa = cantitate');
  // Leaving and coming back reads the lines again.
  await page.getByRole('button', { name: '← Mese' }).click();
  await deschideMasa(page, 'Masa 1');
  await expect(page.locator('.btn-bucatarie')).toHaveText('Trimis la bucătărie ✓');
  await expect(page.locator('.btn-bucatarie')).toBeDisabled();
  await linie(page, 'Cappuccino').locator('.btn-minus').click();
  await expect(linie(page, 'Cappuccino').locator('.linie-cant')).toHaveText('2×');
  await expect(page.locator('.btn-bucatarie')).toHaveText('Trimis la bucătărie ✓');
  await adauga(page, 'Cafea', 'Cappuccino');
  await expect(page.locator('.btn-bucatarie')).toHaveText('Trimite la bucătărie (1)');
});

test('the first category is chosen on every opening; its products only', async ({ page, gazda }) => {
  await gazda.executa("UPDATE categorii SET activ = 0 WHERE nume = 'Pizza'");
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 1');
  await expect(page.locator('.categorie-activa')).toHaveText('Paste');
  await page.locator('.categorie', { hasText: 'Bauturi' }).click();
  await expect(page.locator('.produs')).toHaveCount(5);
  await page.getByRole('button', { name: '← Mese' }).click();
  await deschideMasa(page, 'Masa 2');
  await expect(page.locator('.categorie-activa')).toHaveText('Paste');
  await expect(page.locator('.produs-nume', { hasText: 'Pizza' })).toHaveCount(0);
});

test('the bill panel stays 340 px wide; the products take the rest', async ({ page, gazda }) => {
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 1');
  await adauga(page, 'Pizza', 'Pizza Quattro Formaggi');
  for (const [width, height] of [
    [1024, 700],
    [1280, 800],
    [1920, 1080],
  ]) {
    await page.setViewportSize({ width, height });
    const nota = (await page.locator('.panou-nota').boundingBox())!;
    const produse = (await page.locator('.panou-produse').boundingBox())!;
    expect(nota.width).toBe(340);
    expect(nota.x + nota.width).toBe(width);
    expect(produse.width).toBe(width - 340);
    // Laid out to the window's height: nothing below the fold.
    const ecran = (await page.locator('.pos-ecran').boundingBox())!;
    expect(ecran.height).toBe(height);
    expect(await page.evaluate(() => document.documentElement.scrollHeight)).toBe(height);
  }
});

test.describe('on a long bill at 1024 × 768', () => {
  test.use({ viewport: { width: 1024, height: 768 } });

  test('the line a tap adds to or creates is brought into view', async ({ page, gazda }) => {
    // One line of every product up to the wine, in product order: the list scrolls.
    await gazda.executa("INSERT INTO comenzi (masa_id) SELECT id FROM mese WHERE nume = 'Masa 2'");
    await gazda.executa(
      "INSERT INTO comenzi_linii (comanda_id, produs_id, nume_produs, pret_unitar_bani, cota_tva) SELECT 1, id, nume, pret_bani, cota_tva FROM produse WHERE nume != 'Vin pahar 150ml' ORDER BY id",
    );
    await deschidePagina(page, gazda);
    await deschideMasa(page, 'Masa 2');
    const lista = page.locator('.nota-linii');
    await expect(linie(page, 'Bere draft 0.4l')).not.toBeInViewport();

    await adauga(page, 'Bauturi', 'Bere draft 0.4l');
    await expect(linie(page, 'Bere draft 0.4l').locator('.linie-cant')).toHaveText('2×');
    await expect(linie(page, 'Bere draft 0.4l')).toBeInViewport();

    await lista.evaluate((l) => (l.scrollTop = 0));
    await expect(linie(page, 'Bere draft 0.4l')).not.toBeInViewport();
    await adauga(page, 'Bauturi', 'Vin pahar 150ml');
    await expect(linie(page, 'Vin pahar 150ml')).toBeInViewport();

    // And back up to a line at the top.
    await adauga(page, 'Pizza', 'Pizza Margherita');
    await expect(linie(page, 'Pizza Margherita')).toBeInViewport();
  });
});

test('a unit the busy database did not store names its product, in Romanian, with what to do', async ({ page, gazda }) => {
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 1');
  await adauga(page, 'Cafea', 'Espresso');
  // Another connection holds the write lock past the host's wait.
  const elibereaza = await blocheazaScrierea(gazda);
  try {
    await produs(page, 'Latte').click();
    await expect(page.locator('.form-eroare')).toHaveText(
      /^Nu s-a adăugat: Latte — Baza de date e ocupată de alt ecran\. Încearcă din nou\. \(detalii: error returned from database: .+\)$/,
    );
  } finally {
    await elibereaza();
  }
  await stocata(page);
  await expect(linie(page, 'Latte')).toHaveCount(0);
  const [{ id }] = await comenzi(gazda);
  expect(await liniiDb(gazda, id)).toEqual([{ nume_produs: 'Espresso', cantitate: 1, cantitate_trimisa: 0 }]);
});
