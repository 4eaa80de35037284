import { expect, test } from 'vitest';
import { textRezultate, type Rezultat } from './mesaje';

const nesalvat = (text: string): Rezultat => ({ fel: 'nesalvat', text });
const netrimis = (text: string): Rezultat => ({ fel: 'netrimis', text });
const reusit = (text: string): Rezultat => ({ fel: 'reusit', text });

test.each<[string, Rezultat[], string | null]>([
  ['nothing to tell', [], null],
  ['two writes not stored, in the order told', [nesalvat('produsul A — x'), nesalvat('masa B — y')], 'Nu s-a salvat: produsul A — x; masa B — y'],
  ['a ticket not sent', [netrimis('bonul de test către 1.2.3.4:9100 — z')], 'Nu s-a trimis: bonul de test către 1.2.3.4:9100 — z'],
  [
    'a success told between failures: failures first, by kind, then the success',
    [nesalvat('NIR F-1 — x'), reusit('NIR salvat: F-2'), netrimis('bonul de test către b — y'), nesalvat('masa C — z')],
    'Nu s-a salvat: NIR F-1 — x; masa C — z. Nu s-a trimis: bonul de test către b — y. NIR salvat: F-2',
  ],
  ['successes alone', [reusit('NIR salvat: F-1'), reusit('Salvat: produsul A')], 'NIR salvat: F-1. Salvat: produsul A'],
])('%s', (_caz, rezultate, text) => {
  expect(textRezultate(rezultate)).toBe(text);
});
