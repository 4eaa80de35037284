// Two windows on one database editing the same row: a save from the form opened first writes
// only what it changed, so it never undoes the other window's save; where both changed the same
// field it writes nothing and says so, with the value stored beside the field.
import { test, expect, type GazdaTest } from './fixtures';
import { alegeTab, camp, deschideAdministrare, rand } from './admin';
import { alegeTab as alegeTabGestiune, deschideGestiune, ingrediente } from './gestiune';
import type { Page } from '@playwright/test';
import { tineComanda } from './pos';

interface Caz {
  caz: string;
  // Opens the row's screen and tab; shows the tab afresh, so that its list is read again.
  deschide: (p: Page, gazda: GazdaTest) => Promise<void>;
  reciteste: (p: Page) => Promise<void>;
  // The row as stored: its columns by name.
  stocat: (gazda: GazdaTest) => Promise<Record<string, unknown>>;
  nume: string;
  // The field the other window changes (B), and the one this window changes (A): label, the
  // value typed, the column's value stored then.
  b: readonly [eticheta: string, text: string, stocat: unknown];
  a: readonly [eticheta: string, text: string, stocat: unknown];
  // The same field of B's, then typed by both: B's value, what the note shows of it, A's value.
  amandoi: readonly [b: string, stocat: unknown, nota: string, a: string, stocatA: unknown];
  // A's value of its own field in the second round, and its column then.
  aDinNou: readonly [text: string, stocat: unknown];
  coloane: readonly [b: string, a: string];
  // The row's name after each round, and what the refusal names.
  numeDupa: readonly [string, string];
  ce: string;
}

const admin = (tab: 'Produse' | 'Categorii' | 'Mese', alt: 'Produse' | 'Mese') => ({
  deschide: async (p: Page, gazda: GazdaTest) => {
    await deschideAdministrare(p, gazda);
    await alegeTab(p, tab);
  },
  reciteste: async (p: Page) => {
    await alegeTab(p, alt);
    await alegeTab(p, tab);
  },
});

const unRand = async (gazda: GazdaTest, sql: string) => (await gazda.sql(sql))[0];

const CAZURI: Caz[] = [
  {
    caz: 'a product: the price set elsewhere, the name here',
    ...admin('Produse', 'Mese'),
    stocat: (g) => unRand(g, 'SELECT nume, pret_bani FROM produse WHERE id = 1'),
    nume: 'Pizza Margherita',
    b: ['Preț (lei, cu TVA)', '35,00', 3500],
    a: ['Denumire', 'Pizza Margherita mare', 'Pizza Margherita mare'],
    amandoi: ['36,00', 3600, '36,00', '33,50', 3350],
    aDinNou: ['Pizza Margherita XL', 'Pizza Margherita XL'],
    coloane: ['pret_bani', 'nume'],
    numeDupa: ['Pizza Margherita mare', 'Pizza Margherita XL'],
    ce: 'Produsul Pizza Margherita mare',
  },
  {
    caz: 'a category: the name set elsewhere, the position here',
    ...admin('Categorii', 'Produse'),
    stocat: (g) => unRand(g, 'SELECT nume, pozitie FROM categorii WHERE id = 2'),
    nume: 'Paste',
    b: ['Denumire', 'Paste fresche', 'Paste fresche'],
    a: ['Poziție', '9', 9],
    amandoi: ['Paste de casă', 'Paste de casă', 'Paste de casă', 'Paste italiene', 'Paste italiene'],
    aDinNou: ['4', 4],
    coloane: ['nume', 'pozitie'],
    numeDupa: ['Paste fresche', 'Paste italiene'],
    ce: 'Categoria Paste fresche',
  },
  {
    caz: 'a table: the zone set elsewhere, the name here',
    ...admin('Mese', 'Produse'),
    stocat: (g) => unRand(g, 'SELECT nume, zona FROM mese WHERE id = 3'),
    nume: 'Masa 3',
    b: ['Zonă', 'Terasă', 'Terasă'],
    a: ['Denumire', 'Masa 3 geam', 'Masa 3 geam'],
    amandoi: ['Bar', 'Bar', 'Bar', 'Grădină', 'Grădină'],
    aDinNou: ['Masa 3 colț', 'Masa 3 colț'],
    coloane: ['zona', 'nume'],
    numeDupa: ['Masa 3 geam', 'Masa 3 colț'],
    ce: 'Masa Masa 3 geam',
  },
  {
    caz: 'an ingredient: the unit set elsewhere, the name here',
    deschide: async (p, gazda) => {
      await deschideGestiune(p, gazda);
      await expect(rand(p, 'Mozzarella')).toBeVisible();
    },
    reciteste: async (p) => {
      await alegeTabGestiune(p, 'Mișcări');
      await alegeTabGestiune(p, 'Stoc');
    },
    stocat: (g) => unRand(g, 'SELECT nume, um FROM ingrediente WHERE stoc = 5'),
    nume: 'Mozzarella',
    b: ['Unitate de măsură', 'buc', 'buc'],
    a: ['Denumire', 'Mozzarella fior di latte', 'Mozzarella fior di latte'],
    amandoi: ['l', 'l', 'l', 'kg', 'kg'],
    aDinNou: ['Mozzarella di bufala', 'Mozzarella di bufala'],
    coloane: ['um', 'nume'],
    numeDupa: ['Mozzarella fior di latte', 'Mozzarella di bufala'],
    ce: 'Ingredientul Mozzarella fior di latte',
  },
];

