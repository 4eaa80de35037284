import { describe, expect, test } from 'vitest';
import { listaProduseActive } from '../../src/data/catalog';
import {
  adaugaProdus,
  anuleazaComandaGoala,
  comandaDeschisa as comandaSauNimic,
  inchideComanda,
  inregistreazaIncasarea,
  liniiComanda,
  marcheazaTrimise,
  mutaComanda,
  scadeLinie,
  stareComanda,
  stareMasa,
} from '../../src/data/comenzi';
import { listaMeseActive } from '../../src/data/mese';
import { ESEC_DE_PROBA, folosesteGazda } from '../testeGazda';
import type { ModPlata, Produs } from '../../src/data/tipuri';

const t = folosesteGazda();

// The tables of these tests are active: each takes an order.
const comandaDeschisa = async (masaId: number) => (await comandaSauNimic(masaId))!;

const ORA_LOCALA = /^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$/;
const produs = async (nume: string): Promise<Produs> => (await listaProduseActive()).find((p) => p.nume === nume)!;
const comanda = (id: number) => t.unRand('SELECT * FROM comenzi WHERE id = $1', [id]);
const sqlScrise = () => t.apeluri.filter((a) => a.cmd === 'plugin:sql|execute');

// A table of its own for each test, so that the tests of this file share one database.
let urmatoareaMasa = 0;
const masaNoua = async () => {
  await t.gazda.executa('INSERT INTO mese (nume, zona, pozitie) VALUES ($1, $2, $3)', [`T${++urmatoareaMasa}`, 'Test', 100]);
  return (await t.unRand<{ id: number }>('SELECT MAX(id) AS id FROM mese')).id;
};
// An open order with lines of the given quantities and sent counts.
const comandaCuLinii = async (...linii: [number, number][]) => {
  const comandaId = await comandaDeschisa(await masaNoua());
  for (const [cantitate, trimise] of linii) {
    await t.gazda.executa(
      "INSERT INTO comenzi_linii (comanda_id, produs_id, nume_produs, pret_unitar_bani, cota_tva, cantitate, cantitate_trimisa) VALUES ($1, 15, 'Espresso', 900, 11, $2, $3)",
      [comandaId, cantitate, trimise],
    );
  }
  return { comandaId, ids: (await liniiComanda(comandaId)).map((l) => l.id) };
};
const stare = async (comandaId: number) =>
  (await liniiComanda(comandaId)).map((l) => [l.cantitate, l.cantitate_trimisa]);

type Bridge = (cmd: string, args: Record<string, unknown>, options?: unknown) => Promise<unknown>;

// Runs `straina` (another instance's write) once, just before the page sends its first
// statement holding `text`, then lets that statement go.
async function inainteDe<T>(text: string, straina: () => Promise<void>, fa: () => Promise<T>): Promise<T> {
  const w = globalThis as unknown as { __meruvaInvoke: Bridge };
  const bridge = w.__meruvaInvoke;
  let gata = false;
  w.__meruvaInvoke = async (cmd, args, options) => {
    if (!gata && String(args.query ?? '').includes(text)) {
      gata = true;
      await straina();
    }
    return bridge(cmd, args, options);
  };
  try {
    return await fa();
  } finally {
    w.__meruvaInvoke = bridge;
    expect(gata, `no statement held "${text}"`).toBe(true);
  }
}

