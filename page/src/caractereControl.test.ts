import { expect, test } from 'vitest';
import { faraCaractereControl, numeCurat, textNume } from './caractereControl';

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

test.each([
  ['a zero-width space alone', '\u200b', ''],
  ['a soft hyphen and a word joiner', '\u00ad\u2060', ''],
  ['byte-order marks and a bidi embedding around blanks', '\ufeff \u202a\ufeff', ''],
  ['a control character among them', '\u200b\u0007\u200e', ''],
  ['inside a name each is a blank', ' Ceai\u200bverde\u00ad ', 'Ceai verde'],
  ['diacritics and the no-break space inside stay', 'Papanași\u00a0cu smântână', 'Papanași\u00a0cu smântână'],
])('a name: %s', (_caz, text, curat) => {
  expect(numeCurat(text)).toBe(curat);
  expect(textNume(text)).toHaveLength(text.length);
});
