// The three reads of the table map, and the settings.
import { describe, expect, test } from 'vitest';
import { listaCategoriiActive, listaProduseActive } from '../../src/data/catalog';
import { listaMeseActive } from '../../src/data/mese';
import {
  CHEIE_FOLDER_BON_FISCAL,
  CHEIE_IMPRIMANTA_BUCATARIE,
  CHEIE_IMPRIMANTA_NOTE,
  citesteSetari,
  salveazaSetare,
  salveazaSetari,
} from '../../src/data/setari';
import { folosesteGazda } from '../testeGazda';

const t = folosesteGazda();

const pozitii = (randuri: { pozitie: number }[]) => randuri.map((r) => r.pozitie);
const crescator = (xs: number[]) => [...xs].sort((a, b) => a - b);

describe('settings', () => {
  test('a fresh database has none', async () => {
    expect({ ...(await citesteSetari()) }).toEqual({});
  });

  test('the latest save of a key holds; every key is read, empty texts too', async () => {
    await salveazaSetare(CHEIE_IMPRIMANTA_BUCATARIE, '192.168.1.50:9100');
    await salveazaSetare(CHEIE_IMPRIMANTA_BUCATARIE, '192.168.1.51:9100');
    await salveazaSetare(CHEIE_IMPRIMANTA_NOTE, '');
    await salveazaSetare('alta_cheie', 'x');
    await salveazaSetare('__proto__', 'y');
    expect({ ...(await citesteSetari()) }).toEqual({
      [CHEIE_IMPRIMANTA_BUCATARIE]: '192.168.1.51:9100',
      [CHEIE_IMPRIMANTA_NOTE]: '',
      alta_cheie: 'x',
      ['__proto__']: 'y',
    });
    expect(await t.gazda.sql('SELECT COUNT(*) AS n FROM setari WHERE cheie = $1', [CHEIE_IMPRIMANTA_BUCATARIE])).toEqual([
      { n: 1 },
    ]);
    expect((await citesteSetari())[CHEIE_FOLDER_BON_FISCAL]).toBeUndefined();
  });

  test('a null value fails with the database text', async () => {
    await expect(salveazaSetare(CHEIE_FOLDER_BON_FISCAL, null as unknown as string)).rejects.toMatch(
      /^error returned from database: \(code: 1299\) NOT NULL constraint failed: setari\.valoare/,
    );
  });
});

describe('saving settings read before another window saved them', () => {
  test('each key changed is written only where it still holds what was read, or the new value; the others are', async () => {
    await t.gazda.executa('DELETE FROM setari');
    await salveazaSetare(CHEIE_IMPRIMANTA_BUCATARIE, '127.0.0.1:9103');
    await salveazaSetare(CHEIE_IMPRIMANTA_NOTE, '127.0.0.1:9200');
    // Read as empty: the bill printer's key since saved elsewhere, the folder's never.
    const raspuns = await salveazaSetari([
      [CHEIE_IMPRIMANTA_BUCATARIE, '127.0.0.1:9100', '127.0.0.1:9104'],
      [CHEIE_IMPRIMANTA_NOTE, '', '127.0.0.1:9200'],
      [CHEIE_FOLDER_BON_FISCAL, '', '/srv/bonuri'],
    ]);
    expect(raspuns).toBe(false);
    expect({ ...(await citesteSetari()) }).toEqual({
      [CHEIE_IMPRIMANTA_BUCATARIE]: '127.0.0.1:9103',
      [CHEIE_IMPRIMANTA_NOTE]: '127.0.0.1:9200',
      [CHEIE_FOLDER_BON_FISCAL]: '/srv/bonuri',
    });
    expect(await salveazaSetari([[CHEIE_IMPRIMANTA_BUCATARIE, '127.0.0.1:9103', '127.0.0.1:9104']])).toBe(true);
    expect((await citesteSetari())[CHEIE_IMPRIMANTA_BUCATARIE]).toBe('127.0.0.1:9104');
    t.apeluri.length = 0;
    expect(await salveazaSetari([])).toBe(true);
    expect(t.apeluri).toEqual([]);
  });
});