describe('comandaDeschisa', () => {
  test('opens one order on a free table and answers it again after', async () => {
    const masa = await masaNoua();
    const id = await comandaDeschisa(masa);
    expect(await comanda(id)).toMatchObject({
      masa_id: masa,
      status: 'deschisa',
      total_bani: 0,
      inchisa_la: null,
      mod_plata: null,
      deschisa_la: expect.stringMatching(ORA_LOCALA),
    });
    t.apeluri.length = 0;
    expect(await comandaDeschisa(masa)).toBe(id);
    expect(sqlScrise()).toEqual([]);
    expect(await t.gazda.sql('SELECT id FROM comenzi WHERE masa_id = $1', [masa])).toEqual([{ id }]);
  });

  test('an order opened by another instance meanwhile is the one answered: one open order per table', async () => {
    const masa = await masaNoua();
    const straina = () => t.gazda.executa('INSERT INTO comenzi (masa_id) VALUES ($1)', [masa]);
    const id = await inainteDe('INSERT INTO comenzi', straina, () => comandaDeschisa(masa));
    expect(await t.gazda.sql("SELECT id FROM comenzi WHERE masa_id = $1 AND status = 'deschisa'", [masa])).toEqual([{ id }]);
  });

  test('an inactive table, or one that does not exist, takes no order: null, nothing written', async () => {
    const masa = await masaNoua();
    await t.gazda.executa('UPDATE mese SET activ = 0 WHERE id = $1', [masa]);
    const inainte = await t.tabele('comenzi');
    for (const id of [masa, 99999]) expect(await comandaSauNimic(id)).toBeNull();
    expect(await t.tabele('comenzi')).toEqual(inainte);
  });

  test('an open order on an inactive table is answered, so that it can be finished', async () => {
    const masa = await masaNoua();
    const id = await comandaDeschisa(masa);
    await t.gazda.executa('UPDATE mese SET activ = 0 WHERE id = $1', [masa]);
    expect(await comandaSauNimic(masa)).toBe(id);
  });

  test('a table deactivated by another instance after the read gets no order', async () => {
    const masa = await masaNoua();
    const straina = () => t.gazda.executa('UPDATE mese SET activ = 0 WHERE id = $1', [masa]);
    expect(await inainteDe('INSERT INTO comenzi', straina, () => comandaSauNimic(masa))).toBeNull();
    expect(await t.gazda.sql('SELECT id FROM comenzi WHERE masa_id = $1', [masa])).toEqual([]);
  });
});

const arataLiniile = async (comandaId: number) => liniiComanda(comandaId);

