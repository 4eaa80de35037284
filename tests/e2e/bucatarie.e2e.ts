import { test, expect, deschidePagina, portInchis } from './fixtures';
import { bonBucatarie } from '../../page/src/tickets';
import { adauga, comenzi, deschideMasa, laOra, liniiDb, seteaza, tineComanda } from './pos';

// The page's clock and this process's stand at the same minute, so the expected ticket is the
// builder's own output, date line included.
const ORA = new Date(2024, 4, 23, 14, 5);
const FARA_IMPRIMANTA = 'Imprimanta nu e configurată. Mergi la Administrare → Setări.';

test('the kitchen ticket prints the unsent units and the label turns to "Trimis la bucătărie ✓"', async ({
  page,
  gazda,
  imprimanta,
}) => {
  await seteaza(gazda, 'imprimanta_bucatarie_adresa', imprimanta.adresa);
  await page.clock.setFixedTime(ORA);
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Terasa 3');
  await adauga(page, 'Deserturi', 'Papanasi', 2);
  await adauga(page, 'Cafea', 'Espresso');
  const buton = page.locator('.btn-bucatarie');
  await expect(buton).toHaveText('Trimite la bucătărie (3)');

  await buton.click();
  const bon = await imprimanta.urmatorulBon();
  const asteptat = laOra(ORA, () =>
    bonBucatarie('Terasa 3', 'Terasa', [
      { nume: 'Papanasi', cantitate: 2 },
      { nume: 'Espresso', cantitate: 1 },
    ]),
  );
  expect([...bon]).toEqual(asteptat);
  await expect(buton).toHaveText('Trimis la bucătărie ✓');
  await expect(buton).toBeDisabled();
  const [{ id }] = await comenzi(gazda);
  expect((await liniiDb(gazda, id)).map((l) => l.cantitate_trimisa)).toEqual([2, 1]);

  // Only what was added since goes on the next ticket.
  await adauga(page, 'Cafea', 'Espresso');
  await expect(buton).toHaveText('Trimite la bucătărie (1)');
  await buton.click();
  const alDoilea = await imprimanta.urmatorulBon();
  expect([...alDoilea]).toEqual(laOra(ORA, () => bonBucatarie('Terasa 3', 'Terasa', [{ nume: 'Espresso', cantitate: 1 }])));
  await expect(buton).toHaveText('Trimis la bucătărie ✓');
});

test('units added while the ticket prints stay unsent and go on the next ticket', async ({ page, gazda, imprimanta }) => {
  await seteaza(gazda, 'imprimanta_bucatarie_adresa', imprimanta.adresa);
  await page.clock.setFixedTime(ORA);
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 1');
  await adauga(page, 'Pizza', 'Pizza Diavola', 2);

  const tipar = await tineComanda(page, 'tipareste_raw');
  const buton = page.locator('.btn-bucatarie');
  await buton.click();
  await tipar.sosit;
  await expect(buton).toHaveText('Se tipărește…');
  await expect(buton).toBeDisabled();
  await expect(page.getByRole('button', { name: 'Tipărește nota' })).toBeDisabled();
  // The order stays editable while the ticket prints.
  await adauga(page, 'Pizza', 'Pizza Diavola');
  await adauga(page, 'Cafea', 'Latte');
  tipar.elibereaza();

  const bon = await imprimanta.urmatorulBon();
  expect([...bon]).toEqual(laOra(ORA, () => bonBucatarie('Masa 1', 'Salon', [{ nume: 'Pizza Diavola', cantitate: 2 }])));
  await expect(buton).toHaveText('Trimite la bucătărie (2)');
  const [{ id }] = await comenzi(gazda);
  expect(await liniiDb(gazda, id)).toEqual([
    { nume_produs: 'Pizza Diavola', cantitate: 3, cantitate_trimisa: 2 },
    { nume_produs: 'Latte', cantitate: 1, cantitate_trimisa: 0 },
  ]);

  await buton.click();
  const urmatorul = await imprimanta.urmatorulBon();
  expect([...urmatorul]).toEqual(
    laOra(ORA, () =>
      bonBucatarie('Masa 1', 'Salon', [
        { nume: 'Pizza Diavola', cantitate: 1 },
        { nume: 'Latte', cantitate: 1 },
      ]),
    ),
  );
  await expect(buton).toHaveText('Trimis la bucătărie ✓');
});

test('with no kitchen printer set, the message says so and nothing is printed or marked', async ({
  page,
  gazda,
  imprimanta,
}) => {
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 1');
  await adauga(page, 'Cafea', 'Espresso');
  await page.locator('.btn-bucatarie').click();
  await expect(page.locator('.form-eroare')).toHaveText(FARA_IMPRIMANTA);
  await expect(page.locator('.btn-bucatarie')).toHaveText('Trimite la bucătărie (1)');
  await expect(page.locator('.btn-bucatarie')).toBeEnabled();

  // The message stays while the order changes.
  await adauga(page, 'Cafea', 'Espresso');
  await expect(page.locator('.form-eroare')).toHaveText(FARA_IMPRIMANTA);
  const [{ id }] = await comenzi(gazda);
  expect((await liniiDb(gazda, id)).map((l) => l.cantitate_trimisa)).toEqual([0]);
  expect(imprimanta.bonuri).toEqual([]);

  // An empty value is not set either.
  await seteaza(gazda, 'imprimanta_bucatarie_adresa', '');
  await page.locator('.btn-bucatarie').click();
  await expect(page.locator('.form-eroare')).toHaveText(FARA_IMPRIMANTA);
});

test('a printer that refuses shows the host text and leaves the units unsent', async ({ page, gazda, imprimanta }) => {
  const adresa = await portInchis();
  await seteaza(gazda, 'imprimanta_bucatarie_adresa', adresa);
  const textHost = await gazda.invoke('tipareste_raw', { adresa, date: [27, 64] }).then(
    () => 'no failure',
    (e: Error) => e.message,
  );
  expect(textHost).toContain(`Nu mă pot conecta la imprimanta ${adresa}: `);

  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 6');
  await adauga(page, 'Grill', 'Ceafa de porc');
  await page.locator('.btn-bucatarie').click();
  await expect(page.locator('.form-eroare')).toHaveText(textHost);
  await expect(page.locator('.btn-bucatarie')).toHaveText('Trimite la bucătărie (1)');
  const [{ id }] = await comenzi(gazda);
  expect((await liniiDb(gazda, id)).map((l) => l.cantitate_trimisa)).toEqual([0]);

  // The next printing action clears the message.
  await seteaza(gazda, 'imprimanta_bucatarie_adresa', imprimanta.adresa);
  await page.locator('.btn-bucatarie').click();
  await imprimanta.urmatorulBon();
  await expect(page.locator('.btn-bucatarie')).toHaveText('Trimis la bucătărie ✓');
  await expect(page.locator('.form-eroare')).toHaveCount(0);
});
