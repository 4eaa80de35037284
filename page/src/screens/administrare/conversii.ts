import { numarFinit } from '../../format';

// How the administration forms read what was typed.

// White space off both ends: JavaScript's own set (the byte-order mark included) and the
// next-line control U+0085, which Unicode counts as white space too.
export function taie(text: string): string {
  return text.replace(/^[\s\u0085]+|[\s\u0085]+$/g, '');
}

// A position: leading white space skipped, an optional sign, the longest run of digits 0 to 9;
// what follows is ignored. No digit gives 0, and so does minus zero. Null beyond the integers a
// double holds exactly (2^53 - 1 either way), which would be stored as another number, and for
// the field of a stored position that could not be read, until something is typed in it.
export function citestePozitie(text: string | null): number | null {
  if (text === null) return null;
  const n = parseInt(text, 10);
  if (Number.isNaN(n)) return 0;
  return Number.isSafeInteger(n) ? n + 0 : null;
}

export const POZITIE_INVALIDA = 'Poziție invalidă. Exemplu: 3';

// A stored position as decimal text; null when it is not a finite number. An edited row's
// field then starts empty and refused, so that a save never stores a position nobody typed.
export function pozitieText(pozitie: number): string | null {
  return numarFinit(pozitie) ? String(pozitie) : null;
}
