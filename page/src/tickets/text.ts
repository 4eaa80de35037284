// Text as the printed tickets write it: no Romanian diacritics, the date and time of printing,
// amounts with a point, and the bill's two-column rows.
import { douaCifre as doua, sumaCuSeparator } from '../format';

export const LATIME_LINIE = 32;

// Both the comma-below and the cedilla forms of s and t; nothing else is replaced.
export const tabelDiacritice: Readonly<Record<string, string>> = {
  'ă': 'a', 'â': 'a', 'î': 'i', 'ș': 's', 'ş': 's', 'ț': 't', 'ţ': 't',
  'Ă': 'A', 'Â': 'A', 'Î': 'I', 'Ș': 'S', 'Ş': 'S', 'Ț': 'T', 'Ţ': 'T',
};

export function faraDiacritice(text: string): string {
  return text.replace(/[ăâîșşțţĂÂÎȘŞȚŢ]/g, (litera) => tabelDiacritice[litera]);
}

// Local time, e.g. 23.05.2024 14:05.
export function dataOraBon(): string {
  const d = new Date();
  return `${doua(d.getDate())}.${doua(d.getMonth() + 1)}.${d.getFullYear()} ${doua(d.getHours())}:${doua(d.getMinutes())}`;
}

export function sumaBon(bani: number): string {
  return sumaCuSeparator(bani, '.');
}

// Exactly 32 characters (UTF-16 code units, counted before transliteration), the right text
// flush right; when the two do not leave a blank between them the left one is cut.
export function randDouaColoane(stanga: string, dreapta: string): string {
  const gol = LATIME_LINIE - stanga.length - dreapta.length;
  if (gol >= 1) return stanga + ' '.repeat(gol) + dreapta;
  return `${stanga.slice(0, Math.max(0, LATIME_LINIE - 2 - dreapta.length))}. ${dreapta}`;
}
