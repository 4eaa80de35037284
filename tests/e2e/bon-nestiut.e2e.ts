// A receipt only the register can tell of: the host was stopped between its mark and its rename
// and the file it had prepared is gone since. The order screen asks the staff, and their answer
// is final for that receipt, on every screen: it came out, and the order closes with nothing
// written; it did not, and the sale is charged again under a new name, its one receipt.
import type { Page } from '@playwright/test';
import { expect, deschidePagina } from './fixtures';
import { adauga, comenzi, deschideMasa, seteaza, testCuFolder as test } from './pos';
import type { GazdaTest } from './gazda';
import { bonuriEgaleCuComenzile, conectorBonuri } from './bonuri';

const INTREBARE = 'Nu se știe dacă bonul fiscal a ajuns la casa de marcat. Verifică pe casa de marcat.';
const MOMENT = '1716466500123';

async function plateste(page: Page, mod: 'Numerar' | 'Card') {
  await page.getByRole('button', { name: 'Încasează' }).click();
  await page.locator('.plata-optiuni button', { hasText: mod }).click();
}

// Masa 3 with two Papanasi, its charge by card recorded and its receipt's fate unknown, as a
// kill between the host's mark and its rename left it, the prepared file removed since. Answers
// the receipt's name.
async function bonNestiut(page: Page, gazda: GazdaTest, folder: string): Promise<string> {
  await seteaza(gazda, 'folder_bon_fiscal', folder);
  await deschidePagina(page, gazda);
  await deschideMasa(page, 'Masa 3');
  await adauga(page, 'Deserturi', 'Papanasi', 2);
  await page.getByRole('button', { name: '← Mese' }).click();
  const [{ id }] = (await comenzi(gazda)).filter((c) => c.status === 'deschisa');
  const nume = `bon_${MOMENT}_${id}.txt`;
  await gazda.executa("UPDATE comenzi SET mod_plata = 'card', inchisa_la = $2 WHERE id = $1", [
    id,
    JSON.stringify({ moment: MOMENT, folder, masa: 'Masa 3' }),
  ]);
  // The host's record is there once it has answered a write.
  await gazda.invoke('scrie_fisier', { folder: `${folder}-lipsa`, nume: 'bon_0_0.txt', continut: '' }).catch(() => {});
  await gazda.executa("INSERT INTO bonuri_fiscale (nume, soarta, folder) VALUES ($1, 'in curs', $2)", [nume, folder]);
  await deschideMasa(page, 'Masa 3');
  return nume;
}

for (const [raspuns, bonuriLuate] of [
  ['Bonul a ieșit', 0],
  ['Bonul nu a ieșit', 1],
] as const) {
  test(`asked, "${raspuns}": the order closes with ${bonuriLuate} receipt written`, async ({ page, gazda, folder }) => {
    const conector = conectorBonuri(folder);
    const nume = await bonNestiut(page, gazda, folder);
    await plateste(page, 'Card');
    await expect(page.locator('.intrebare-bon-text')).toHaveText(INTREBARE);
    // Asked again at every charge until answered; nothing is written meanwhile.
    await page.locator('.plata-optiuni button', { hasText: 'Card' }).click();
    await expect(page.locator('.intrebare-bon-text')).toHaveText(INTREBARE);
    expect(conector.luate).toEqual([]);
    await page.getByRole('button', { name: raspuns }).click();
    await expect(page.locator('.mese-ecran')).toBeVisible();
    const [c] = (await comenzi(gazda)).filter((r) => r.status === 'inchisa');
    expect(c).toMatchObject({ mod_plata: 'card', total_bani: 4800 });
    conector.opreste();
    expect(conector.luate).toHaveLength(bonuriLuate);
    expect(conector.luate.map((b) => b.fisier)).not.toContain(nume);
    if (bonuriLuate === 1) await bonuriEgaleCuComenzile(gazda, conector.luate);
  });
}

test('asked on two screens: the first answer stands, the second screen follows the order it closed', async ({ page: a, context, gazda, folder }) => {
  const conector = conectorBonuri(folder);
  await bonNestiut(a, gazda, folder);
  const b = await context.newPage();
  await deschidePagina(b, gazda);
  await deschideMasa(b, 'Masa 3');
  for (const p of [a, b]) {
    await plateste(p, 'Card');
    await expect(p.locator('.intrebare-bon-text')).toHaveText(INTREBARE);
  }
  await a.getByRole('button', { name: 'Bonul a ieșit' }).click();
  await expect(a.locator('.mese-ecran')).toBeVisible();
  await b.getByRole('button', { name: 'Bonul nu a ieșit' }).click();
  await expect(b.locator('.mese-ecran')).toBeVisible();
  await expect(b.getByText('Comanda de la Masa 3 a fost deja încasată (card).')).toBeVisible();
  conector.opreste();
  expect(conector.luate).toEqual([]);
  expect((await comenzi(gazda)).filter((r) => r.status === 'inchisa')).toHaveLength(1);
});
