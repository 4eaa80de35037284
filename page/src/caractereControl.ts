// Texts that reach a printer, a receipt file or the catalogue carry no control character
// (U+0000–U+001F, U+007F–U+009F) and no line or paragraph separator (U+2028, U+2029): on a
// ticket one would act as a printer command (a cut, the drawer, a reset; a printer set to an
// 8-bit code page reads the C1 controls' UTF-8 bytes as such), and in a receipt file or a
// reader of it a line break would start a line of its own. Each becomes a blank, so lengths and
// columns stay as typed. A missing text (a null name) is an empty one.
const CONTROL = '\\u0000-\\u001f\\u007f-\\u009f\\u2028\\u2029';
const CARACTERE_CONTROL = new RegExp(`[${CONTROL}]`, 'g');

export function faraCaractereControl(text: string | null | undefined): string {
  return (text ?? '').replace(CARACTERE_CONTROL, ' ');
}

// A name, as the catalogue stores it: the invisible format characters too (Unicode category Cf:
// a zero-width space, a soft hyphen, a word joiner, a byte-order mark...) become blanks, so that
// no name looks empty or other than it is.
const CARACTERE_NUME = new RegExp(`[${CONTROL}\\p{Cf}]`, 'gu');

export function textNume(text: string | null | undefined): string {
  return (text ?? '').replace(CARACTERE_NUME, ' ');
}

// A name as the checks see it and the catalogue stores it: each control or format character a
// blank, then the white space at both ends removed. A name of nothing but those is empty.
export function numeCurat(text: string): string {
  return textNume(text).trim();
}
