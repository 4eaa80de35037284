import { describe, expect, test } from 'vitest';
import { citestePozitie, pozitieText, taie } from './conversii';

describe('citestePozitie', () => {
  test.each([
    ['12', 12],
    ['12abc', 12],
    ['3.9', 3],
    ['-2', -2],
    ['+7', 7],
    ['  \t 5', 5],
    ['\u00a04', 4],
    ['abc', 0],
    ['', 0],
    ['-', 0],
    ['-0', 0],
    ['- 3', 0],
    ['0x1F', 0],
    ['1e3', 1],
    ['٣', 0], // only the digits 0 to 9
    ['9007199254740991', 9007199254740991],
    ['-9007199254740991x', -9007199254740991],
    // Beyond the exact integers of a double: no position, rather than a rounded one.
    ['9007199254740992', null],
    ['-9007199254740993', null],
    ['99999999999999999999', null],
    [`1${'0'.repeat(400)}`, null],
  ])('%j gives %d', (text, pozitie) => {
    expect(Object.is(citestePozitie(text), pozitie)).toBe(true);
  });

  // A stored position that is not a finite number (null from the host, or a text) leaves its
  // field empty and refused until something is typed.
  test.each([[null], [Infinity], ['3']])('stored as %j: an empty field that gives no position', (stocata) => {
    const text = pozitieText(stocata as number);
    expect(text).toBeNull();
    expect(citestePozitie(text)).toBeNull();
  });
});

describe('taie', () => {
  test.each([
    ['  Masa 9 ', 'Masa 9'],
    ['\t\nTerasă\r\n', 'Terasă'],
    ['\u00a0\u2003\u3000Bar\u2028\u2029', 'Bar'],
    ['\u0085Salon\u0085', 'Salon'],
    ['\ufeffLimonadă', 'Limonadă'],
    ['Pizza  Mare', 'Pizza  Mare'],
    [' \t ', ''],
  ])('%j gives %j', (text, taiat) => {
    expect(taie(text)).toBe(taiat);
  });
});
