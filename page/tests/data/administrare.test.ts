import { describe, expect, test } from 'vitest';
import {
  activeazaCategorie,
  activeazaMasa,
  activeazaProdus,
  listaCategorii,
  listaMese,
  listaProduse,
  actualizeazaCategorie,
  actualizeazaMasa,
  actualizeazaProdus,
  salveazaCategorie as insereazaCategorie,
  salveazaMasa as insereazaMasa,
  salveazaProdus as insereazaProdus,
} from '../../src/data/administrare';
import { comandaDeschisa } from '../../src/data/comenzi';
import { caFormular, folosesteGazda } from '../testeGazda';

const t = folosesteGazda();
const salveazaCategorie = caFormular(t, 'categorii', insereazaCategorie, actualizeazaCategorie);
const salveazaProdus = caFormular(t, 'produse', insereazaProdus, actualizeazaProdus);
const salveazaMasa = caFormular(t, 'mese', insereazaMasa, actualizeazaMasa);

const ultimul = async (tabel: 'categorii' | 'produse' | 'mese') =>
  t.unRand<Record<string, unknown> & { id: number }>(`SELECT * FROM ${tabel} ORDER BY id DESC LIMIT 1`);
// Active rows first, each group by position.
const chei = (randuri: { activ: number; pozitie: number }[]) => randuri.map((r) => [r.activ, r.pozitie]);
const ordonate = (randuri: { activ: number; pozitie: number }[]) =>
  chei([...randuri].sort((a, b) => b.activ - a.activ || a.pozitie - b.pozitie));

describe('saving the catalogue', () => {
  test.each([
    [
      'a category',
      () => salveazaCategorie({ nume: 'Supe', culoare: '#112233', pozitie: 8 }),
      (id: number) => salveazaCategorie({ nume: 'Ciorbe', culoare: '#445566', pozitie: 0 }, id),
      'categorii' as const,
      { nume: 'Supe', culoare: '#112233', pozitie: 8 },
      { nume: 'Ciorbe', culoare: '#445566', pozitie: 0 },
      activeazaCategorie,
    ],
    [
      'a product',
      () => salveazaProdus({ categorie_id: 6, nume: 'Ceai', pret_bani: 1100, cota_tva: 21, pozitie: 4 }),
      (id: number) => salveazaProdus({ categorie_id: 5, nume: 'Ceai verde', pret_bani: 1250, cota_tva: 11, pozitie: 2 }, id),
      'produse' as const,
      { categorie_id: 6, nume: 'Ceai', pret_bani: 1100, cota_tva: 21, pozitie: 4 },
      { categorie_id: 5, nume: 'Ceai verde', pret_bani: 1250, cota_tva: 11, pozitie: 2 },
      activeazaProdus,
    ],
    [
      'a table',
      () => salveazaMasa({ nume: 'Masa 9', zona: 'Salon', pozitie: 15 }),
      (id: number) => salveazaMasa({ nume: 'Bar 3', zona: 'Bar', pozitie: 16 }, id),
      'mese' as const,
      { nume: 'Masa 9', zona: 'Salon', pozitie: 15 },
      { nume: 'Bar 3', zona: 'Bar', pozitie: 16 },
      activeazaMasa,
    ],
  ])('%s: new rows start active, saving keeps the flag', async (_rand, nou, modifica, tabel, inainte, dupa, activeaza) => {
    const nouId = await nou();
    const { id, ...rand } = await ultimul(tabel);
    expect(nouId).toBe(id);
    expect(rand).toEqual({ ...inainte, activ: 1 });
    await activeaza(id, false);
    expect(await modifica(id)).toBe(id);
    expect(await ultimul(tabel)).toEqual({ id, ...dupa, activ: 0 });
    await activeaza(id, true);
    expect(await ultimul(tabel)).toEqual({ id, ...dupa, activ: 1 });
  });

  test.each([
    [
      'a category',
      (id?: number) => salveazaCategorie({ nume: 'Sup\u001be\u00ad\n', culoare: '#112233', pozitie: 8 }, id),
      'categorii' as const,
      { nume: 'Sup e  ' },
    ],
    [
      'a product',
      (id?: number) => salveazaProdus({ categorie_id: 6, nume: 'Ceai\u001dV\u0000\u2060', pret_bani: 1100, cota_tva: 21, pozitie: 4 }, id),
      'produse' as const,
      { nume: 'Ceai V  ' },
    ],
    [
      'a table',
      (id?: number) => salveazaMasa({ nume: 'Masa\r\n9\u200b', zona: 'Sa\tlon\u007f\ufeff', pozitie: 15 }, id),
      'mese' as const,
      { nume: 'Masa  9 ', zona: 'Sa lon  ' },
    ],
  ])('%s is stored with a blank for each control or invisible format character, new or saved again', async (_rand, salveaza, tabel, curat) => {
    await salveaza();
    const { id } = await ultimul(tabel);
    expect(await ultimul(tabel)).toMatchObject(curat);
    await t.gazda.executa(`UPDATE ${tabel} SET nume = 'x' WHERE id = $1`, [id]);
    await salveaza(id);
    expect(await ultimul(tabel)).toMatchObject({ id, ...curat });
  });

  test('a product of a category that does not exist fails with the database text', async () => {
    await expect(salveazaProdus({ categorie_id: 9999, nume: 'X', pret_bani: 1, cota_tva: 11, pozitie: 0 })).rejects.toBe(
      'error returned from database: (code: 787) FOREIGN KEY constraint failed',
    );
  });

  test('an update of a row that does not exist changes nothing and reports nothing', async () => {
    const inainte = await t.gazda.sql('SELECT * FROM mese ORDER BY id');
    await salveazaMasa({ nume: 'Fantoma', zona: 'Salon', pozitie: 1 }, 99999);
    await expect(activeazaMasa(99999, true)).resolves.toBe(true);
    expect(await t.gazda.sql('SELECT * FROM mese ORDER BY id')).toEqual(inainte);
  });
});

