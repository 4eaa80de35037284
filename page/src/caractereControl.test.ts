import { expect, test } from 'vitest';
import { faraCaractereControl } from './caractereControl';

test.each([
  ['NUL, ESC, GS, US and DEL', 'a\u0000b\u001bc\u001dd\u001fe\u007ff', 'a b c d e f'],
  ['line feed, carriage return and tab', 'Pizza\r\nDiavola\t', 'Pizza  Diavola '],
  ['the blank, diacritics, é and C1 code points stay', ' Papanași é \u0080\u009f', ' Papanași é \u0080\u009f'],
  ['an empty text', '', ''],
])('%s', (_caz, text, dupa) => {
  expect(faraCaractereControl(text)).toBe(dupa);
  expect(faraCaractereControl(text)).toHaveLength(text.length);
});