describe('inregistreazaIncasarea, stareComanda, inchideComanda under a record', () => {
  test('one record per open order, on the lines shown; it stands until the close it names', async () => {
    const { comandaId } = await comandaCuLinii([1, 0]);
    const masa = (await comanda(comandaId)).masa_id;
    const numeMasa = (await t.unRand<{ nume: string }>('SELECT nume FROM mese WHERE id = $1', [masa])).nume;
    const fara = { mod_incasat: null, inregistrare: null, moment_bon: null, folder_bon: null, masa_bon: null };
    expect(await stareComanda(comandaId)).toEqual({ status: 'deschisa', mod_plata: null, ...fara, masa_id: masa, nume_masa: numeMasa, zona_masa: expect.any(String) });
    const aratate = await arataLiniile(comandaId);
    // Lines other than the stored ones (a unit more, one line fewer) are not recorded.
    for (const altele of [[{ ...aratate[0], cantitate: 2 }], [], [...aratate, { ...aratate[0], produs_id: 1 }]]) {
      expect(await inregistreazaIncasarea(comandaId, 'card', '1', '/bonuri', altele)).toBe(false);
    }
    expect(await inregistreazaIncasarea(comandaId, 'card', '1716466500123', '/bonuri', aratate)).toBe(true);
    // A second attempt, in either mode, is refused and changes nothing.
    expect(await inregistreazaIncasarea(comandaId, 'numerar', '1716466509999', '/alt', aratate)).toBe(false);
    const inregistrata = await stareComanda(comandaId);
    expect(inregistrata).toMatchObject({ status: 'deschisa', mod_plata: 'card', moment_bon: '1716466500123', folder_bon: '/bonuri', masa_bon: numeMasa });
    // A move after the record does not change the table its receipt began with.
    await t.gazda.executa('UPDATE comenzi SET masa_id = (SELECT MIN(id) FROM mese) WHERE id = $1', [comandaId]);
    expect(await stareComanda(comandaId)).toMatchObject({ masa_bon: numeMasa });

    // Only a close under this record, in its mode, takes it.
    expect(await inchideComanda(comandaId, 'numerar')).toBe(false);
    expect(await inchideComanda(comandaId, 'numerar', { aratate })).toBe(false);
    expect(await inchideComanda(comandaId, 'card', { inregistrare: '1716466500123' })).toBe(false);
    expect(await comanda(comandaId)).toMatchObject({ status: 'deschisa', mod_plata: 'card' });
    expect(await inchideComanda(comandaId, 'card', { inregistrare: inregistrata!.inregistrare })).toBe(true);
    expect(await comanda(comandaId)).toMatchObject({ status: 'inchisa', mod_plata: 'card', total_bani: 900, inchisa_la: expect.stringMatching(ORA_LOCALA) });
    expect(await stareComanda(comandaId)).toEqual({ status: 'inchisa', mod_plata: null, ...fara, mod_incasat: 'card', masa_id: expect.any(Number), nume_masa: expect.any(String), zona_masa: expect.any(String) });
    expect(await inchideComanda(comandaId, 'card', { inregistrare: inregistrata!.inregistrare })).toBe(false);
    expect(await inregistreazaIncasarea(comandaId, 'card', '1716466700000', '/bonuri', aratate)).toBe(false);
  });

  test('a record of an older version is its bare moment', async () => {
    const { comandaId } = await comandaCuLinii([1, 0]);
    await t.gazda.executa("UPDATE comenzi SET mod_plata = 'numerar', inchisa_la = '1716466500123' WHERE id = $1", [comandaId]);
    expect(await stareComanda(comandaId)).toMatchObject({ inregistrare: '1716466500123', moment_bon: '1716466500123', folder_bon: null, masa_bon: null });
  });

  test('an order without lines or no longer open is not recorded', async () => {
    const goala = await comandaDeschisa(await masaNoua());
    const anulata = await comandaDeschisa(await masaNoua());
    await anuleazaComandaGoala(anulata);
    for (const id of [goala, anulata]) {
      const inainte = await comanda(id);
      expect(await inregistreazaIncasarea(id, 'card', '1', '/bonuri', [])).toBe(false);
      expect(await comanda(id)).toEqual(inainte);
    }
    expect(await stareComanda(anulata)).toMatchObject({ status: 'anulata', mod_plata: null, mod_incasat: null });
    expect(await stareComanda(99999)).toBeUndefined();
  });

  test('without a record, a close on the lines shown takes only those lines, stock included', async () => {
    await t.gazda.executa("INSERT INTO ingrediente (nume, um, stoc) VALUES ('Cafea boabe', 'kg', 1)");
    const { id: cafea } = await t.unRand<{ id: number }>("SELECT MAX(id) AS id FROM ingrediente");
    // A product of its own: the recipe must not reach the other tests' orders.
    await t.gazda.executa("INSERT INTO produse (categorie_id, nume, pret_bani, cota_tva, pozitie) VALUES (1, 'Ristretto', 800, 11, 99)");
    const espresso = await produs('Ristretto');
    await t.gazda.executa('INSERT INTO retete (produs_id, ingredient_id, cantitate) VALUES ($1, $2, 0.01)', [espresso.id, cafea]);
    const comandaId = await comandaDeschisa(await masaNoua());
    await adaugaProdus(comandaId, espresso);
    const aratate = await arataLiniile(comandaId);
    await adaugaProdus(comandaId, espresso);
    expect(await inchideComanda(comandaId, 'numerar', { aratate })).toBe(false);
    expect(await comanda(comandaId)).toMatchObject({ status: 'deschisa', mod_plata: null });
    expect(await t.unRand('SELECT stoc FROM ingrediente WHERE id = $1', [cafea])).toEqual({ stoc: 1 });
    expect(await inchideComanda(comandaId, 'numerar', { aratate: await arataLiniile(comandaId) })).toBe(true);
    expect(await comanda(comandaId)).toMatchObject({ status: 'inchisa', mod_plata: 'numerar', total_bani: 2 * espresso.pret_bani });
    expect(await t.unRand('SELECT stoc FROM ingrediente WHERE id = $1', [cafea])).toEqual({ stoc: 0.98 });
  });
});

