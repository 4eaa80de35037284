import { describe, expect, test } from 'vitest';
import { LIMITA_CANTITATE } from './limitaStoc';
import { liniiNir, RANDURI_INVALIDE, randNirGol, type RandNir } from './randuriNir';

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
    ['a quantity without an ingredient', [rand(null, '2')], RANDURI_INVALIDE],
    ['an ingredient without a quantity', [rand(3, '')], RANDURI_INVALIDE],
    ['a quantity of 0', [rand(3, '0')], RANDURI_INVALIDE],
    ['a negative quantity', [rand(3, '-1')], RANDURI_INVALIDE],
    ['a quantity that is no number', [rand(3, 'abc')], RANDURI_INVALIDE],
    ['an infinite quantity', [rand(3, '1e400')], RANDURI_INVALIDE],
    ['Infinity', [rand(3, 'Infinity')], RANDURI_INVALIDE],
    ['a price with three decimals', [rand(3, '1', '12,345')], RANDURI_INVALIDE],
    ['a negative price', [rand(3, '1', '-5')], RANDURI_INVALIDE],
    ['a valid row before an invalid one', [rand(3, '1'), rand(4, '0')], RANDURI_INVALIDE],
    ['a quantity beyond the bound', [rand(3, '1000000,001')], LIMITA_CANTITATE],
    ['1e308, after a valid row', [rand(3, '1'), rand(4, '1e308')], LIMITA_CANTITATE],
    ['a million itself is taken', [rand(3, '1000000')], [{ ingredient_id: 3, cantitate: 1_000_000, pret_unitar_bani: 0 }]],
  ])('%s', (_, randuri, linii) => {
    expect(liniiNir(randuri)).toEqual(linii);
  });
});
