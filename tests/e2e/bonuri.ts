// Receipts as the register's connector sees them: read from the folder, or taken from it the
// moment they appear, and checked against the orders they were written for.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { expect } from '@playwright/test';
import type { GazdaTest } from './gazda';
import { fisiereBon, pornesteConector } from './conector';
import { comenzi } from './pos';

export interface Bon {
  fisier: string;
  comanda: number;
  masa: string;
  mod_plata: string;
  articole: string[];
  total: number;
}

// A file that is not a whole receipt fails the test.
export function citesteBon(fisier: string, text: string): Bon {
  const m = /^\[BON\]\ncomanda=(\d+)\nmasa=([^\n]*)\nmod_plata=(\w+)\n((?:articol=[^\n]*\n)*)total=(\d+)\n\[SFARSIT\]\n$/.exec(text);
  expect(m, `${fisier} is a whole receipt`).not.toBeNull();
  expect(fisier).toMatch(new RegExp(`^bon_\\d+_${m![1]}\\.txt$`));
  return {
    fisier,
    comanda: Number(m![1]),
    masa: m![2],
    mod_plata: m![3],
    articole: m![4].split('\n').filter(Boolean),
    total: Number(m![5]),
  };
}

// Every file of the folder, read as a receipt and left there.
export function bonuri(folder: string): Bon[] {
  return fisiereBon(folder).map((f) => citesteBon(f, readFileSync(join(folder, f), 'utf8')));
}

export interface Conector {
  // Every receipt taken so far, in the order taken.
  luate: Bon[];
  // Takes what is left and stops watching.
  opreste(): void;
}

// Takes every file from `folder` as soon as it appears, as the register's connector does: a
// receipt written again after that is a second fiscal receipt.
export function conectorBonuri(folder: string): Conector {
  const luate: Bon[] = [];
  const opreste = pornesteConector(folder, (fisier, text) => luate.push(citesteBon(fisier, text)));
  return { luate, opreste };
}

// One receipt per closed order and none for any other, each equal to its closed order (mode,
// lines, total, and the table it is on); no order that is not open holds a line its receipt does not.
export async function bonuriEgaleCuComenzile(gazda: GazdaTest, b: Bon[]): Promise<void> {
  const toate = await comenzi(gazda);
  const inchise = toate.filter((c) => c.status === 'inchisa');
  expect(b.map((x) => x.comanda).sort()).toEqual(inchise.map((c) => c.id).sort());
  for (const c of inchise) {
    const linii = await gazda.sql<{ articol: string; suma: number }>(
      "SELECT 'articol=' || nume_produs || '|' || cantitate || '|' || pret_unitar_bani || '|' || cota_tva AS articol, pret_unitar_bani * cantitate AS suma FROM comenzi_linii WHERE comanda_id = $1 ORDER BY id",
      [c.id],
    );
    const [{ nume: masa }] = await gazda.sql<{ nume: string }>('SELECT nume FROM mese WHERE id = $1', [c.masa_id]);
    const bon = b.find((x) => x.comanda === c.id)!;
    expect(bon).toMatchObject({ mod_plata: c.mod_plata, articole: linii.map((l) => l.articol), total: c.total_bani, masa });
    expect(linii.reduce((s, l) => s + l.suma, 0)).toBe(c.total_bani);
  }
  for (const c of toate.filter((c) => c.status === 'anulata')) {
    expect(await gazda.sql('SELECT id FROM comenzi_linii WHERE comanda_id = $1', [c.id])).toEqual([]);
  }
}