describe('line changes take only an open order without a recorded charge', () => {
  const inchide = (id: number) => inchideComanda(id, 'numerar');
  const inregistreaza = async (id: number) => void (await inregistreazaIncasarea(id, 'card', '5', '/bonuri', await liniiComanda(id)));
  const anuleaza = async (id: number) => {
    await t.gazda.executa('DELETE FROM comenzi_linii WHERE comanda_id = $1', [id]);
    await anuleazaComandaGoala(id);
  };
  const espresso = () => produs('Espresso');
  test.each([
    ['closed', inchide],
    ['recorded as being charged', inregistreaza],
    ['cancelled', anuleaza],
  ])('%s: every change answers false and writes nothing', async (_, stadiu) => {
    const { comandaId } = await comandaCuLinii([2, 0]);
    const [l] = await liniiComanda(comandaId);
    await stadiu(comandaId);
    const liniiInainte = await liniiComanda(comandaId);
    const comandaInainte = await comanda(comandaId);
    expect(await adaugaProdus(comandaId, await espresso())).toBe(false);
    expect(await adaugaProdus(comandaId, await produs('Latte'))).toBe(false);
    expect(await scadeLinie(l)).toBe(false);
    expect(await scadeLinie({ ...l, id: l.id + 100000 })).toBe(false);
    expect(await liniiComanda(comandaId)).toEqual(liniiInainte);
    expect(await comanda(comandaId)).toEqual(comandaInainte);
  });

  test('on an open order they answer true, a line already gone included', async () => {
    const { comandaId, ids } = await comandaCuLinii([1, 0]);
    expect(await adaugaProdus(comandaId, await espresso())).toBe(true);
    expect(await scadeLinie({ id: ids[0], comanda_id: comandaId })).toBe(true);
    expect(await scadeLinie({ id: ids[0], comanda_id: comandaId })).toBe(true);
    expect(await scadeLinie({ id: ids[0], comanda_id: comandaId })).toBe(true);
    expect(await stare(comandaId)).toEqual([]);
  });
});

describe('adaugaProdus', () => {
  test('reuses a line only for the same product at the same price', async () => {
    const comandaId = await comandaDeschisa(await masaNoua());
    const papanasi = await produs('Papanasi');
    await adaugaProdus(comandaId, papanasi);
    await adaugaProdus(comandaId, papanasi);
    await adaugaProdus(comandaId, { ...papanasi, pret_bani: 2600 });
    // A new name at the old price keeps adding to the old line, under its old name.
    await adaugaProdus(comandaId, { ...papanasi, nume: 'Papanași mari', cota_tva: 21 });
    expect(await liniiComanda(comandaId)).toEqual([
      expect.objectContaining({ produs_id: papanasi.id, nume_produs: 'Papanasi', pret_unitar_bani: 2400, cota_tva: 11, cantitate: 3, cantitate_trimisa: 0 }),
      expect.objectContaining({ produs_id: papanasi.id, nume_produs: 'Papanasi', pret_unitar_bani: 2600, cota_tva: 11, cantitate: 1, cantitate_trimisa: 0 }),
    ]);
  });
  test('a line stored by another instance meanwhile gets the unit: one line of 2', async () => {
    const comandaId = await comandaDeschisa(await masaNoua());
    const espresso = await produs('Espresso');
    const straina = () =>
      t.gazda.executa(
        'INSERT INTO comenzi_linii (comanda_id, produs_id, nume_produs, pret_unitar_bani, cota_tva) VALUES ($1, $2, $3, $4, $5)',
        [comandaId, espresso.id, espresso.nume, espresso.pret_bani, espresso.cota_tva],
      );
    await inainteDe('INSERT INTO comenzi_linii', straina, () => adaugaProdus(comandaId, espresso));
    expect(await stare(comandaId)).toEqual([[2, 0]]);
  });
});

describe('scadeLinie', () => {
  test.each([
    [3, 3, [2, 2]],
    [3, 1, [2, 1]],
    [3, 0, [2, 0]],
    [2, 2, [1, 1]],
    [1, 0, null],
    [1, 1, null],
  ])('quantity %i with %i sent', async (cantitate, trimise, dupa) => {
    const { comandaId, ids } = await comandaCuLinii([cantitate, trimise], [5, 5]);
    await scadeLinie({ id: ids[0], comanda_id: comandaId });
    expect(await stare(comandaId)).toEqual(dupa ? [dupa, [5, 5]] : [[5, 5]]);
  });

  test('decides on the stored quantity, not on the row it is given', async () => {
    const { comandaId, ids } = await comandaCuLinii([3, 0], [1, 0]);
    // Rows as a screen drew them before other changes landed.
    const [rand3, rand1] = (await liniiComanda(comandaId)).map((l) => ({ ...l, cantitate: 4 - l.cantitate }));
    await scadeLinie(rand1);
    await scadeLinie(rand3);
    expect(await stare(comandaId)).toEqual([[2, 0]]);
    // Three taps on a line of 2, each after the one before: the third finds no line.
    await scadeLinie({ id: ids[0], comanda_id: comandaId });
    await scadeLinie({ id: ids[0], comanda_id: comandaId });
    await scadeLinie({ id: ids[0], comanda_id: comandaId });
    expect(await stare(comandaId)).toEqual([]);
  });

  test('a unit added by another instance meanwhile keeps the line, never at 0', async () => {
    const { comandaId, ids } = await comandaCuLinii([1, 0]);
    const straina = () => t.gazda.executa('UPDATE comenzi_linii SET cantitate = 2 WHERE id = $1', [ids[0]]);
    await inainteDe('DELETE FROM comenzi_linii', straina, () => scadeLinie({ id: ids[0], comanda_id: comandaId }));
    expect(await stare(comandaId)).toEqual([[2, 0]]);
  });
});

