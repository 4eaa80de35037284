import { describe, expect, test } from 'vitest';
import { liniiNir, randNirGol, type RandNir } from './randuriNir';

const rand = (ingredient_id: number | null, cantitate: string, pret = ''): RandNir => ({ ingredient_id, cantitate, pret });

describe('the rows of a goods receipt', () => {
  test.each<[string, RandNir[], ReturnType<typeof liniiNir>]>([
    ['an empty row is skipped', [randNirGol], []],
    ['a row with only a price is skipped', [rand(null, '  ', '12,50')], []],
    ['no price is 0 bani', [rand(3, '2,5')], [{ ingredient_id: 3, cantitate: 2.5, pret_unitar_bani: 0 }]],
    ['a blank price is 0 bani', [rand(3, '1', '  ')], [{ ingredient_id: 3, cantitate: 1, pret_unitar_bani: 0 }]],
    ['12,5 lei is 1250 bani', [rand(3, '1', '12,5')], [{ ingredient_id: 3, cantitate: 1, pret_unitar_bani: 1250 }]],
    ['a price of 0 is taken', [rand(3, '1', '0')], [{ ingredient_id: 3, cantitate: 1, pret_unitar_bani: 0 }]],
    ['the quantity rule reads 2,5kg', [rand(3, '2,5kg')], [{ ingredient_id: 3, cantitate: 2.5, pret_unitar_bani: 0 }]],
    [
      'rows of one ingredient stay apart, in form order, around an empty one',
      [rand(3, '1'), randNirGol, rand(3, '2', '4')],
      [
        { ingredient_id: 3, cantitate: 1, pret_unitar_bani: 0 },
        { ingredient_id: 3, cantitate: 2, pret_unitar_bani: 400 },
      ],
    ],
    ['a quantity without an ingredient', [rand(null, '2')], null],
    ['an ingredient without a quantity', [rand(3, '')], null],
    ['a quantity of 0', [rand(3, '0')], null],
    ['a negative quantity', [rand(3, '-1')], null],
    ['a quantity that is no number', [rand(3, 'abc')], null],
    ['an infinite quantity', [rand(3, '1e400')], null],
    ['Infinity', [rand(3, 'Infinity')], null],
    ['a price with three decimals', [rand(3, '1', '12,345')], null],
    ['a negative price', [rand(3, '1', '-5')], null],
    ['a valid row before an invalid one', [rand(3, '1'), rand(4, '0')], null],
  ])('%s', (_, randuri, linii) => {
    expect(liniiNir(randuri)).toEqual(linii);
  });
});
