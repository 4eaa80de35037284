// The stock deduction of a charge against quantities that overflow a double.
import { expect, test } from 'vitest';
import { listaProduseActive } from '../../src/data/catalog';
import { adaugaProdus, comandaDeschisa, inchideComanda } from '../../src/data/comenzi';
import { folosesteGazda } from '../testeGazda';

const t = folosesteGazda();

// [stock, recipe quantity per piece] of three ingredients of one product; a stock of 'inf' is
// made by two writes, as no single value can carry it.
const CAZURI: [string, number | 'inf', number][] = [
  ['Finit', 10, 0.25],
  ['Reteta imensa', 10, 1e308],
  ['Stoc infinit, reteta imensa', 'inf', 1e308],
];

test('a charge stores no stock and no movement that is not a finite number, and goes through', async () => {
  const produs = (await listaProduseActive()).find((p) => p.nume === 'Pizza Margherita')!;
  const ids: number[] = [];
  for (const [nume, stoc, cantitate] of CAZURI) {
    await t.gazda.executa('INSERT INTO ingrediente (nume, um, stoc) VALUES ($1, $2, $3)', [nume, 'kg', stoc === 'inf' ? 1e308 : stoc]);
    const [{ id }] = await t.gazda.sql<{ id: number }>('SELECT MAX(id) AS id FROM ingrediente');
    if (stoc === 'inf') await t.gazda.executa('UPDATE ingrediente SET stoc = stoc * 10 WHERE id = $1', [id]);
    await t.gazda.executa('INSERT INTO retete (produs_id, ingredient_id, cantitate) VALUES ($1, $2, $3)', [produs.id, id, cantitate]);
    ids.push(id);
  }
  await t.gazda.executa('INSERT INTO mese (nume, zona) VALUES ($1, $2)', ['Masa inf', 'Test']);
  const [{ masa }] = await t.gazda.sql<{ masa: number }>('SELECT MAX(id) AS masa FROM mese');
  const comandaId = (await comandaDeschisa(masa))!;
  await adaugaProdus(comandaId, produs);
  await adaugaProdus(comandaId, produs);

  await inchideComanda(comandaId, 'numerar');

  expect(await t.gazda.sql('SELECT status FROM comenzi WHERE id = $1', [comandaId])).toEqual([{ status: 'inchisa' }]);
  // Finiteness asked of the database itself: the host answers an infinite value as null.
  const finite = `SELECT i.nume, ABS(i.stoc) < 9e999 AS stoc_finit, i.stoc,
         (SELECT COUNT(*) FROM miscari_stoc m WHERE m.ingredient_id = i.id) AS miscari,
         (SELECT COUNT(*) FROM miscari_stoc m WHERE m.ingredient_id = i.id AND NOT ABS(m.cantitate) < 9e999) AS infinite
       FROM ingrediente i WHERE i.id IN (SELECT value FROM json_each($1)) ORDER BY i.id`;
  expect(await t.gazda.sql(finite, [JSON.stringify(ids)])).toEqual([
    { nume: 'Finit', stoc_finit: 1, stoc: 9.5, miscari: 1, infinite: 0 },
    { nume: 'Reteta imensa', stoc_finit: 1, stoc: 10, miscari: 0, infinite: 0 },
    { nume: 'Stoc infinit, reteta imensa', stoc_finit: 0, stoc: null, miscari: 0, infinite: 0 },
  ]);
});