describe('table map', () => {
  test('the active categories and products, by position', async () => {
    await t.gazda.executa("UPDATE categorii SET activ = 0 WHERE nume = 'Grill'");
    await t.gazda.executa("UPDATE produse SET activ = 0 WHERE nume = 'Latte'");
    const categorii = await listaCategoriiActive();
    expect(categorii.map((c) => c.nume)).toEqual(['Pizza', 'Paste', 'Salate', 'Deserturi', 'Cafea', 'Bauturi']);
    expect(categorii[0]).toEqual({ id: 1, nume: 'Pizza', culoare: '#C05621', pozitie: 1, activ: 1 });
    const produse = await listaProduseActive();
    expect(produse).toHaveLength(21);
    expect(produse.map((p) => p.nume)).not.toContain('Latte');
    expect(pozitii(produse)).toEqual(crescator(pozitii(produse)));
    expect(produse.find((p) => p.nume === 'Cola 0.33l')).toEqual({
      id: 20,
      categorie_id: 7,
      nume: 'Cola 0.33l',
      pret_bani: 1000,
      cota_tva: 21,
      pozitie: 3,
      activ: 1,
    });
  });

  test('the active tables, each with its open order and running total', async () => {
    await t.gazda.executa("UPDATE mese SET activ = 0 WHERE nume = 'Bar 2'");
    await t.gazda.executa("UPDATE mese SET pozitie = 0 WHERE nume = 'Terasa 4'");
    // Masa 1: open with lines; Masa 2: open without lines; Masa 3: only a closed order.
    await t.gazda.executa('INSERT INTO comenzi (masa_id) VALUES (1), (2)');
    await t.gazda.executa(
      "INSERT INTO comenzi (masa_id, status, total_bani, mod_plata, inchisa_la) VALUES (3, 'inchisa', 900, 'card', datetime('now', 'localtime'))",
    );
    const [deschisa1, deschisa2, inchisa] = (await t.gazda.sql<{ id: number }>('SELECT id FROM comenzi ORDER BY id')).map((r) => r.id);
    await t.gazda.executa(
      "INSERT INTO comenzi_linii (comanda_id, produs_id, nume_produs, pret_unitar_bani, cota_tva, cantitate) VALUES ($1, 13, 'Papanasi', 2400, 11, 2), ($1, 15, 'Espresso', 900, 11, 1), ($2, 15, 'Espresso', 900, 11, 1)",
      [deschisa1, inchisa],
    );
    const mese = await listaMeseActive();
    expect(mese.map((m) => m.nume)).toEqual([
      'Terasa 4', 'Masa 1', 'Masa 2', 'Masa 3', 'Masa 4', 'Masa 5', 'Masa 6', 'Masa 7', 'Masa 8',
      'Terasa 1', 'Terasa 2', 'Terasa 3', 'Bar 1',
    ]);
    expect(mese.slice(1, 5)).toEqual([
      { id: 1, nume: 'Masa 1', zona: 'Salon', pozitie: 1, activ: 1, comanda_deschisa_id: deschisa1, total_deschis_bani: 5700 },
      { id: 2, nume: 'Masa 2', zona: 'Salon', pozitie: 2, activ: 1, comanda_deschisa_id: deschisa2, total_deschis_bani: 0 },
      { id: 3, nume: 'Masa 3', zona: 'Salon', pozitie: 3, activ: 1, comanda_deschisa_id: null, total_deschis_bani: 0 },
      { id: 4, nume: 'Masa 4', zona: 'Salon', pozitie: 4, activ: 1, comanda_deschisa_id: null, total_deschis_bani: 0 },
    ]);
  });

  test('an inactive table holding an open order is listed, marked by its flag, until the order ends', async () => {
    await t.gazda.executa("UPDATE mese SET activ = 0 WHERE nume IN ('Bar 1', 'Bar 2')");
    await t.gazda.executa("INSERT INTO comenzi (masa_id) SELECT id FROM mese WHERE nume = 'Bar 1'");
    const { id } = await t.unRand<{ id: number }>('SELECT MAX(id) AS id FROM comenzi');
    await t.gazda.executa(
      "INSERT INTO comenzi_linii (comanda_id, produs_id, nume_produs, pret_unitar_bani, cota_tva, cantitate) VALUES ($1, 15, 'Espresso', 900, 11, 2)",
      [id],
    );
    const bar = (await listaMeseActive()).filter((m) => m.zona === 'Bar');
    expect(bar).toEqual([expect.objectContaining({ nume: 'Bar 1', activ: 0, comanda_deschisa_id: id, total_deschis_bani: 1800 })]);
    await t.gazda.executa("UPDATE comenzi SET status = 'anulata' WHERE id = $1", [id]);
    expect((await listaMeseActive()).filter((m) => m.zona === 'Bar')).toEqual([]);
  });
});
