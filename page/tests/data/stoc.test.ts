import { describe, expect, test } from 'vitest';
import {
  activeazaIngredient,
  ajusteazaStoc,
  listaIngrediente,
  listaMiscari,
  listaReteta,
  actualizeazaIngredient,
  salveazaIngredient as insereazaIngredient,
  salveazaNir,
  seteazaReteta,
} from '../../src/data/stoc';
import { caFormular, ESEC_DE_PROBA, folosesteGazda } from '../testeGazda';

const t = folosesteGazda();
const salveazaIngredient = caFormular(t, 'ingrediente', insereazaIngredient, actualizeazaIngredient);

const ingredient = async (nume: string, um = 'kg', stoc = 0) => {
  await t.gazda.executa('INSERT INTO ingrediente (nume, um, stoc) VALUES ($1, $2, $3)', [nume, um, stoc]);
  return (await t.unRand<{ id: number }>('SELECT MAX(id) AS id FROM ingrediente')).id;
};
const rand = (id: number) => t.unRand('SELECT * FROM ingrediente WHERE id = $1', [id]);
const TABELE_NIR = ['niruri', 'nir_linii', 'ingrediente', 'miscari_stoc'];
const miscariDe = (id: number) =>
  t.gazda.sql('SELECT tip, cantitate, referinta FROM miscari_stoc WHERE ingredient_id = $1 ORDER BY id', [id]);

describe('ingredients', () => {
  test('a new one starts active with no stock; saving changes name and unit only', async () => {
    const nou = await salveazaIngredient({ nume: 'Lapte', um: 'l' });
    const { id } = await t.unRand<{ id: number }>("SELECT id FROM ingrediente WHERE nume = 'Lapte'");
    expect(nou).toBe(id);
    expect(await rand(id)).toEqual({ id, nume: 'Lapte', um: 'l', stoc: 0, activ: 1 });
    await ajusteazaStoc(id, 2.5, 'x');
    await activeazaIngredient(id, false);
    await salveazaIngredient({ nume: 'Lapte integral', um: 'buc' }, id);
    expect(await rand(id)).toEqual({ id, nume: 'Lapte integral', um: 'buc', stoc: 2.5, activ: 0 });
    await activeazaIngredient(id, true);
    expect(await rand(id)).toMatchObject({ activ: 1 });
  });

  test('a name is stored with a blank for each control or invisible format character, new or saved again', async () => {
    await salveazaIngredient({ nume: 'Smân\u001bt\u0000ână\u200b\n', um: 'kg' });
    const { id } = await t.unRand<{ id: number }>('SELECT MAX(id) AS id FROM ingrediente');
    expect(await rand(id)).toMatchObject({ nume: 'Smân t ână  ' });
    await salveazaIngredient({ nume: 'Smântână\r\n', um: 'kg' }, id);
    expect(await rand(id)).toMatchObject({ nume: 'Smântână  ' });
  });

  test('an edit from an older read: the unit changed elsewhere stays; a unit changed on both sides is refused', async () => {
    const id = await ingredient('Mozzarella', 'kg', 3);
    await t.gazda.executa("UPDATE ingrediente SET um = 'buc' WHERE id = $1", [id]);
    expect(await actualizeazaIngredient(id, { nume: ['Mozzarella', 'Mozzarella fior di latte'] })).toEqual({ scris: true });
    expect(await actualizeazaIngredient(id, { nume: ['Mozzarella fior di latte', 'Mozzarella'], um: ['kg', 'l'] })).toEqual({
      scris: false,
      stocat: { id, nume: 'Mozzarella fior di latte', um: 'buc', stoc: 3, activ: 1 },
    });
    expect(await rand(id)).toEqual({ id, nume: 'Mozzarella fior di latte', um: 'buc', stoc: 3, activ: 1 });
  });

  test('are listed active first, each group by name in byte order', async () => {
    for (const nume of ['zmeură', 'Țelină', 'ceapă', 'Ardei', 'Zahăr', 'ănason', 'Busuioc']) await ingredient(nume);
    await activeazaIngredient(await ingredient('Anason vechi'), false);
    const nume = (await listaIngrediente()).map((i) => i.nume);
    const noi = nume.filter((n) => ['zmeură', 'Țelină', 'ceapă', 'Ardei', 'Zahăr', 'ănason', 'Busuioc', 'Anason vechi'].includes(n));
    expect(noi).toEqual(['Ardei', 'Busuioc', 'Zahăr', 'ceapă', 'zmeură', 'ănason', 'Țelină', 'Anason vechi']);
    expect(nume.at(-1)).toBe('Anason vechi');
  });
});

