import { describe, expect, it } from 'vitest';
import { textEroare } from './textEroare';

describe('textEroare', () => {
  it.each([
    ['error returned from database: (code: 5) database is locked', 'Baza de date e ocupată de alt ecran. Încearcă din nou.'],
    ['error returned from database: (code: 517) database is locked', 'Baza de date e ocupată de alt ecran. Încearcă din nou.'],
    ['error returned from database: (code: 6) database table is locked', 'Baza de date e ocupată de alt ecran. Încearcă din nou.'],
    ['pool timed out while waiting for an open connection', 'Baza de date e ocupată de alt ecran. Încearcă din nou.'],
    ['error returned from database: (code: 13) database or disk is full', 'Discul este plin: baza de date nu mai poate scrie. Eliberează spațiu pe disc și încearcă din nou.'],
    ['error returned from database: (code: 1032) attempt to write a readonly database', 'Baza de date nu poate fi scrisă (e doar pentru citire). Cheamă tehnicianul să verifice drepturile fișierului.'],
    ['error returned from database: (code: 11) database disk image is malformed', 'Baza de date este deteriorată. Nu mai scrie nimic și cheamă tehnicianul.'],
    ['error returned from database: (code: 26) file is not a database', 'Fișierul bazei de date este deteriorat. Nu mai scrie nimic și cheamă tehnicianul.'],
  ])('words %s for the staff, the host text kept after it', (host, romana) => {
    expect(textEroare(host)).toBe(`${romana} (detalii: ${host})`);
  });

  it('keeps the prefix a caller put before the host text', () => {
    expect(textEroare(new Error('Bon fiscal: error returned from database: (code: 5) database is locked'))).toBe(
      'Bon fiscal: Baza de date e ocupată de alt ecran. Încearcă din nou. (detalii: error returned from database: (code: 5) database is locked)',
    );
  });

  it.each([
    'error returned from database: (code: 1811) FOREIGN KEY constraint failed',
    'Nu mă pot conecta la imprimanta 127.0.0.1:9: Connection refused (os error 111)',
    'Folderul nu există: /tmp/x',
  ])('leaves other texts as they came: %s', (t) => {
    expect(textEroare(t)).toBe(t);
  });
});
