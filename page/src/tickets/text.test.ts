import { afterEach, describe, expect, test, vi } from 'vitest';
import { dataOraBon, faraDiacritice, randDouaColoane, sumaBon, tabelDiacritice } from './text';

describe('faraDiacritice', () => {
  test('replaces the fourteen letters and keeps the length', () => {
    const litere = 'ăâîșşțţĂÂÎȘŞȚŢ';
    expect(faraDiacritice(litere)).toBe('aaissttAAISSTT');
    expect(Object.keys(tabelDiacritice).join('')).toBe(litere);
  });

  test.each([
    ['Papanași', 'Papanasi'],
    ['Terasă', 'Terasa'],
    ['Ţuică şi brânză', 'Tuica si branza'],
    ['Café crème — ñ ö ü', 'Café crème — ñ ö ü'],
    // A decomposed letter is no letter of the table: the base passes, the mark follows.
    ['s\u0326 t\u0327 a\u0306 a\u0302', 's\u0326 t\u0327 a\u0306 a\u0302'],
    ['', ''],
  ])('%j', (text, tiparit) => {
    expect(faraDiacritice(text)).toBe(tiparit);
    expect(faraDiacritice(text)).toHaveLength(text.length);
  });
});

describe('sumaBon', () => {
  test.each([
    [0, '0.00'],
    [5, '0.05'],
    [900, '9.00'],
    [4800, '48.00'],
    [123456, '1234.56'],
    [-150, '-1.50'],
  ])('%i bani', (bani, text) => expect(sumaBon(bani)).toBe(text));
});

describe('dataOraBon', () => {
  afterEach(() => vi.useRealTimers());

  test.each([
    [new Date(2024, 4, 23, 14, 5, 59), '23.05.2024 14:05'],
    [new Date(2025, 0, 1, 0, 0, 0), '01.01.2025 00:00'],
    [new Date(2023, 11, 31, 23, 59, 59, 999), '31.12.2023 23:59'],
  ])('%s', (acum, text) => {
    vi.useFakeTimers();
    vi.setSystemTime(acum);
    expect(dataOraBon()).toBe(text);
  });
});

describe('randDouaColoane', () => {
  test.each([
    ['2x Papanasi', '48.00', `2x Papanasi${' '.repeat(16)}48.00`],
    ['1x Espresso', '9.00', `1x Espresso${' '.repeat(17)}9.00`],
    ['1x Pizza Quattro Formaggi', '42.00', '1x Pizza Quattro Formaggi  42.00'],
    // 31 characters together: exactly one blank.
    ['10x Pizza Quattro Formaggi', '42.00', '10x Pizza Quattro Formaggi 42.00'],
    // 32 or more: the left text is cut to leave a point and a blank.
    ['10x Pizza Quattro Formaggi', '420.00', '10x Pizza Quattro Formag. 420.00'],
    ['10x Pizza Quattro Formaggi extra mare', '420.00', '10x Pizza Quattro Formag. 420.00'],
    // A Romanian letter counts one, like the plain letter it prints as.
    ['2x Papanași', '48.00', `2x Papanași${' '.repeat(16)}48.00`],
    ['', '', ' '.repeat(32)],
  ])('%j and %j', (stanga, dreapta, rand) => {
    expect(randDouaColoane(stanga, dreapta)).toBe(rand);
    expect(randDouaColoane(stanga, dreapta)).toHaveLength(32);
  });

  test('counts a character outside the BMP as two and may cut between its halves', () => {
    const rand = randDouaColoane(`1x ${'a'.repeat(21)}🍕bc`, '42.00');
    expect(rand).toHaveLength(32);
    expect(rand).toBe(`1x ${'a'.repeat(21)}\ud83c. 42.00`);
  });
});