describe('ajusteazaStoc', () => {
  test('adds a signed quantity and journals it', async () => {
    const id = await ingredient('Unt', 'kg', 1);
    await ajusteazaStoc(id, -1.5, 'ajustare manuala (inventar)');
    await ajusteazaStoc(id, 2.25, 'ajustare manuala (inventar)');
    expect(await rand(id)).toMatchObject({ stoc: 1.75 });
    expect(await miscariDe(id)).toEqual([
      { tip: 'ajustare', cantitate: -1.5, referinta: 'ajustare manuala (inventar)' },
      { tip: 'ajustare', cantitate: 2.25, referinta: 'ajustare manuala (inventar)' },
    ]);
  });

  test('an ingredient that does not exist is answered false, with no stock and no movement written', async () => {
    const inainte = await t.tabele(...TABELE_NIR);
    expect(await ajusteazaStoc(99999, 1, 'x')).toBe(false);
    expect(await t.tabele(...TABELE_NIR)).toEqual(inainte);
  });

  // The bound holds on the stock as stored, whatever the screen listed.
  test.each([
    ['a quantity beyond the bound', 0, 1_000_001, false],
    ['a quantity beyond the bound, negative', 0, -1_000_001, false],
    ['a stock that would rise past the bound', 999_999.5, 1, false],
    ['a stock that would fall past the bound', -999_999.5, -1, false],
    ['an infinite stock from an older file', 1e308, 1e308, false],
    ['up to the bound', 999_999.5, 0.5, true],
    ['down to the bound', 0, -1_000_000, true],
    // A stock beyond the bound, as a sale may leave it: taken closer, never further.
    ['a stock beyond the bound, raised', -3_000_000, 5, true],
    ['a stock beyond the bound, lowered', 3_000_000, -5, true],
    ['a stock beyond the bound, taken further', -3_000_000, -5, false],
  ])('%s: answered %s', async (_, stoc, cantitate, facut) => {
    // Two writes for the infinite stock: one value alone cannot carry it.
    const id = await ingredient('Orez', 'kg', stoc);
    if (stoc === 1e308) await t.gazda.executa('UPDATE ingrediente SET stoc = stoc + 1e308 WHERE id = $1', [id]);
    const inainte = await t.tabele(...TABELE_NIR);
    expect(await ajusteazaStoc(id, cantitate, 'ajustare manuala (inventar)')).toBe(facut);
    if (!facut) return expect(await t.tabele(...TABELE_NIR)).toEqual(inainte);
    expect(await rand(id)).toMatchObject({ stoc: stoc + cantitate });
    expect(await miscariDe(id)).toEqual([{ tip: 'ajustare', cantitate, referinta: 'ajustare manuala (inventar)' }]);
  });
});

