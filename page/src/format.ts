// How the screens write and read money (whole bani), quantities and dates.

// A leading zero below 10.
export const douaCifre = (n: number): string => String(n).padStart(2, '0');

// The whole lei, the separator and two digits of bani; "-" before a negative amount.
export function sumaCuSeparator(bani: number, separator: string): string {
  const lei = Math.abs(Math.trunc(bani / 100));
  const rest = Math.abs(bani) % 100;
  return `${bani < 0 ? '-' : ''}${lei}${separator}${douaCifre(rest)}`;
}

// What a stored quantity, amount or position shows when it is not a finite number (an older
// file, or a row written around the screens): the host answers such a value as null, and a
// text written into a number column comes back as that text.
export const VALOARE_NECUNOSCUTA = '?';

export const numarFinit = (x: unknown): x is number => typeof x === 'number' && Number.isFinite(x);

// An amount that is not a finite number shows as unknown, never as 0,00.
export function formatSuma(bani: number | null): string {
  return numarFinit(bani) ? sumaCuSeparator(bani, ',') : VALOARE_NECUNOSCUTA;
}

export function formatLei(bani: number | null): string {
  return `${formatSuma(bani)} lei`;
}

// A typed price: digits, then optionally a comma or a point and one or two digits; null too
// beyond the whole bani a double holds exactly (2^53 - 1 bani, about 90 000 billion lei), which
// the digits are read as, so that no price is stored other than as typed.
export function parseazaLei(text: string): number | null {
  // trim() strips exactly the white space a typed field may carry, the byte-order mark too.
  const parti = /^(\d+)(?:[.,](\d{1,2}))?$/.exec(text.trim());
  if (!parti) return null;
  const bani = Number(parti[1] + (parti[2] ?? '').padEnd(2, '0'));
  return Number.isSafeInteger(bani) ? bani : null;
}

// The largest stock, and the largest quantity typed for it, in kg, l or pieces: no restaurant's
// store room holds a million of any unit, and below it a double keeps every thousandth of a sum
// of movements exact, far from where its arithmetic would overflow to an infinity.
export const CANTITATE_MAXIMA = 1_000_000;

// A typed stock, recipe or receipt quantity: the longest decimal number at the start of the
// text (a comma may stand for the point), what follows ignored; null when there is none, and
// when it is beyond what a double holds (an infinite value). One beyond `CANTITATE_MAXIMA` is a
// number still, refused by the bound's own text.
export function citesteCantitate(text: string): number | null {
  const inceput = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?/.exec(text.replace(',', '.').trimStart());
  if (!inceput) return null;
  const cantitate = Number(inceput[0]);
  return Number.isFinite(cantitate) ? cantitate + 0 : null; // + 0 turns -0 into 0
}

export const dincoloDeLimita = (cantitate: number): boolean => Math.abs(cantitate) > CANTITATE_MAXIMA;

// Stock and movement quantities: three decimals, an exact half away from zero, "-" whenever
// the value is below zero, even when it rounds to zero.
export function cantitateTreiZecimale(x: number | null): string {
  if (!numarFinit(x)) return VALOARE_NECUNOSCUTA;
  // toFixed rounds the exact binary value half away from zero, but writes 1e21 and above with
  // an exponent: those are whole numbers, written here in full.
  if (Math.abs(x) >= 1e21) return `${BigInt(x)}.000`;
  return x.toFixed(3);
}

// Recipe quantities: the shortest text that reads back as the same value, without exponent.
export function cantitateScurta(x: number | null): string {
  if (!numarFinit(x)) return VALOARE_NECUNOSCUTA;
  const text = String(x);
  const exponent = /^(-?)(\d)(?:\.(\d+))?e([+-]\d+)$/.exec(text);
  if (!exponent) return text;
  const [, semn, prima, rest = '', e] = exponent;
  const cifre = prima + rest;
  const virgula = 1 + Number(e); // digits before the point
  if (virgula <= 0) return `${semn}0.${'0'.repeat(-virgula)}${cifre}`;
  return semn + cifre.padEnd(virgula, '0');
}

// Today in the computer's local time, as the date fields give it: YYYY-MM-DD.
export function dataAzi(): string {
  const d = new Date();
  return `${d.getFullYear()}-${douaCifre(d.getMonth() + 1)}-${douaCifre(d.getDate())}`;
}
