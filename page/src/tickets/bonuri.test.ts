import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { BonEscPos } from './BonEscPos';
import { bonBucatarie, bonTest, notaDePlata } from './bonuri';

const hex = (text: string) => text.trim().split(/\s+/).map((h) => parseInt(h, 16));
const ascii = (text: string) => [...Buffer.from(text, 'utf8')];
const separator = [...Array(32).fill(0x2d), 0x0a];
const taie = hex('1B 64 03 1D 56 42 00');

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2024, 4, 23, 14, 5, 12));
});
afterEach(() => vi.useRealTimers());

describe('BonEscPos', () => {
  test.each<[string, (b: BonEscPos) => BonEscPos, string]>([
    ['init', (b) => b.init(), '1B 40'],
    ['aliniere 0', (b) => b.aliniere(0), '1B 61 00'],
    ['aliniere 1', (b) => b.aliniere(1), '1B 61 01'],
    ['marimeDubla set', (b) => b.marimeDubla(true), '1D 21 11'],
    ['marimeDubla clear', (b) => b.marimeDubla(false), '1D 21 00'],
    ['bold set', (b) => b.bold(true), '1B 45 01'],
    ['bold clear', (b) => b.bold(false), '1B 45 00'],
    ['linie with no text', (b) => b.linie(), '0A'],
    ['linie of Papanași', (b) => b.linie('Papanași'), '50 61 70 61 6E 61 73 69 0A'],
    ['é as two bytes', (b) => b.linie('é'), 'C3 A9 0A'],
    ['the em dash', (b) => b.linie('—'), 'E2 80 94 0A'],
    ['a decomposed ș', (b) => b.linie('s\u0326'), '73 CC A6 0A'],
    ['a lone surrogate', (b) => b.linie('\ud83c'), 'EF BF BD 0A'],
    ['taie', (b) => b.taie(), '1B 64 03 1D 56 42 00'],
    // Control characters in a text go as blanks, never as printer commands.
    ['ESC p, the drawer kick', (b) => b.linie('A\u001bp\u0000\u0019\u0019'), '41 20 70 20 20 20 0A'],
    ['GS V, a cut', (b) => b.linie('B\u001dVB\u0000'), '42 20 56 42 20 0A'],
    ['ESC @, a reset', (b) => b.linie('\u001b@C'), '20 40 43 0A'],
    ['line feeds, a carriage return, a tab and DEL', (b) => b.linie('Apă\r\nplată\t\u007f'), '41 70 61 20 20 70 6C 61 74 61 20 20 0A'],
  ])('%s', (_nume, operatie, octeti) => {
    expect(operatie(new BonEscPos()).bytes()).toEqual(hex(octeti));
  });

  test('operations chain on one builder, in call order', () => {
    const b = new BonEscPos();
    expect(b.init().bold(true).separator()).toBe(b);
    expect(b.bytes()).toEqual([...hex('1B 40 1B 45 01'), ...separator]);
  });
});

test('the kitchen ticket of Masa 3 on the terrace is its 166 bytes', () => {
  const bon = bonBucatarie('Masa 3', 'Terasă', [
    { nume: 'Papanași', cantitate: 2 },
    { nume: 'Espresso', cantitate: 1 },
  ]);
  expect(bon).toEqual([
    ...hex('1B 40 1B 61 01'),
    ...hex('1D 21 11 1B 45 01'),
    ...hex('43 4F 4D 41 4E 44 41 0A'),
    ...hex('1D 21 00 1B 45 00'),
    ...hex('4D 61 73 61 20 33 20 E2 80 94 20 54 65 72 61 73 61 0A'),
    ...hex('32 33 2E 30 35 2E 32 30 32 34 20 31 34 3A 30 35 0A'),
    ...hex('1B 61 00'),
    ...separator,
    ...hex('1D 21 11'),
    ...hex('32 78 20 50 61 70 61 6E 61 73 69 0A'),
    ...hex('31 78 20 45 73 70 72 65 73 73 6F 0A'),
    ...hex('1D 21 00'),
    ...separator,
    ...taie,
  ]);
  expect(bon).toHaveLength(166);
});

test('a kitchen item longer than a double-size line is sent whole', () => {
  const bon = bonBucatarie('Bar 1', 'Bar', [{ nume: 'Pizza Quattro Formaggi', cantitate: 12 }]);
  expect(Buffer.from(bon).includes(Buffer.from('12x Pizza Quattro Formaggi\n'))).toBe(true);
});

test('the bill: centred header, one row per item, the total bold in double size', () => {
  const bon = notaDePlata(
    'Masa 3',
    [
      { nume: 'Papanași', cantitate: 2, pret_unitar_bani: 2400 },
      { nume: 'Espresso', cantitate: 1, pret_unitar_bani: 900 },
    ],
    5700,
  );
  expect(bon).toEqual([
    ...hex('1B 40 1B 61 01'),
    ...hex('1B 45 01'),
    ...ascii('NOTA DE PLATA\n'),
    ...hex('1B 45 00'),
    ...ascii('Masa 3\n'),
    ...ascii('23.05.2024 14:05\n'),
    ...hex('1B 61 00'),
    ...separator,
    ...ascii(`2x Papanasi${' '.repeat(16)}48.00\n`),
    ...ascii(`1x Espresso${' '.repeat(17)}9.00\n`),
    ...separator,
    ...hex('1B 45 01 1D 21 11'),
    ...ascii('TOTAL 57.00\n'),
    ...hex('1D 21 00 1B 45 00'),
    0x0a,
    ...hex('1B 61 01'),
    ...ascii('Nu tine loc de bon fiscal.\n'),
    ...taie,
  ]);
});