describe('recipes', () => {
  test('a line is set, replaced and removed by its quantity', async () => {
    const sare = await ingredient('Sare');
    const aluat = await ingredient('Aluat');
    const vechi = await ingredient('Oregano vechi', 'kg');
    await activeazaIngredient(vechi, false);
    await seteazaReteta(2, sare, 0.005);
    await seteazaReteta(2, aluat, 0.25);
    await seteazaReteta(2, vechi, 0.001);
    await seteazaReteta(2, aluat, 0.3);
    expect(await listaReteta(2)).toEqual([
      expect.objectContaining({ produs_id: 2, ingredient_id: aluat, nume_ingredient: 'Aluat', um: 'kg', cantitate: 0.3 }),
      expect.objectContaining({ produs_id: 2, ingredient_id: vechi, nume_ingredient: 'Oregano vechi', cantitate: 0.001 }),
      expect.objectContaining({ produs_id: 2, ingredient_id: sare, nume_ingredient: 'Sare', cantitate: 0.005 }),
    ]);
    expect(await t.gazda.sql('SELECT COUNT(*) AS n FROM retete WHERE produs_id = 2')).toEqual([{ n: 3 }]);

    await seteazaReteta(2, sare, 0);
    await seteazaReteta(2, vechi, -1);
    await seteazaReteta(2, sare, 0); // no such line any more
    expect((await listaReteta(2)).map((l) => l.nume_ingredient)).toEqual(['Aluat']);
    expect(await listaReteta(4)).toEqual([]);
  });

  test('a product that does not exist fails with the database text', async () => {
    await expect(seteazaReteta(99999, await ingredient('Piper'), 1)).rejects.toBe(
      'error returned from database: (code: 787) FOREIGN KEY constraint failed',
    );
  });
});