describe('marcheazaTrimise', () => {
  test('raises each line by the units printed', async () => {
    const { comandaId, ids } = await comandaCuLinii([2, 0], [3, 1], [1, 1]);
    await marcheazaTrimise([
      { id: ids[0], cantitate: 2 },
      { id: ids[1], cantitate: 2 },
    ]);
    expect(await stare(comandaId)).toEqual([[2, 2], [3, 3], [1, 1]]);
  });

  test('units added while the ticket printed stay unsent', async () => {
    const comandaId = await comandaDeschisa(await masaNoua());
    const espresso = await produs('Espresso');
    await adaugaProdus(comandaId, espresso);
    await adaugaProdus(comandaId, espresso);
    const tiparite = (await liniiComanda(comandaId)).map((l) => ({ id: l.id, cantitate: l.cantitate - l.cantitate_trimisa }));
    await adaugaProdus(comandaId, espresso);
    await adaugaProdus(comandaId, await produs('Latte'));
    await marcheazaTrimise(tiparite);
    expect(await stare(comandaId)).toEqual([[3, 2], [1, 0]]);
  });

  test('a line lowered or removed while the ticket printed is never marked above its quantity', async () => {
    const { comandaId, ids } = await comandaCuLinii([3, 0], [1, 0]);
    await scadeLinie({ id: ids[0], comanda_id: comandaId });
    await scadeLinie({ id: ids[1], comanda_id: comandaId });
    await marcheazaTrimise([
      { id: ids[0], cantitate: 3 },
      { id: ids[1], cantitate: 1 },
    ]);
    expect(await stare(comandaId)).toEqual([[2, 2]]);
  });

  test('only an open order is marked: a closed one answers false and keeps its lines unsent', async () => {
    const { comandaId, ids } = await comandaCuLinii([2, 0]);
    await inchideComanda(comandaId, 'numerar');
    expect(await marcheazaTrimise([{ id: ids[0], cantitate: 2 }])).toBe(false);
    expect(await stare(comandaId)).toEqual([[2, 0]]);
    // Open with a charge recorded: its units still go to the kitchen.
    const inregistrata = await comandaCuLinii([1, 0]);
    await inregistreazaIncasarea(inregistrata.comandaId, 'card', '7', '/bonuri', await liniiComanda(inregistrata.comandaId));
    expect(await marcheazaTrimise([{ id: inregistrata.ids[0], cantitate: 1 }])).toBe(true);
    expect(await stare(inregistrata.comandaId)).toEqual([[1, 1]]);
  });

  test('nothing printed writes nothing', async () => {
    await marcheazaTrimise([]);
    expect(sqlScrise()).toEqual([]);
  });

  test('a line that fails to be marked leaves every line unmarked', async () => {
    const { comandaId, ids } = await comandaCuLinii([2, 0], [3, 1], [1, 0]);
    const tiparite = [
      { id: ids[0], cantitate: 2 },
      { id: ids[1], cantitate: 2 },
      { id: ids[2], cantitate: 1 },
    ];
    const e = await t.esecCand(`BEFORE UPDATE ON comenzi_linii WHEN NEW.id = ${ids[1]}`, () => marcheazaTrimise(tiparite));
    expect(e).toBe(ESEC_DE_PROBA);
    expect(await stare(comandaId)).toEqual([[2, 0], [3, 1], [1, 0]]);
    await marcheazaTrimise(tiparite);
    expect(await stare(comandaId)).toEqual([[2, 2], [3, 3], [1, 1]]);
  });
});