// Types or chooses `text` in the open form's field labelled `eticheta`.
async function completeaza(p: Page, eticheta: string, text: string) {
  const control = camp(p, eticheta);
  if ((await control.evaluate((c) => c.tagName)) === 'SELECT') await control.selectOption(text);
  else await control.fill(text);
}

const editeaza = (p: Page, nume: string) => rand(p, nume).getByRole('button', { name: 'Editează' }).click();

async function salveaza(p: Page) {
  await p.locator('.admin-form .btn-salveaza').click();
  await expect(p.locator('.admin-form')).toHaveCount(0);
}

for (const c of CAZURI) {
  test(`${c.caz}: a save from the older form keeps the other window's change; one on the same field writes nothing and says so`, async ({
    page: a,
    context,
    gazda,
  }) => {
    await ingrediente(gazda, ['Mozzarella', 'kg', 5]);
    const b = await context.newPage();
    await c.deschide(a, gazda);
    await c.deschide(b, gazda);
    const [campB, textB, stocatB] = c.b;
    const [campA, textA, stocatA] = c.a;
    const [colB, colA] = c.coloane;

    // A opens the row, then B changes another field and saves.
    await editeaza(a, c.nume);
    await editeaza(b, c.nume);
    await completeaza(b, campB, textB);
    await salveaza(b);
    await expect.poll(() => c.stocat(gazda)).toMatchObject({ [colB]: stocatB });
    await completeaza(a, campA, textA);
    await salveaza(a);
    expect(await c.stocat(gazda)).toMatchObject({ [colB]: stocatB, [colA]: stocatA });

    // Both change B's field; B saves first.
    await editeaza(a, c.numeDupa[0]);
    await c.reciteste(b);
    await editeaza(b, c.numeDupa[0]);
    const [textB2, stocatB2, nota, textA2, stocatA2] = c.amandoi;
    await completeaza(b, campB, textB2);
    await salveaza(b);
    await expect.poll(() => c.stocat(gazda)).toMatchObject({ [colB]: stocatB2 });
    await completeaza(a, campB, textA2);
    await completeaza(a, campA, c.aDinNou[0]);
    await a.locator('.admin-form .btn-salveaza').click();

    await expect(a.locator('.admin-form .form-eroare')).toHaveText(
      `${c.ce} s-a schimbat pe alt ecran între timp. Verifică și salvează din nou.`,
    );
    await expect(a.locator('.admin-form .valoare-stocata')).toHaveText([`Pe alt ecran: „${nota}”`]);
    await expect(a.locator('.admin-form label', { hasText: campB }).locator('.valoare-stocata')).toHaveCount(1);
    // What was typed stays; nothing of it was stored.
    await expect(camp(a, campB)).toHaveValue(textA2);
    await expect(camp(a, campA)).toHaveValue(c.aDinNou[0]);
    expect(await c.stocat(gazda)).toMatchObject({ [colB]: stocatB2, [colA]: stocatA });

    // Saved again, having seen the other value, it stores what it holds.
    await salveaza(a);
    await expect.poll(() => c.stocat(gazda)).toMatchObject({ [colB]: stocatA2, [colA]: c.aDinNou[1] });
    await expect(rand(a, c.numeDupa[1])).toHaveCount(1);
  });
}

for (const [caz, intreTimp, asteptat] of [
  [
    'typed in meanwhile: the form keeps that too',
    async (a: Page) => {
      await camp(a, 'Denumire').fill('Pizza Margherita mare');
    },
    async (a: Page) => {
      await expect(a.locator('.admin-form .form-eroare')).toHaveText(
        'Produsul Pizza Margherita s-a schimbat pe alt ecran între timp. Verifică și salvează din nou.',
      );
      await expect(camp(a, 'Denumire')).toHaveValue('Pizza Margherita mare');
      await expect(camp(a, 'Preț (lei, cu TVA)')).toHaveValue('33,50');
      await expect(a.locator('.admin-form .valoare-stocata')).toHaveText(['Pe alt ecran: „35,00”']);
    },
  ],
  [
    'its form closed meanwhile: the screen says it',
    async (a: Page) => {
      await a.locator('.admin-form .btn-renunta').click();
    },
    async (a: Page) => {
      await expect(a.locator('.admin-continut > .form-eroare')).toHaveText(
        'Nu s-a salvat: produsul Pizza Margherita — s-a schimbat pe alt ecran între timp. Verifică și salvează din nou.',
      );
      await expect(rand(a, 'Pizza Margherita').locator('.rand-suma')).toHaveText('35,00 lei');
    },
  ],
] as const) {
  test(`a price save held while another window stores its price, then refused, ${caz}`, async ({ page: a, context, gazda }) => {
    const b = await context.newPage();
    await deschideAdministrare(a, gazda);
    await deschideAdministrare(b, gazda);
    await editeaza(a, 'Pizza Margherita');
    await completeaza(a, 'Preț (lei, cu TVA)', '33,50');
    const scriere = await tineComanda(a, 'plugin:sql|execute', 'UPDATE produse SET');
    await a.locator('.admin-form .btn-salveaza').click();
    await scriere.sosit;
    await editeaza(b, 'Pizza Margherita');
    await completeaza(b, 'Preț (lei, cu TVA)', '35,00');
    await salveaza(b);
    await intreTimp(a);
    scriere.elibereaza();
    await asteptat(a);
    expect(await gazda.sql('SELECT nume, pret_bani FROM produse WHERE id = 1')).toEqual([{ nume: 'Pizza Margherita', pret_bani: 3500 }]);
  });
}