describe('salveazaNir', () => {
  test('two lines: one receipt, two receipt lines, two raises of stock, two movements', async () => {
    const rosii = await ingredient('Rosii', 'kg', 1);
    const ulei = await ingredient('Ulei', 'l', 0);
    await salveazaNir('F-102', 'Agro SRL', [
      { ingredient_id: rosii, cantitate: 12.5, pret_unitar_bani: 650 },
      { ingredient_id: ulei, cantitate: 5, pret_unitar_bani: 0 },
    ]);
    const nir = await t.unRand<{ id: number }>("SELECT * FROM niruri WHERE numar = 'F-102'");
    expect(nir).toMatchObject({ furnizor: 'Agro SRL', data: expect.stringMatching(/^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$/) });
    expect(await t.gazda.sql('SELECT nir_id, ingredient_id, cantitate, pret_unitar_bani FROM nir_linii WHERE nir_id = $1 ORDER BY id', [nir.id])).toEqual([
      { nir_id: nir.id, ingredient_id: rosii, cantitate: 12.5, pret_unitar_bani: 650 },
      { nir_id: nir.id, ingredient_id: ulei, cantitate: 5, pret_unitar_bani: 0 },
    ]);
    expect(await rand(rosii)).toMatchObject({ stoc: 13.5 });
    expect(await rand(ulei)).toMatchObject({ stoc: 5 });
    expect(await miscariDe(rosii)).toEqual([{ tip: 'intrare', cantitate: 12.5, referinta: 'NIR F-102' }]);
    expect(await miscariDe(ulei)).toEqual([{ tip: 'intrare', cantitate: 5, referinta: 'NIR F-102' }]);
  });

  test('number and supplier are stored with a blank for each control character, in the movement too', async () => {
    const lamai = await ingredient('Lamai', 'kg', 0);
    await salveazaNir('F\n7\u001b', 'Agro\r\nSRL', [{ ingredient_id: lamai, cantitate: 1, pret_unitar_bani: 0 }]);
    expect(await t.unRand('SELECT numar, furnizor FROM niruri ORDER BY id DESC LIMIT 1')).toEqual({ numar: 'F 7 ', furnizor: 'Agro  SRL' });
    expect(await miscariDe(lamai)).toEqual([{ tip: 'intrare', cantitate: 1, referinta: 'NIR F 7 ' }]);
  });

  test('a stock beyond the bound, as a sale may leave it, takes lines that bring it closer', async () => {
    const malai = await ingredient('Malai', 'kg', -3_000_000);
    expect(
      await salveazaNir('8', 'Moara', [
        { ingredient_id: malai, cantitate: 25, pret_unitar_bani: 0 },
        { ingredient_id: malai, cantitate: 1_000_000, pret_unitar_bani: 0 },
      ]),
    ).toBe(true);
    expect(await rand(malai)).toMatchObject({ stoc: -1_999_975 });
    expect(await miscariDe(malai)).toEqual([
      { tip: 'intrare', cantitate: 25, referinta: 'NIR 8' },
      { tip: 'intrare', cantitate: 1_000_000, referinta: 'NIR 8' },
    ]);
  });

  test('two lines of one ingredient raise its stock twice', async () => {
    const faina = await ingredient('Faina 000', 'kg', 0);
    await salveazaNir('7', 'Moara', [
      { ingredient_id: faina, cantitate: 25, pret_unitar_bani: 300 },
      { ingredient_id: faina, cantitate: 10, pret_unitar_bani: 320 },
    ]);
    expect(await rand(faina)).toMatchObject({ stoc: 35 });
    expect(await miscariDe(faina)).toEqual([
      { tip: 'intrare', cantitate: 25, referinta: 'NIR 7' },
      { tip: 'intrare', cantitate: 10, referinta: 'NIR 7' },
    ]);
  });

  test('a line that fails stores nothing of the receipt, in one call', async () => {
    const oua = await ingredient('Oua', 'buc', 0);
    const inainte = await t.tabele(...TABELE_NIR);
    const e = await salveazaNir('X-1', 'Ferma', [
      { ingredient_id: oua, cantitate: 30, pret_unitar_bani: 80 },
      { ingredient_id: 99999, cantitate: 1, pret_unitar_bani: 0 },
      { ingredient_id: oua, cantitate: 60, pret_unitar_bani: 80 },
    ]).catch((e: unknown) => e);
    expect(e).toBe('error returned from database: (code: 787) FOREIGN KEY constraint failed');
    expect(await t.tabele(...TABELE_NIR)).toEqual(inainte);
    // The stocks read first, then the receipt written in one step.
    expect(t.apeluri.filter((a) => a.cmd === 'plugin:sql|execute')).toHaveLength(1);
  });

  test.each([
    ['a quantity beyond the bound', 0, [1_000_001]],
    ['lines of one ingredient whose sum passes the bound', 999_000, [600, 600]],
    ['a stock that is not a finite number', 1e308, [1]],
    ['a stock beyond the bound, raised further', 1_000_010, [1]],
  ])('%s: answered false, nothing written', async (_, stoc, cantitati) => {
    const id = await ingredient('Malai', 'kg', stoc);
    if (stoc === 1e308) await t.gazda.executa('UPDATE ingrediente SET stoc = stoc + 1e308 WHERE id = $1', [id]);
    const alt = await ingredient('Ulei', 'l', 0);
    const inainte = await t.tabele(...TABELE_NIR);
    const linii = [alt, ...cantitati.map(() => id)].map((ingredient_id, i) => ({
      ingredient_id,
      cantitate: i === 0 ? 1 : cantitati[i - 1],
      pret_unitar_bani: 0,
    }));
    expect(await salveazaNir('B-1', 'Moara', linii)).toBe(false);
    expect(await t.tabele(...TABELE_NIR)).toEqual(inainte);
  });

  test('a stock raised near the bound by another write in the same moment: answered false, the whole receipt undone', async () => {
    const id = await ingredient('Grau', 'kg', 0);
    const alt = await ingredient('Secara', 'kg', 0);
    // Another instance's write lands just before the receipt's lines.
    await t.gazda.executa(
      `CREATE TRIGGER alta_instanta AFTER INSERT ON niruri BEGIN UPDATE ingrediente SET stoc = 999999 WHERE id = ${id}; END`,
    );
    try {
      expect(
        await salveazaNir('C-1', 'Moara', [
          { ingredient_id: alt, cantitate: 1, pret_unitar_bani: 0 },
          { ingredient_id: id, cantitate: 5, pret_unitar_bani: 0 },
        ]),
      ).toBe(false);
    } finally {
      await t.gazda.executa('DROP TRIGGER alta_instanta');
    }
    expect([(await rand(id)).stoc, (await rand(alt)).stoc]).toEqual([0, 0]);
    expect(await t.gazda.sql("SELECT COUNT(*) AS n FROM niruri WHERE numar = 'C-1'")).toEqual([{ n: 0 }]);
  });
});