describe('inchideComanda', () => {
  test('an order without lines closes with 0 and changes no stock', async () => {
    const comandaId = await comandaDeschisa(await masaNoua());
    const miscari = await t.unRand('SELECT COUNT(*) AS n FROM miscari_stoc');
    await inchideComanda(comandaId, 'numerar');
    expect(await comanda(comandaId)).toMatchObject({
      status: 'inchisa',
      mod_plata: 'numerar',
      total_bani: 0,
      inchisa_la: expect.stringMatching(ORA_LOCALA),
    });
    expect(await t.unRand('SELECT COUNT(*) AS n FROM miscari_stoc')).toEqual(miscari);
  });

  test('deducts the recipes of the products sold, once, however often it is called', async () => {
    await t.gazda.executa("INSERT INTO ingrediente (nume, um, stoc) VALUES ('Faina', 'kg', 10), ('Branza', 'kg', 5)");
    const [faina, branza] = (await t.gazda.sql<{ id: number }>(
      "SELECT id FROM ingrediente WHERE nume IN ('Faina', 'Branza') ORDER BY nume DESC",
    )).map((r) => r.id);
    const a = await produs('Pizza Margherita');
    const b = await produs('Pizza Quattro Formaggi');
    for (const [p, i, q] of [[a.id, faina, 0.25], [a.id, branza, 0.5], [b.id, branza, 0.25]]) {
      await t.gazda.executa('INSERT INTO retete (produs_id, ingredient_id, cantitate) VALUES ($1, $2, $3)', [p, i, q]);
    }
    const comandaId = await comandaDeschisa(await masaNoua());
    // Two pieces of A on two lines (its price changed in between), one of B, and one product
    // without a recipe.
    await adaugaProdus(comandaId, a);
    await adaugaProdus(comandaId, { ...a, pret_bani: 3500 });
    await adaugaProdus(comandaId, b);
    await adaugaProdus(comandaId, await produs('Espresso'));

    await inchideComanda(comandaId, 'card');
    const inchisa = await comanda(comandaId);
    expect(inchisa).toMatchObject({ status: 'inchisa', mod_plata: 'card', total_bani: 3200 + 3500 + 4200 + 900 });
    const stocuri = () => t.gazda.sql('SELECT id, stoc FROM ingrediente WHERE id IN ($1, $2) ORDER BY id', [faina, branza]);
    expect(await stocuri()).toEqual([{ id: faina, stoc: 9.5 }, { id: branza, stoc: 3.75 }]);
    const miscari = () =>
      t.gazda.sql('SELECT ingredient_id, tip, cantitate, referinta FROM miscari_stoc WHERE referinta = $1 ORDER BY ingredient_id', [
        `comanda #${comandaId}`,
      ]);
    expect(await miscari()).toEqual([
      { ingredient_id: faina, tip: 'consum', cantitate: -0.5, referinta: `comanda #${comandaId}` },
      { ingredient_id: branza, tip: 'consum', cantitate: -1.25, referinta: `comanda #${comandaId}` },
    ]);

    // A second close (a second tap, a retry) finds the order no longer open.
    t.apeluri.length = 0;
    await inchideComanda(comandaId, 'numerar');
    expect(t.interogari()).toHaveLength(1);
    expect(await comanda(comandaId)).toEqual(inchisa);
    expect(await stocuri()).toEqual([{ id: faina, stoc: 9.5 }, { id: branza, stoc: 3.75 }]);
    expect(await miscari()).toHaveLength(2);
  });

  // A statement made to fail anywhere in the step leaves the order open and the stock untouched;
  // the retry then closes and deducts once.
  test.each([
    ['the stock of one ingredient', 'BEFORE UPDATE OF stoc ON ingrediente WHEN OLD.nume = $B'],
    ['the movement of one ingredient', "BEFORE INSERT ON miscari_stoc WHEN NEW.ingredient_id = (SELECT id FROM ingrediente WHERE nume = $B)"],
    ['the close itself', "BEFORE UPDATE OF status ON comenzi WHEN NEW.status = 'inchisa'"],
  ])('a failure in %s stores nothing of the close', async (_, cand) => {
    const sufix = `${++urmatoareaMasa}`;
    const [faina, branza] = [`Faina ${sufix}`, `Branza ${sufix}`];
    await t.gazda.executa('INSERT INTO ingrediente (nume, um, stoc) VALUES ($1, $3, 10), ($2, $3, 5)', [faina, branza, 'kg']);
    const pizza = await produs('Pizza Margherita');
    await t.gazda.executa('DELETE FROM retete WHERE produs_id = $1', [pizza.id]);
    await t.gazda.executa(
      'INSERT INTO retete (produs_id, ingredient_id, cantitate) SELECT $1, id, 0.25 FROM ingrediente WHERE nume IN ($2, $3)',
      [pizza.id, faina, branza],
    );
    const comandaId = await comandaDeschisa(await masaNoua());
    await adaugaProdus(comandaId, pizza);
    await adaugaProdus(comandaId, pizza);
    const inainte = await t.tabele('comenzi', 'ingrediente', 'miscari_stoc');

    const e = await t.esecCand(cand.replace('$B', `'${branza}'`), () => inchideComanda(comandaId, 'card'));
    expect(e).toBe(ESEC_DE_PROBA);
    expect(await t.tabele('comenzi', 'ingrediente', 'miscari_stoc')).toEqual(inainte);

    await inchideComanda(comandaId, 'card');
    await inchideComanda(comandaId, 'card');
    expect(await comanda(comandaId)).toMatchObject({ status: 'inchisa', mod_plata: 'card', total_bani: 6400 });
    expect(await t.gazda.sql('SELECT nume, stoc FROM ingrediente WHERE nume IN ($1, $2) ORDER BY id', [faina, branza])).toEqual([
      { nume: faina, stoc: 9.5 },
      { nume: branza, stoc: 4.5 },
    ]);
    expect(await t.gazda.sql('SELECT cantitate FROM miscari_stoc WHERE referinta = $1', [`comanda #${comandaId}`])).toEqual([
      { cantitate: -0.5 },
      { cantitate: -0.5 },
    ]);
  });

  test('a cancelled order stays cancelled', async () => {
    const comandaId = await comandaDeschisa(await masaNoua());
    await anuleazaComandaGoala(comandaId);
    const anulata = await comanda(comandaId);
    await inchideComanda(comandaId, 'card');
    expect(await comanda(comandaId)).toEqual(anulata);
  });

  test('a payment mode the database does not admit fails and leaves the order open', async () => {
    const comandaId = await comandaDeschisa(await masaNoua());
    await expect(inchideComanda(comandaId, 'cec' as ModPlata)).rejects.toMatch(
      /^error returned from database: \(code: 275\) CHECK constraint failed/,
    );
    expect(await comanda(comandaId)).toMatchObject({ status: 'deschisa', mod_plata: null });
  });
});

