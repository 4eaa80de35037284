// How the screens write and read money (whole bani), quantities and dates.

// The whole lei, the separator and two digits of bani; "-" before a negative amount.
export function sumaCuSeparator(bani: number, separator: string): string {
  const lei = Math.abs(Math.trunc(bani / 100));
  const rest = Math.abs(bani) % 100;
  return `${bani < 0 ? '-' : ''}${lei}${separator}${String(rest).padStart(2, '0')}`;
}

export function formatSuma(bani: number): string {
  return sumaCuSeparator(bani, ',');
}

export function formatLei(bani: number): string {
  return `${formatSuma(bani)} lei`;
}

// A typed price: digits, then optionally a comma or a point and one or two digits.
export function parseazaLei(text: string): number | null {
  // trim() strips exactly the white space a typed field may carry, the byte-order mark too.
  const s = text.trim().replace(',', '.');
  if (!/^\d+(\.\d{1,2})?$/.test(s)) return null;
  return Math.round(Number(s) * 100);
}