// A statement made to fail in the middle of a step leaves nothing of the step stored.
describe('a step that fails in the middle', () => {
  test.each([
    ['the movement of an adjustment', 'BEFORE INSERT ON miscari_stoc'],
    ['the raise of an adjustment', 'BEFORE UPDATE OF stoc ON ingrediente'],
  ])('ajusteazaStoc: %s', async (_, cand) => {
    const id = await ingredient('Drojdie', 'kg', 2);
    const inainte = await t.tabele(...TABELE_NIR);
    expect(await t.esecCand(cand, () => ajusteazaStoc(id, -0.5, 'ajustare manuala (inventar)'))).toBe(ESEC_DE_PROBA);
    expect(await t.tabele(...TABELE_NIR)).toEqual(inainte);
  });

  test.each([
    ['the second line', 'F-1', 'BEFORE INSERT ON nir_linii WHEN NEW.cantitate = 2'],
    ['the stock of the second line', 'F-2', 'BEFORE UPDATE OF stoc ON ingrediente WHEN NEW.stoc - OLD.stoc = 2'],
    ['the movement of the last line', 'F-3', 'BEFORE INSERT ON miscari_stoc WHEN NEW.cantitate = 3'],
  ])('salveazaNir: %s', async (_, numar, cand) => {
    const a = await ingredient('Smantana', 'kg', 1);
    const b = await ingredient('Cascaval', 'kg', 1);
    const inainte = await t.tabele(...TABELE_NIR);
    const nir = () =>
      salveazaNir(numar, 'Lactate SRL', [
        { ingredient_id: a, cantitate: 1, pret_unitar_bani: 100 },
        { ingredient_id: b, cantitate: 2, pret_unitar_bani: 200 },
        { ingredient_id: a, cantitate: 3, pret_unitar_bani: 100 },
      ]);
    expect(await t.esecCand(cand, nir)).toBe(ESEC_DE_PROBA);
    expect(await t.tabele(...TABELE_NIR)).toEqual(inainte);
    // Once the cause is gone the same receipt stores whole.
    await nir();
    expect([(await rand(a)).stoc, (await rand(b)).stoc]).toEqual([5, 3]);
    expect(await t.gazda.sql('SELECT COUNT(*) AS n FROM niruri WHERE numar = $1', [numar])).toEqual([{ n: 1 }]);
  });
});

describe('listaMiscari', () => {
  test('the newest hundred by id, whatever their dates', async () => {
    const id = await ingredient('Zahar');
    // 150 movements whose dates run backwards, so that id order and date order differ.
    await t.gazda.executa(
      `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150)
       INSERT INTO miscari_stoc (ingredient_id, tip, cantitate, referinta, data)
       SELECT $1, 'ajustare', i, 'm' || i, datetime('2024-06-01 12:00:00', '-' || i || ' minutes') FROM n`,
      [id],
    );
    const miscari = await listaMiscari();
    expect(miscari).toHaveLength(100);
    expect(miscari.map((m) => m.referinta)).toEqual(Array.from({ length: 100 }, (_, k) => `m${150 - k}`));
    expect(miscari[0]).toEqual({
      id: expect.any(Number),
      ingredient_id: id,
      nume_ingredient: 'Zahar',
      um: 'kg',
      tip: 'ajustare',
      cantitate: 150,
      referinta: 'm150',
      data: '2024-06-01 09:30:00',
    });
    expect((await listaMiscari(3)).map((m) => m.referinta)).toEqual(['m150', 'm149', 'm148']);
  });
});
