// The journal of stock movements: five spans a row, the sign and colour of the quantity, the
// empty note, and only the latest 100, newest first.
import { test, expect } from './fixtures';
import { alegeTab, deschideGestiune, ingrediente } from './gestiune';

test('with no movement the journal shows its empty note', async ({ page, gazda }) => {
  await ingrediente(gazda, ['Faina', 'kg', 3]);
  await deschideGestiune(page, gazda);
  await alegeTab(page, 'Mișcări');
  await expect(page.locator('.admin-tab .admin-lista .setari-explicatie')).toHaveText('Nicio mișcare de stoc încă.');
  await expect(page.locator('.admin-rand')).toHaveCount(0);
});

test('a receipt shows with "+", a sale\'s consumption with "-" in stoc-negativ, each row with its five spans', async ({ page, gazda }) => {
  const { Faina, Lapte } = await ingrediente(gazda, ['Faina', 'kg', 0], ['Lapte', 'l', 0]);
  const scrie = (id: number, tip: string, cantitate: number, referinta: string | null, data: string) =>
    gazda.executa('INSERT INTO miscari_stoc (ingredient_id, tip, cantitate, referinta, data) VALUES ($1, $2, $3, $4, $5)', [
      id,
      tip,
      cantitate,
      referinta,
      data,
    ]);
  await scrie(Faina, 'intrare', 25, 'NIR F-102', '2026-03-01 09:15:00');
  await scrie(Faina, 'consum', -0.25, 'comanda #7', '2026-03-01 13:02:41');
  await scrie(Lapte, 'ajustare', 1.0625, null, '2026-03-02 08:00:00');
  await deschideGestiune(page, gazda);
  await alegeTab(page, 'Mișcări');

  const randuri = page.locator('.admin-rand');
  await expect(randuri).toHaveCount(3);
  await expect(page.locator('.admin-lista .setari-explicatie')).toHaveCount(0);
  const asteptate = [
    [['rand-detaliu', '2026-03-02 08:00:00'], ['rand-nume', 'Lapte'], ['rand-detaliu', 'Ajustare'], ['rand-suma', '+1.063 l'], ['rand-detaliu', '']],
    [['rand-detaliu', '2026-03-01 13:02:41'], ['rand-nume', 'Faina'], ['rand-detaliu', 'Consum'], ['rand-suma stoc-negativ', '-0.250 kg'], ['rand-detaliu', 'comanda #7']],
    [['rand-detaliu', '2026-03-01 09:15:00'], ['rand-nume', 'Faina'], ['rand-detaliu', 'Intrare'], ['rand-suma', '+25.000 kg'], ['rand-detaliu', 'NIR F-102']],
  ];
  for (const [i, spans] of asteptate.entries()) {
    const gasite = await randuri.nth(i).evaluate((r) => [...r.children].map((c) => [c.tagName, c.className, c.textContent]));
    expect(gasite).toEqual(spans.map(([cls, text]) => ['SPAN', cls, text]));
  }
});

test('of 150 movements the journal shows the latest 100, newest first', async ({ page, gazda }) => {
  const { Faina } = await ingrediente(gazda, ['Faina', 'kg', 0]);
  await gazda.executa(
    `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150)
     INSERT INTO miscari_stoc (ingredient_id, tip, cantitate, referinta) SELECT $1, 'intrare', i, 'NIR ' || i FROM n`,
    [Faina],
  );
  await deschideGestiune(page, gazda);
  await alegeTab(page, 'Mișcări');
  const referinte = page.locator('.admin-rand .rand-detaliu:nth-child(5)');
  await expect(referinte).toHaveCount(100);
  expect(await referinte.allTextContents()).toEqual(Array.from({ length: 100 }, (_, i) => `NIR ${150 - i}`));
  await expect(page.locator('.admin-rand .rand-suma').first()).toHaveText('+150.000 kg');
});

test('a movement stored as an infinity shows "?" and the journal still lists every movement', async ({ page, gazda }) => {
  const { Faina } = await ingrediente(gazda, ['Faina', 'kg', 0]);
  for (const [cantitate, referinta] of [
    [2, 'NIR 1'],
    [-1e308, 'comanda #3'],
  ] as const) {
    await gazda.executa("INSERT INTO miscari_stoc (ingredient_id, tip, cantitate, referinta) VALUES ($1, 'consum', $2, $3)", [
      Faina,
      cantitate,
      referinta,
    ]);
  }
  await gazda.executa("UPDATE miscari_stoc SET cantitate = cantitate * 10 WHERE referinta = 'comanda #3'");
  await deschideGestiune(page, gazda);
  await alegeTab(page, 'Mișcări');
  await expect(page.locator('.admin-rand .rand-suma')).toHaveText(['? kg', '+2.000 kg']);
  await expect(page.locator('.admin-tab .setari-explicatie')).toHaveCount(0);
});

test('at 1024x768 a movement\'s date stays on one line beside a long name and a long reference', async ({ page, gazda }) => {
  await page.setViewportSize({ width: 1024, height: 768 });
  const lung = 'Făină albă tip 000 pentru pizza napoletană de la moara veche din Sânmartin, în saci de câte douăzeci';
  const ids = await ingrediente(gazda, [lung, 'kg', 0], ['Lapte', 'l', 0]);
  for (const [nume, referinta] of [
    [lung, 'NIR FACTURA-2026-000123 / Depozitul central Livada SRL, aviz de însoțire 4471'],
    ['Lapte', 'NIR F-1'],
  ]) {
    await gazda.executa(
      "INSERT INTO miscari_stoc (ingredient_id, tip, cantitate, referinta, data) VALUES ($1, 'intrare', 25, $2, '2026-03-01 09:15:00')",
      [ids[nume], referinta],
    );
  }
  await deschideGestiune(page, gazda);
  await alegeTab(page, 'Mișcări');
  const inaltime = async (nume: string) =>
    (await page.locator('.admin-rand', { hasText: nume }).locator('.rand-detaliu').first().boundingBox())!.height;
  await expect(page.locator('.admin-rand')).toHaveCount(2);
  expect(await inaltime(lung)).toBe(await inaltime('Lapte'));
});
