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

// Names that show nothing where they are drawn are empty: the checks refuse them.
test.each([
  ['a zero-width space alone', '\u200b'],
  ['a soft hyphen and a word joiner', '\u00ad\u2060'],
  ['byte-order marks and a bidi embedding around blanks', '\ufeff \u202a\ufeff'],
  ['a control character among them', '\u200b\u0007\u200e'],
  ['the Hangul filler', '\u3164'],
  ['the blank Braille pattern', '\u2800'],
  ['the Hangul choseong and jungseong fillers', '\u115f\u1160'],
  ['the halfwidth Hangul filler among blanks', ' \uffa0\u00a0'],
  ['the ideographic space, the Mongolian vowel separator and a variation selector', '\u3000\u180e\ufe0f'],
  ['the combining grapheme joiner and a tag character', '\u034f\u{e0041}'],
  ['white space of every kind', '\t\u2003\u2028\u205f'],
])('a name of nothing that shows: %s', (_caz, text) => {
  expect(numeCurat(text)).toBe('');
});

// A name that shows something is stored as typed, trimmed, without what would act on the text
// around it.
test.each([
  ['a soft hyphen inside', 'Papa\u00adnasi', 'Papa\u00adnasi'],
  ['an emoji sequence joined by U+200D', ' \u{1f468}\u200d\u{1f373} Chef ', '\u{1f468}\u200d\u{1f373} Chef'],
  ['a zero-width space and a word joiner inside', 'Ceai\u200bverde\u2060', 'Ceai\u200bverde\u2060'],
  ['diacritics and the no-break space inside', 'Papanași\u00a0cu smântână', 'Papanași\u00a0cu smântână'],
  ['a visible letter among fillers', '\u3164A\u3164', '\u3164A\u3164'],
  ['direction overrides, embeddings and isolates removed', '\u202eazzip\u202c \u2066Bar\u2069 \u202a\u202b\u202d\u2067\u2068x', 'azzip Bar x'],
  ['controls without a look removed', 'Piz\u0000za\u001b\u007f\u009b', 'Pizza'],
  ['a tab or a line break inside stands as a blank', '\tPizza\r\nDiavola\u2028mare\u0085', 'Pizza  Diavola mare'],
])('a name that shows: %s', (_caz, text, stocat) => {
  expect(numeCurat(text)).toBe(stocat);
  // What the data functions store, untrimmed, holds no control character either.
  expect(textNume(text)).not.toMatch(/[\p{Cc}\u202a-\u202e\u2066-\u2069]/u);
});

test('a missing name stores as an empty one', () => {
  expect(textNume(null)).toBe('');
  expect(textNume(undefined)).toBe('');
});