describe('activeazaMasa', () => {
  test('refuses to deactivate a table with an open order, writing nothing', async () => {
    await comandaDeschisa(4);
    const inainte = await t.tabele('mese', 'comenzi');
    expect(await activeazaMasa(4, false)).toBe(false);
    expect(await t.tabele('mese', 'comenzi')).toEqual(inainte);
    expect(await t.unRand('SELECT activ FROM mese WHERE id = 4')).toEqual({ activ: 1 });
    expect(await activeazaMasa(4, true)).toBe(true);
  });

  test('decides on the orders as stored when it writes: one moved onto the table meanwhile keeps it active', async () => {
    await t.gazda.executa('INSERT INTO comenzi (masa_id) VALUES (7)');
    const { id: comandaId } = await t.unRand<{ id: number }>('SELECT MAX(id) AS id FROM comenzi');
    // Another instance moves the order onto the table between anything read before and the write.
    const w = globalThis as unknown as { __meruvaInvoke: (cmd: string, args: Record<string, unknown>) => Promise<unknown> };
    const bridge = w.__meruvaInvoke;
    w.__meruvaInvoke = async (cmd, args) => {
      if (String(args.query ?? '').startsWith('UPDATE mese SET activ')) {
        await t.gazda.executa('UPDATE comenzi SET masa_id = 8 WHERE id = $1', [comandaId]);
      }
      return bridge(cmd, args);
    };
    try {
      expect(await activeazaMasa(8, false)).toBe(false);
    } finally {
      w.__meruvaInvoke = bridge;
    }
    expect(await t.unRand('SELECT activ FROM mese WHERE id = 8')).toEqual({ activ: 1 });
  });

  test('deactivates a free table, and activation is never refused', async () => {
    expect(await activeazaMasa(5, false)).toBe(true);
    expect(await t.unRand('SELECT activ FROM mese WHERE id = 5')).toEqual({ activ: 0 });
    // Even with an open order on it, a table can be activated again.
    await t.gazda.executa('INSERT INTO comenzi (masa_id) VALUES (5)');
    expect(await activeazaMasa(5, true)).toBe(true);
    expect(await t.unRand('SELECT activ FROM mese WHERE id = 5')).toEqual({ activ: 1 });
  });
});

describe('the three lists', () => {
  test('give every row, the inactive after the active, each group by position', async () => {
    await activeazaCategorie(1, false);
    await activeazaProdus(3, false);
    await activeazaMasa(1, false);
    const categorii = await listaCategorii();
    const produse = await listaProduse();
    const mese = await listaMese();
    for (const lista of [categorii, produse, mese]) expect(chei(lista)).toEqual(ordonate(lista));
    expect(categorii.at(-1)).toEqual({ id: 1, nume: 'Pizza', culoare: '#C05621', pozitie: 1, activ: 0 });
    expect(produse.at(-1)).toMatchObject({ id: 3, nume: 'Pizza Quattro Formaggi', activ: 0 });
    expect(mese.at(-1)).toMatchObject({ id: 1, nume: 'Masa 1', activ: 0 });
    expect(categorii.length).toBe((await t.gazda.sql('SELECT id FROM categorii')).length);
    expect(produse.length).toBe((await t.gazda.sql('SELECT id FROM produse')).length);
  });

  test('tables carry their open order, and never a total', async () => {
    const comandaId = await comandaDeschisa(6);
    await t.gazda.executa(
      "INSERT INTO comenzi_linii (comanda_id, produs_id, nume_produs, pret_unitar_bani, cota_tva) VALUES ($1, 15, 'Espresso', 900, 11)",
      [comandaId],
    );
    const mese = await listaMese();
    expect(mese.find((m) => m.id === 6)).toEqual({
      id: 6,
      nume: 'Masa 6',
      zona: 'Salon',
      pozitie: 6,
      activ: 1,
      comanda_deschisa_id: comandaId,
      total_deschis_bani: 0,
    });
    expect(mese.find((m) => m.id === 7)).toMatchObject({ comanda_deschisa_id: null, total_deschis_bani: 0 });
  });
});

