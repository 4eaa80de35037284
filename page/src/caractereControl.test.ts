import { expect, test } from 'vitest';
import { faraCaractereControl } from './caractereControl';

test.each([
  ['NUL, ESC, GS, US and DEL', 'a\u0000b\u001bc\u001dd\u001fe\u007ff', 'a b c d e f'],
  ['line feed, carriage return and tab', 'Pizza\r\nDiavola\t', 'Pizza  Diavola '],
  ['C1 controls, from U+0080 to U+009F', 'a\u0080b\u0085c\u009bd\u009f', 'a b c d '],
  ['the line and paragraph separators', 'Pizza\u2028Diavola\u2029', 'Pizza Diavola '],
  ['the blank, diacritics, é, the no-break space and the em dash stay', ' Papanași é\u00a0— \u2027\u202a', ' Papanași é\u00a0— \u2027\u202a'],
  ['an empty text', '', ''],
])('%s', (_caz, text, dupa) => {
  expect(faraCaractereControl(text)).toBe(dupa);
  expect(faraCaractereControl(text)).toHaveLength(text.length);
});

test('a missing text is an empty one', () => {
  expect(faraCaractereControl(null)).toBe('');
  expect(faraCaractereControl(undefined)).toBe('');
});
