import { describe, expect, test, vi } from 'vitest';
import { sumarVanzari, vanzariPeProdus } from '../../src/data/rapoarte';
import { scrieNote } from '../../../tests/e2e/gazda';
import { folosesteGazda } from '../testeGazda';

const t = folosesteGazda();

const ZERO = { total_bani: 0, nr_note: 0, numerar_bani: 0, card_bani: 0 };

describe('sales between two days', () => {
  test('count closed orders by their local closing day, both days included', async () => {
    await scrieNote(t.gazda, [
      ['inchisa', '2024-05-22 23:59:59', 'numerar', [['Espresso', 900, 1]]],
      ['inchisa', '2024-05-23 00:00:00', 'card', [['Papanasi', 2400, 2], ['Espresso', 900, 1]]],
      ['inchisa', '2024-05-23 23:59:59', 'numerar', [['Papanasi', 2600, 1], ['Latte', 1400, 3]]],
      ['inchisa', '2024-05-24 00:00:00', 'card', [['Cola 0.33l', 1000, 5]]],
      ['inchisa', '2024-05-23 12:00:00', 'mixt', [['Tiramisu', 2200, 1]]],
      ['anulata', '2024-05-23 12:00:00', null, []],
      ['deschisa', null, null, [['Espresso', 900, 10]]],
    ]);

    expect(await sumarVanzari('2024-05-23', '2024-05-23')).toEqual({
      total_bani: 5700 + 6800 + 2200,
      nr_note: 3,
      numerar_bani: 6800,
      card_bani: 5700,
    });
    expect(await sumarVanzari('2024-05-22', '2024-05-22')).toEqual({ total_bani: 900, nr_note: 1, numerar_bani: 900, card_bani: 0 });
    expect(await sumarVanzari('2024-05-24', '2024-05-24')).toEqual({ total_bani: 5000, nr_note: 1, numerar_bani: 0, card_bani: 5000 });
    expect(await sumarVanzari('2024-05-22', '2024-05-24')).toMatchObject({ nr_note: 5, total_bani: 900 + 5700 + 6800 + 2200 + 5000 });

    // By the name on each line, largest amount first; one name at two prices adds up.
    expect(await vanzariPeProdus('2024-05-23', '2024-05-23')).toEqual([
      { nume_produs: 'Papanasi', bucati: 3, suma_bani: 7400 },
      { nume_produs: 'Latte', bucati: 3, suma_bani: 4200 },
      { nume_produs: 'Tiramisu', bucati: 1, suma_bani: 2200 },
      { nume_produs: 'Espresso', bucati: 1, suma_bani: 900 },
    ]);
  });

  test.each([
    ['no closed order on those days', '2030-01-01', '2030-01-31'],
    ['a first day after the last', '2024-05-24', '2024-05-22'],
  ])('%s: zeros and no products', async (_caz, dela, panaLa) => {
    expect(await sumarVanzari(dela, panaLa)).toEqual(ZERO);
    expect(await vanzariPeProdus(dela, panaLa)).toEqual([]);
  });
});

describe('the report indexes', () => {
  const INDEXURI = ['idx_comenzi_zi_inchidere', 'idx_linii_vanzari'];
  const indexuri = async () =>
    (await t.gazda.sql<{ name: string }>("SELECT name FROM sqlite_master WHERE type = 'index' AND name IN ($1, $2) ORDER BY name", INDEXURI)).map(
      (r) => r.name,
    );
  // The plan of the statement a report function sent, with its own values.
  const plan = async (raport: (dela: string, panaLa: string) => Promise<unknown>) => {
    t.apeluri.length = 0;
    await raport('2024-05-23', '2024-05-23');
    const [{ args }] = t.apeluri.filter((a) => a.cmd === 'plugin:sql|select');
    const randuri = await t.gazda.sql<{ detail: string }>(`EXPLAIN QUERY PLAN ${args.query}`, args.values as unknown[]);
    return randuri.map((r) => r.detail);
  };

  test('both reports search the orders by closing day, and the lines of each order by its id', async () => {
    expect(await plan(sumarVanzari)).toEqual(['SEARCH comenzi USING INDEX idx_comenzi_zi_inchidere (<expr>>? AND <expr><?)']);
    expect(await plan(vanzariPeProdus)).toEqual(
      expect.arrayContaining([
        'SEARCH c USING INDEX idx_comenzi_zi_inchidere (<expr>>? AND <expr><?)',
        'SEARCH l USING COVERING INDEX idx_linii_vanzari (comanda_id=?)',
      ]),
    );
  });

  test('a database without them gets them on the page\'s first load, once', async () => {
    for (const index of INDEXURI) await t.gazda.executa(`DROP INDEX ${index}`);
    expect(await indexuri()).toEqual([]);
    // A page that has not loaded the database yet.
    vi.resetModules();
    const pagina = await import('../../src/data/rapoarte');
    await scrieNote(t.gazda, [['inchisa', '2024-06-01 12:00:00', 'card', [['Espresso', 900, 2]]]]);
    t.apeluri.length = 0;
    expect(await pagina.sumarVanzari('2024-06-01', '2024-06-01')).toEqual({ total_bani: 1800, nr_note: 1, numerar_bani: 0, card_bani: 1800 });
    expect(await indexuri()).toEqual(INDEXURI);
    expect(await pagina.vanzariPeProdus('2024-06-01', '2024-06-01')).toEqual([{ nume_produs: 'Espresso', bucati: 2, suma_bani: 1800 }]);
    expect(t.apeluri.map((a) => a.cmd)).toEqual([
      'plugin:sql|load',
      'plugin:sql|execute',
      'plugin:sql|execute',
      'plugin:sql|select',
      'plugin:sql|select',
    ]);
  });
});