test('the bill writes the total it is given and cuts a row that would fill the line', () => {
  const text = Buffer.from(
    notaDePlata('Masa 1', [{ nume: 'Pizza Quattro Formaggi', cantitate: 10, pret_unitar_bani: 4200 }], 123),
  ).toString('utf8');
  expect(text).toContain('\n10x Pizza Quattro Formag. 420.00\n');
  expect(text).toContain('TOTAL 1.23\n');
});

test('the test ticket', () => {
  expect(bonTest()).toEqual([
    ...hex('1B 40 1B 61 01'),
    ...hex('1B 45 01'),
    ...ascii('Meruva POS\n'),
    ...hex('1B 45 00'),
    ...ascii('Bon de test '),
    ...hex('E2 80 94'),
    ...ascii(' imprimanta functioneaza.\n'),
    ...ascii('23.05.2024 14:05\n'),
    ...taie,
  ]);
});

test('every ticket starts from init, whatever the one before left set', () => {
  for (const bon of [bonTest(), notaDePlata('M', [], 0), bonBucatarie('M', 'Z', [])]) {
    expect(bon.slice(0, 2)).toEqual(hex('1B 40'));
  }
});

test('a bill row cut between the halves of an emoji prints the replacement character', () => {
  const bon = Buffer.from(notaDePlata('M', [{ nume: `${'a'.repeat(21)}🍕bc`, cantitate: 1, pret_unitar_bani: 4200 }], 4200));
  expect(bon.includes(Buffer.from([...ascii(`1x ${'a'.repeat(21)}`), 0xef, 0xbf, 0xbd, ...ascii('. 42.00\n')]))).toBe(true);
});

describe('names holding control characters', () => {
  test('the kitchen ticket prints them as blanks and holds only the commands of its layout', () => {
    const ostil = bonBucatarie('Masa\u001b@3', 'Tera\nsa', [
      { nume: 'Pizza\u001bp\u0000\u0019\u0019', cantitate: 2 },
      { nume: 'Cola\u001dVB\u0000', cantitate: 1 },
      { nume: 'Apă\r\nplată', cantitate: 1 },
    ]);
    expect(ostil).toEqual(
      bonBucatarie('Masa @3', 'Tera sa', [
        { nume: 'Pizza p   ', cantitate: 2 },
        { nume: 'Cola VB ', cantitate: 1 },
        { nume: 'Apă  plată', cantitate: 1 },
      ]),
    );
    // Its header, its separator lines and the three items: nothing more.
    expect(ostil.filter((o) => o === 0x0a)).toHaveLength(8);
  });

  // A printer set to an 8-bit code page reads the two UTF-8 bytes of a C1 control (C2 9B is CSI)
  // as characters of its own; a separator would break a reader's line.
  test.each([
    ['C1 controls', 'Masa\u00853', 'Tera\u009bsa', 'Pizza\u0080Diavola\u009f'],
    ['line and paragraph separators', 'Masa\u20283', 'Tera\u2029sa', 'Pizza\u2028Diavola\u2029'],
  ])('%s print as blanks on both tickets', (_caz, masa, zona, nume) => {
    const bucatarie = bonBucatarie(masa, zona, [{ nume, cantitate: 2 }]);
    expect(bucatarie).toEqual(bonBucatarie('Masa 3', 'Tera sa', [{ nume: 'Pizza Diavola ', cantitate: 2 }]));
    const nota = notaDePlata(masa, [{ nume, cantitate: 1, pret_unitar_bani: 4000 }], 4000);
    expect(nota).toEqual(notaDePlata('Masa 3', [{ nume: 'Pizza Diavola ', cantitate: 1, pret_unitar_bani: 4000 }], 4000));
    expect(Buffer.from(nota).toString('utf8')).toContain(`\n1x Pizza Diavola ${' '.repeat(10)}40.00\n`);
    for (const bon of [bucatarie, nota]) {
      expect(Buffer.from(bon).toString('utf8')).not.toMatch(/[\u0080-\u009f\u2028\u2029]/);
    }
  });

  test('the bill prints them as blanks in the same columns', () => {
    const nota = notaDePlata('Masa\n3', [{ nume: 'Pizza\nDiavola', cantitate: 1, pret_unitar_bani: 4000 }], 4000);
    expect(nota).toEqual(notaDePlata('Masa 3', [{ nume: 'Pizza Diavola', cantitate: 1, pret_unitar_bani: 4000 }], 4000));
    expect(Buffer.from(nota).toString('utf8')).toContain(`\n1x Pizza Diavola${' '.repeat(11)}40.00\n`);
  });
});

test('a missing name prints as an empty one on both tickets', () => {
  expect(bonBucatarie(null, null, [{ nume: null, cantitate: 1 }])).toEqual(bonBucatarie('', '', [{ nume: '', cantitate: 1 }]));
  const nota = notaDePlata(null, [{ nume: null, cantitate: 1, pret_unitar_bani: 900 }], 900);
  expect(nota).toEqual(notaDePlata('', [{ nume: '', cantitate: 1, pret_unitar_bani: 900 }], 900));
  expect(Buffer.from(nota).toString('utf8')).toContain(`\n1x ${' '.repeat(25)}9.00\n`);
  expect(Buffer.from(nota).toString('utf8')).not.toContain('null');
});
