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

// A name is stored as typed: a soft hyphen, a joiner inside an emoji sequence or a variation
// selector are the name's own. Out go the control characters and the direction embeddings,
// overrides and isolates, which would turn the rest of a list or a ticket line around; a tab or
// a line break pasted inside a name stands as the blank it looked like.
const SPATII_CONTROL = /[\u0009-\u000d\u0085\u2028\u2029]/g;
const DE_SCOS = /[\u0000-\u001f\u007f-\u009f\u202a-\u202e\u2066-\u2069]/g;

export function textNume(text: string | null | undefined): string {
  return (text ?? '').replace(SPATII_CONTROL, ' ').replace(DE_SCOS, '');
}

// What shows nothing where a name is drawn: white space, control and format characters, the
// characters a font draws as nothing, and the letters that are drawn blank (the Hangul fillers,
// the blank Braille pattern).
const NEVAZUT = /^[\p{Cc}\p{Cf}\p{White_Space}\p{Default_Ignorable_Code_Point}\u115f\u1160\u3164\uffa0\u2800]*$/u;

// A name as the checks see it and the catalogue stores it: empty when nothing of it shows,
// otherwise as stored (see `textNume`) and without white space at its ends.
export function numeCurat(text: string): string {
  return NEVAZUT.test(text) ? '' : textNume(text).trim();
}
