import { test, expect, deschidePagina, pornesteImprimanta } from './fixtures';
import { notaDePlata } from '../../page/src/tickets';
import { adauga, comenzi, deschideMasa, laOra, liniiDb, seteaza } from './pos';

const ORA = new Date(2024, 4, 23, 14, 5);
const NOTA = () =>
  laOra(ORA, () =>
    notaDePlata(
      'Masa 3',
      [
        { nume: 'Papanasi', cantitate: 2, pret_unitar_bani: 2400 },
        { nume: 'Espresso', cantitate: 1, pret_unitar_bani: 900 },
      ],
      5700,
    ),
  );

async function comandaMasa3(page: import('@playwright/test').Page) {
  await deschideMasa(page, 'Masa 3');
  await adauga(page, 'Deserturi', 'Papanasi', 2);
  await adauga(page, 'Cafea', 'Espresso');
}

test('with no bill printer set, the bill goes to the kitchen printer', async ({ page, gazda, imprimanta }) => {
  await seteaza(gazda, 'imprimanta_bucatarie_adresa', imprimanta.adresa);
  await page.clock.setFixedTime(ORA);
  await deschidePagina(page, gazda);
  await comandaMasa3(page);
  await page.getByRole('button', { name: 'Tipărește nota' }).click();
  expect([...(await imprimanta.urmatorulBon())]).toEqual(NOTA());

  // The bill marks nothing and can be printed again.
  await expect(page.getByRole('button', { name: 'Tipărește nota' })).toBeEnabled();
  await page.getByRole('button', { name: 'Tipărește nota' }).click();
  expect([...(await imprimanta.urmatorulBon())]).toEqual(NOTA());
  const [{ id }] = await comenzi(gazda);
  expect((await liniiDb(gazda, id)).map((l) => l.cantitate_trimisa)).toEqual([0, 0]);
  await expect(page.locator('.btn-bucatarie')).toHaveText('Trimite la bucătărie (3)');
});

test('the bill goes to the bill printer when one is set', async ({ page, gazda, imprimanta }) => {
  const note = await pornesteImprimanta();
  try {
    await seteaza(gazda, 'imprimanta_bucatarie_adresa', imprimanta.adresa);
    await seteaza(gazda, 'imprimanta_note_adresa', note.adresa);
    await page.clock.setFixedTime(ORA);
    await deschidePagina(page, gazda);
    await comandaMasa3(page);
    await page.getByRole('button', { name: 'Tipărește nota' }).click();
    expect([...(await note.urmatorulBon())]).toEqual(NOTA());
    expect(imprimanta.bonuri).toEqual([]);
  } finally {
    await note.inchide();
  }
});

test('with no printer at all, the bill button says so', async ({ page, gazda }) => {
  await deschidePagina(page, gazda);
  await comandaMasa3(page);
  await page.getByRole('button', { name: 'Tipărește nota' }).click();
  await expect(page.locator('.form-eroare')).toHaveText('Imprimanta nu e configurată. Mergi la Administrare → Setări.');
  await expect(page.getByRole('button', { name: 'Tipărește nota' })).toBeEnabled();
});
