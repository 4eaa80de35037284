import { describe, expect, test } from 'vitest';
import { formatLei, formatSuma, parseazaLei } from './format';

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
  ])('%j', (text, bani) => {
    expect(parseazaLei(text)).toBe(bani);
  });

  test('every price shown for editing reads back unchanged', () => {
    for (let bani = 0; bani <= 200000; bani += 7) expect(parseazaLei(formatSuma(bani))).toBe(bani);
  });
});
