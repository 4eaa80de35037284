import { describe, expect, test } from 'vitest';
import type { LinieComanda, Produs } from '../../data';
import type { SchimbareLinie } from './coadaLinii';
import { aceeasiLinie, cuSchimbarile } from './liniiDesenate';

const produs = (id: number, pret_bani: number): Produs => ({
  id,
  categorie_id: 1,
  nume: `P${id}`,
  pret_bani,
  cota_tva: 11,
  pozitie: id,
  activ: 1,
});

const linie = (id: number, produs_id: number, pret: number, cantitate: number, trimisa = 0): LinieComanda => ({
  id,
  comanda_id: 7,
  produs_id,
  nume_produs: `P${produs_id}`,
  pret_unitar_bani: pret,
  cota_tva: 11,
  cantitate,
  cantitate_trimisa: trimisa,
});

const plus = (id: number, pret: number): SchimbareLinie => ({ fel: 'adauga', produs: produs(id, pret) });
const minus = (l: LinieComanda): SchimbareLinie => ({ fel: 'scade', linie: l });

// Each line as [id, product, price, quantity, sent].
const pe = (linii: LinieComanda[]) =>
  linii.map((l) => [l.id, l.produs_id, l.pret_unitar_bani, l.cantitate, l.cantitate_trimisa]);

describe('cuSchimbarile draws the changes on their way as the statements will store them', () => {
  const a = linie(10, 1, 500, 2, 2);
  const b = linie(11, 2, 900, 1);
  test.each([
    ['nothing on its way: the lines read', [a, b], [], [[10, 1, 500, 2, 2], [11, 2, 900, 1, 0]]],
    ['a unit more on the line of the product at its price', [a, b], [plus(1, 500)], [[10, 1, 500, 3, 2], [11, 2, 900, 1, 0]]],
    ['a new price starts a new line at the end', [a], [plus(1, 600)], [[10, 1, 500, 2, 2], [-1, 1, 600, 1, 0]]],
    ['a burst on a new product gives one line', [], [plus(3, 100), plus(3, 100), plus(4, 50)], [[-1, 3, 100, 2, 0], [-2, 4, 50, 1, 0]]],
    ['a unit less takes a sent one only when all were sent', [a], [minus(a)], [[10, 1, 500, 1, 1]]],
    ['the last unit takes the line off', [a, b], [minus(b)], [[10, 1, 500, 2, 2]]],
    ['a burst of "−" never goes below one line gone', [b], [minus(b), minus(b)], []],
    ['"−" then the product: the line comes back new', [b], [minus(b), plus(2, 900), plus(2, 900)], [[-1, 2, 900, 2, 0]]],
  ])('%s', (_, linii, schimbari, asteptat) => {
    expect(pe(cuSchimbarile(linii, schimbari, 7))).toEqual(asteptat);
  });

  test('"−" on a line only drawn takes the unit of its product off', () => {
    const desenate = cuSchimbarile([], [plus(3, 100), plus(3, 100)], 7);
    expect(pe(cuSchimbarile([], [plus(3, 100), plus(3, 100), minus(desenate[0])], 7))).toEqual([[-1, 3, 100, 1, 0]]);
  });

  test('the lines read are left as they were', () => {
    const citite = [linie(10, 1, 500, 2)];
    cuSchimbarile(citite, [plus(1, 500), minus(citite[0])], 7);
    expect(pe(citite)).toEqual([[10, 1, 500, 2, 0]]);
  });
});

describe('aceeasiLinie', () => {
  const stocate = [linie(10, 1, 500, 2), linie(12, 3, 100, 1)];
  test.each([
    ['a stored line by its id', linie(12, 9, 9, 1), 12],
    ['a stored line gone meanwhile: none', linie(11, 1, 500, 1), undefined],
    ['a drawn line: the stored line of its product at its price', linie(-1, 3, 100, 1), 12],
    ['a drawn line whose product has no line at that price: none', linie(-1, 3, 200, 1), undefined],
  ])('%s', (_, cautata, id) => {
    expect(aceeasiLinie(stocate, cautata)?.id).toBe(id);
  });
});
