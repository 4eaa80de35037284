import { afterEach, describe, expect, test, vi } from 'vitest';
import {
  cantitateScurta,
  cantitateTreiZecimale,
  citesteCantitate,
  dincoloDeLimita,
  dataAzi,
  formatLei,
  formatSuma,
  parseazaLei,
} from './format';

describe('money shown', () => {
  test.each([
    [0, '0,00 lei', '0,00'],
    [5, '0,05 lei', '0,05'],
    [99, '0,99 lei', '0,99'],
    [100, '1,00 lei', '1,00'],
    [3250, '32,50 lei', '32,50'],
    [123456, '1234,56 lei', '1234,56'],
    [-50, '-0,50 lei', '-0,50'],
    [-150, '-1,50 lei', '-1,50'],
    [100000000, '1000000,00 lei', '1000000,00'],
  ])('%i bani', (bani, lei, suma) => {
    expect(formatLei(bani)).toBe(lei);
    expect(formatSuma(bani)).toBe(suma);
  });

  // As the host answers an infinite stored value, and a text written into the column.
  test.each([[null], [Infinity], [-Infinity], [NaN], ['12']])('%s, not a finite number, shows as unknown', (bani) => {
    expect(formatLei(bani as number)).toBe('? lei');
    expect(formatSuma(bani as number)).toBe('?');
  });
});

describe('typed price', () => {
  test.each([
    ['32,50', 3250],
    ['32.5', 3250],
    [' 32,5 ', 3250],
    ['32', 3200],
    ['007,5', 750],
    ['0,29', 29],
    ['0', 0],
    ['1,15', 115],
    ['4,35', 435],
    ['9999999999999,99', 999999999999999],
    ['\t\v\f\n\r\u2028\u2029 32,50\u00a0\u2007\u3000\ufeff', 3250],
    ['32,505', null],
    ['1.234,56', null],
    ['12,5,0', null],
    [',50', null],
    ['32,', null],
    ['-5', null],
    ['+5', null],
    ['3 250', null],
    ['1e3', null],
    ['\u0663\u0662', null],
    ['\uff13\uff12', null],
    ['', null],
    ['   ', null],
    ['32,5 lei', null],
    // Up to the whole bani a double holds exactly, read digit for digit; beyond them, none.
    ['90071992547409,91', 9007199254740991],
    ['90071992547409,92', null],
    ['92233720368547758,07', null],
    ['0000000000000000000001,5', 150],
    [`1${'0'.repeat(400)}`, null],
  ])('%j', (text, bani) => {
    expect(parseazaLei(text)).toBe(bani);
  });

  test('every price shown for editing reads back unchanged', () => {
    for (let bani = 0; bani <= 200000; bani += 7) expect(parseazaLei(formatSuma(bani))).toBe(bani);
  });
});

describe('typed quantity', () => {
  test.each([
    ['2,5', 2.5],
    ['2.5', 2.5],
    ['2,5abc', 2.5],
    [',5', 0.5],
    ['1,000', 1],
    ['1e2', 100],
    ['-1,2', -1.2],
    ['+3', 3],
    ['5.', 5],
    [' \t\u00a02,5 kg', 2.5],
    ['0,250', 0.25],
    ['2,5,3', 2.5],
    ['1.5.3', 1.5],
    ['1e', 1],
    ['1e+', 1],
    ['2E-3', 0.002],
    ['1e-400', 0],
    ['0x10', 0],
    ['1_000', 1],
    ['0,000', 0],
    ['-0', 0],
    ['abc', null],
    ['', null],
    ['   ', null],
    ['.', null],
    ['-', null],
    ['e5', null],
    ['- 5', null],
    // Nothing infinite: no column could store it.
    ['Infinity', null],
    ['-Infinity', null],
    ['+Infinity', null],
    ['1e400', null],
    ['-1e400', null],
    [`1${'0'.repeat(400)}`, null],
    // Beyond a million a number still: the bound refuses it with its own text.
    ['1000000,001', 1_000_000.001],
    ['-3000001', -3_000_001],
    ['1e308', 1e308],
  ])('%j', (text, cantitate) => {
    expect(citesteCantitate(text)).toBe(cantitate);
  });

  test.each([
    [1_000_000, false],
    [-1e6, false],
    [1_000_000.001, true],
    [-1_000_001, true],
    [1e308, true],
  ])('%d beyond the bound: %s', (cantitate, dincolo) => {
    expect(dincoloDeLimita(cantitate)).toBe(dincolo);
  });

  test('a minus before a zero gives a plain zero', () => {
    expect(Object.is(citesteCantitate('-0'), 0)).toBe(true);
    expect(Object.is(citesteCantitate('-0,000'), 0)).toBe(true);
  });
});

describe('quantity with three decimals', () => {
  test.each([
    [0, '0.000'],
    [-0, '0.000'],
    [-0.0004, '-0.000'],
    [1.0625, '1.063'],
    [-1.0625, '-1.063'],
    [0.0005, '0.001'],
    [2.5, '2.500'],
    [-0.5, '-0.500'],
    [0.1 + 0.2, '0.300'],
    [1234567.8, '1234567.800'],
    [1e21, '1000000000000000000000.000'],
    [-1.5e22, '-15000000000000000000000.000'],
    // A stored value that is not a finite number, answered as null, or one computed here.
    [null, '?'],
    [Infinity, '?'],
    [NaN, '?'],
  ])('%d', (x, text) => expect(cantitateTreiZecimale(x)).toBe(text));
});

describe('short quantity', () => {
  test.each([
    [0.25, '0.25'],
    [1, '1'],
    [0.3, '0.3'],
    [0.1 + 0.2, '0.30000000000000004'],
    [123.456, '123.456'],
    [0, '0'],
    [1e-7, '0.0000001'],
    [1.25e-7, '0.000000125'],
    [1e21, '1000000000000000000000'],
    [1.5e22, '15000000000000000000000'],
    [-2.5e-8, '-0.000000025'],
    [null, '?'],
    [-Infinity, '?'],
  ])('%d', (x, text) => expect(cantitateScurta(x)).toBe(text));

  test('reads back as the same value', () => {
    for (const x of [0.001, 0.125, 1 / 3, 2 / 3, 1e-10, 9.87e-15, 12345.6789, 7e25]) {
      expect(Number(cantitateScurta(x))).toBe(x);
      expect(cantitateScurta(x)).not.toMatch(/e|\.\d*0$|\.$/);
    }
  });
});

describe('dataAzi', () => {
  afterEach(() => vi.useRealTimers());

  test.each([
    [new Date(2024, 4, 23, 14, 5), '2024-05-23'],
    [new Date(2025, 0, 1, 0, 0, 0), '2025-01-01'],
    [new Date(2023, 11, 31, 23, 59, 59, 999), '2023-12-31'],
  ])('%s', (acum, text) => {
    vi.useFakeTimers();
    vi.setSystemTime(acum);
    expect(dataAzi()).toBe(text);
  });
});
