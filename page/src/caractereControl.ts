// Texts that reach a printer, a receipt file or the catalogue carry no control character
// (U+0000–U+001F, U+007F): on a ticket one would act as a printer command (a cut, the drawer,
// a reset) and in a receipt file a line break would start a line of its own. Each becomes a
// blank, so lengths and columns stay as typed.
const CARACTERE_CONTROL = /[\u0000-\u001f\u007f]/g;

export function faraCaractereControl(text: string): string {
  return text.replace(CARACTERE_CONTROL, ' ');
}