describe('mutaComanda', () => {
  test('refuses a table with an open order and writes nothing', async () => {
    const { comandaId } = await comandaCuLinii([1, 0]);
    const ocupata = await masaNoua();
    const alta = await comandaDeschisa(ocupata);
    const inainte = await comanda(comandaId);
    expect(await mutaComanda(comandaId, ocupata)).toBe(false);
    expect(await comanda(comandaId)).toEqual(inainte);
    expect(await comanda(alta)).toMatchObject({ masa_id: ocupata, status: 'deschisa' });
  });

  test('moves the order with its lines onto a free table', async () => {
    const { comandaId } = await comandaCuLinii([2, 1], [1, 0]);
    const veche = (await comanda(comandaId)).masa_id as number;
    const libera = await masaNoua();
    const linii = await liniiComanda(comandaId);
    expect(await mutaComanda(comandaId, libera)).toBe(true);
    expect(await comanda(comandaId)).toMatchObject({ masa_id: libera, status: 'deschisa' });
    expect(await liniiComanda(comandaId)).toEqual(linii);
    const mese = await listaMeseActive();
    expect(mese.find((m) => m.id === libera)).toMatchObject({ comanda_deschisa_id: comandaId, total_deschis_bani: 2700 });
    expect(mese.find((m) => m.id === veche)).toMatchObject({ comanda_deschisa_id: null, total_deschis_bani: 0 });
    // Its own table is no other order's.
    expect(await mutaComanda(comandaId, libera)).toBe(true);
  });

  test('a table another instance opened an order on just before the move is refused: one open order on it', async () => {
    const { comandaId } = await comandaCuLinii([1, 0]);
    const veche = (await comanda(comandaId)).masa_id;
    const tinta = await masaNoua();
    const straina = () => t.gazda.executa('INSERT INTO comenzi (masa_id) VALUES ($1)', [tinta]);
    expect(await inainteDe('SET masa_id', straina, () => mutaComanda(comandaId, tinta))).toBe(false);
    expect(await t.gazda.sql("SELECT id FROM comenzi WHERE masa_id = $1 AND status = 'deschisa'", [tinta])).toHaveLength(1);
    expect(await comanda(comandaId)).toMatchObject({ masa_id: veche });
  });

  test('an order no longer open, or with a charge recorded, is not moved', async () => {
    const inchisa = (await comandaCuLinii([1, 0])).comandaId;
    await inchideComanda(inchisa, 'card');
    const anulata = await comandaDeschisa(await masaNoua());
    await anuleazaComandaGoala(anulata);
    const inregistrata = (await comandaCuLinii([1, 0])).comandaId;
    expect(await inregistreazaIncasarea(inregistrata, 'card', '1716466500123', '/bonuri', await liniiComanda(inregistrata))).toBe(true);
    const libera = await masaNoua();
    for (const id of [inchisa, anulata, inregistrata]) {
      const inainte = await comanda(id);
      expect(await mutaComanda(id, libera)).toBe(false);
      expect(await comanda(id)).toEqual(inainte);
    }
    expect(await stareMasa(libera)).toEqual({ activ: true, ocupata: false });
  });

  test('a table deactivated before the move, or just before its write, is refused: the order stays on the map', async () => {
    const tinta = await masaNoua();
    const dezactiveaza = () => t.gazda.executa('UPDATE mese SET activ = 0 WHERE id = $1', [tinta]);
    const cazuri: [string, (id: number) => Promise<boolean>][] = [
      ['before', async (id) => (await dezactiveaza(), mutaComanda(id, tinta))],
      ['just before the write', (id) => inainteDe('SET masa_id', dezactiveaza, () => mutaComanda(id, tinta))],
    ];
    for (const [, muta] of cazuri) {
      await t.gazda.executa('UPDATE mese SET activ = 1 WHERE id = $1', [tinta]);
      const { comandaId } = await comandaCuLinii([1, 0]);
      const inainte = await comanda(comandaId);
      expect(await muta(comandaId)).toBe(false);
      expect(await comanda(comandaId)).toEqual(inainte);
      expect((await listaMeseActive()).some((m) => m.comanda_deschisa_id === comandaId)).toBe(true);
    }
    expect(await stareMasa(tinta)).toEqual({ activ: false, ocupata: false });
    expect(await stareMasa(99999)).toBeUndefined();
  });
});