describe('an edit from a form read before another window saved the row', () => {
  // The product as seeded: Pizza Margherita, 3200 bani, position 1.
  const margherita = async () =>
    t.unRand<{ id: number; nume: string; pret_bani: number; pozitie: number }>(
      "SELECT id, nume, pret_bani, pozitie FROM produse WHERE id = (SELECT MIN(id) FROM produse WHERE nume LIKE 'Pizza Margherita%')",
    );

  test.each([
    [
      'another column changed meanwhile: both kept',
      { pret_bani: '3500' },
      { nume: ['Pizza Margherita', "Pizza Margherita d'Oro"] },
      { scris: true },
      { nume: "Pizza Margherita d'Oro", pret_bani: 3500 },
    ],
    [
      'a column it writes changed meanwhile: nothing of it written, the row as stored answered',
      { pret_bani: '3500' },
      { nume: ['Pizza Margherita', 'Pizza Margherita mare'], pret_bani: [3200, 3300] },
      { scris: false, stocat: { nume: 'Pizza Margherita', pret_bani: 3500, activ: 1 } },
      { nume: 'Pizza Margherita', pret_bani: 3500 },
    ],
    [
      'the same change made on both sides: no conflict',
      { pret_bani: '3500' },
      { nume: ['Pizza Margherita', 'Pizza Margherita mare'], pret_bani: [3200, 3500] },
      { scris: true },
      { nume: 'Pizza Margherita mare', pret_bani: 3500 },
    ],
    [
      'a column read as not a number (an infinity) is written over that',
      { pozitie: '9e999' },
      { pozitie: [null, 4] },
      { scris: true },
      { nume: 'Pizza Margherita', pozitie: 4 },
    ],
  ] as const)('%s', async (_caz, altundeva, schimbari, raspuns, stocat) => {
    const { id } = await margherita();
    await t.gazda.executa("UPDATE produse SET nume = 'Pizza Margherita', pret_bani = 3200, pozitie = 1 WHERE id = $1", [id]);
    for (const [coloana, valoare] of Object.entries(altundeva)) {
      // The test's own column names, never text from outside.
      await t.gazda.executa(`UPDATE produse SET ${coloana} = ${valoare} WHERE id = $1`, [id]);
    }
    expect(await actualizeazaProdus(id, schimbari)).toMatchObject(raspuns);
    expect(await margherita()).toMatchObject(stocat);
    // One update, and a read of the row only where it wrote nothing.
    const scrise = t.interogari().filter((q) => q.startsWith('UPDATE'));
    expect(scrise).toHaveLength(1);
    expect(t.interogari()).toHaveLength(raspuns.scris ? 1 : 2);
  });

  test('an edit that changes nothing sends no statement', async () => {
    for (const actualizeaza of [actualizeazaProdus, actualizeazaCategorie, actualizeazaMasa]) {
      expect(await actualizeaza(1, {})).toEqual({ scris: true });
    }
    expect(t.apeluri).toEqual([]);
  });

  test('a table and a category: the names as a new row stores them, only where still as read', async () => {
    expect(await actualizeazaMasa(2, { zona: ['Salon', 'Te\u0007rasă'] })).toEqual({ scris: true });
    expect(await actualizeazaMasa(2, { nume: ['Masa 1', 'Masa X'] })).toMatchObject({ scris: false, stocat: { id: 2, nume: 'Masa 2' } });
    expect(await t.unRand('SELECT nume, zona FROM mese WHERE id = 2')).toEqual({ nume: 'Masa 2', zona: 'Te rasă' });
    expect(await actualizeazaCategorie(2, { culoare: ['#000000', '#FFFFFF'] })).toMatchObject({ scris: false, stocat: { id: 2 } });
    expect(await actualizeazaCategorie(99999, { nume: ['x', 'y'] })).toEqual({ scris: false, stocat: undefined });
  });
});
