import { describe, expect, test } from 'vitest';
import type { LinieComanda, Produs } from '../../data';
import type { SchimbareLinie } from './coadaLinii';
import { textNestocate } from './nestocate';

const adauga = (nume: string): SchimbareLinie => ({ fel: 'adauga', produs: { nume } as Produs });
const scade = (nume: string): SchimbareLinie => ({ fel: 'scade', linie: { nume_produs: nume } as LinieComanda });
const MOTIV = 'Baza de date e ocupată de alt ecran. Încearcă din nou.';

describe('textNestocate', () => {
  test.each([
    ['one unit', [adauga('Latte')], 'Nu s-a adăugat: Latte — '],
    ['units of two products, counted, in tap order', [adauga('Latte'), adauga('Espresso'), adauga('Latte')], 'Nu s-au adăugat: 2× Latte, Espresso — '],
    ['a unit taken off', [scade('Latte')], 'Nu s-a scăzut: Latte — '],
    ['both kinds', [scade('Espresso'), adauga('Latte')], 'Nu s-a adăugat: Latte; nu s-a scăzut: Espresso — '],
  ])('%s', (_caz, schimbari, inceput) => {
    expect(textNestocate(schimbari, MOTIV)).toBe(inceput + MOTIV);
  });
});