describe('stareComanda', () => {
  test('answers the status and the table and zone the order is on now', async () => {
    const { comandaId } = await comandaCuLinii([1, 0]);
    const alta = await masaNoua();
    await mutaComanda(comandaId, alta);
    await inchideComanda(comandaId, 'card');
    expect(await stareComanda(comandaId)).toMatchObject({ status: 'inchisa', masa_id: alta, nume_masa: `T${urmatoareaMasa}`, zona_masa: 'Test' });
    expect(await stareComanda(99999)).toBeUndefined();
  });
});

describe('anuleazaComandaGoala', () => {
  test('cancels only an open order without lines', async () => {
    const cuLinie = (await comandaCuLinii([1, 0])).comandaId;
    const inchisa = await comandaDeschisa(await masaNoua());
    await inchideComanda(inchisa, 'card');
    const goala = await comandaDeschisa(await masaNoua());
    const inainte = [await comanda(cuLinie), await comanda(inchisa)];

    for (const id of [cuLinie, inchisa, goala]) await anuleazaComandaGoala(id);
    expect([await comanda(cuLinie), await comanda(inchisa)]).toEqual(inainte);
    expect(await comanda(goala)).toMatchObject({ status: 'anulata', inchisa_la: expect.stringMatching(ORA_LOCALA) });
  });
});
