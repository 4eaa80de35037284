// The text a screen shows for a failed call. A database failure the staff can act on (busy,
// locked, full, read-only, damaged) is worded in Romanian with what to do, the host's text after
// it for a technician; every other text as it came, or a script error's message.
export function textEroare(e: unknown): string {
  const text = typeof e === 'string' ? e : e instanceof Error ? e.message : String(e);
  return textBazaPentruPersonal(text);
}

const EROARE_SQLITE = /error returned from database: \(code: (\d+)\)/;
const BAZIN_OCUPAT = 'pool timed out while waiting for an open connection';

const OCUPATA = 'Baza de date e ocupată de alt ecran. Încearcă din nou.';

// By SQLite's primary result code (the extended code's low byte).
const PE_COD: Readonly<Record<number, string>> = {
  5: OCUPATA,
  6: OCUPATA,
  8: 'Baza de date nu poate fi scrisă (e doar pentru citire). Cheamă tehnicianul să verifice drepturile fișierului.',
  10: 'Discul nu a putut citi sau scrie baza de date. Încearcă din nou; dacă se repetă, cheamă tehnicianul.',
  11: 'Baza de date este deteriorată. Nu mai scrie nimic și cheamă tehnicianul.',
  13: 'Discul este plin: baza de date nu mai poate scrie. Eliberează spațiu pe disc și încearcă din nou.',
  14: 'Baza de date nu poate fi deschisă. Cheamă tehnicianul.',
  26: 'Fișierul bazei de date este deteriorat. Nu mai scrie nimic și cheamă tehnicianul.',
};

function textBazaPentruPersonal(text: string): string {
  const gasit = EROARE_SQLITE.exec(text);
  const cod = gasit ? Number(gasit[1]) & 0xff : undefined;
  const romana = cod !== undefined ? PE_COD[cod] : text.includes(BAZIN_OCUPAT) ? OCUPATA : undefined;
  if (romana === undefined) return text;
  // What the host said before its own text (a native command's prefix) stays in front.
  const inceput = gasit ? text.slice(0, gasit.index) : text.slice(0, text.indexOf(BAZIN_OCUPAT));
  const tehnic = text.slice(inceput.length);
  return `${inceput}${romana} (detalii: ${tehnic})`;
}
