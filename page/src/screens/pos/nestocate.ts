// The line changes that did not reach the database, as the bill panel names them: the products
// whose units were not added or taken off, in tap order, then why.
import { esec } from '../comune/mesaje';
import type { SchimbareLinie } from './coadaLinii';

const numeProdus = (s: SchimbareLinie) => (s.fel === 'adauga' ? s.produs.nume : s.linie.nume_produs);

// "2× Latte, Espresso": each product once, where it was first tapped, with its count.
function produse(schimbari: readonly SchimbareLinie[]): string {
  const numar = new Map<string, number>();
  for (const s of schimbari) numar.set(numeProdus(s), (numar.get(numeProdus(s)) ?? 0) + 1);
  return [...numar].map(([nume, n]) => (n > 1 ? `${n}× ${nume}` : nume)).join(', ');
}

export function textNestocate(schimbari: readonly SchimbareLinie[], motiv: string): string {
  const parti: string[] = [];
  for (const [fel, unul, mai] of [
    ['adauga', 'Nu s-a adăugat', 'Nu s-au adăugat'],
    ['scade', 'Nu s-a scăzut', 'Nu s-au scăzut'],
  ] as const) {
    const ale = schimbari.filter((s) => s.fel === fel);
    if (ale.length === 0) continue;
    const inceput = ale.length > 1 ? mai : unul;
    parti.push(`${parti.length > 0 ? inceput.toLowerCase() : inceput}: ${produse(ale)}`);
  }
  return esec(parti.join('; '), motiv);
}
