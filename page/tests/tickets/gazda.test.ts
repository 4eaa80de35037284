// Tickets and receipt files through the real host: the bytes a loopback printer receives and
// the file the receipt folder gets, and the host's texts passed on unchanged.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { gazdaNoua, instaleazaBridge, pornesteImprimanta, portInchis } from '../../../tests/e2e/gazda';
import { fisiereBon } from '../../../tests/e2e/conector';
import type { LinieComanda } from '../../src/data/tipuri';
import { textBonFiscal, scrieBonFiscal } from '../../src/tickets/bonFiscal';
import { bonBucatarie, bonTest } from '../../src/tickets/bonuri';
import { trimiteLaImprimanta } from '../../src/tickets/imprimanta';

let opreste: () => Promise<void>;
let folder: string;

beforeAll(async () => {
  const g = await gazdaNoua();
  opreste = g.opreste;
  instaleazaBridge(g.gazda);
  folder = mkdtempSync(join(tmpdir(), 'meruva-bonuri-'));
});
afterAll(async () => {
  await opreste();
  rmSync(folder, { recursive: true, force: true });
});

test('the printer receives every byte of the ticket, unchanged', async () => {
  const imprimanta = await pornesteImprimanta();
  try {
    const bon = bonBucatarie('Masa 3', 'Terasă', [{ nume: 'Papanași', cantitate: 2 }]);
    await expect(trimiteLaImprimanta(imprimanta.adresa, bon)).resolves.toBeUndefined();
    expect([...(await imprimanta.urmatorulBon())]).toEqual(bon);
  } finally {
    await imprimanta.inchide();
  }
});

test('a printer that does not answer fails with the host text alone', async () => {
  const adresa = await portInchis();
  const eroare = await trimiteLaImprimanta(adresa, bonTest()).catch((e: unknown) => e);
  expect(eroare).toMatch(new RegExp(`^Nu mă pot conecta la imprimanta ${adresa}: `));
});

test('the address goes as typed, unchecked and untrimmed', async () => {
  const eroare = await trimiteLaImprimanta(' 127.0.0.1:9100', bonTest()).catch((e: unknown) => e);
  expect(eroare).toMatch(/^Adresă invalidă:  127\.0\.0\.1:9100\b/);
});

const linii = [
  { nume_produs: 'Papanași', cantitate: 2, pret_unitar_bani: 2400, cota_tva: 11 },
  { nume_produs: 'Espresso', cantitate: 1, pret_unitar_bani: 900, cota_tva: 11 },
] as LinieComanda[];

test('the receipt file lands in the folder, named by the time and the order; a retry places nothing more', async () => {
  await scrieBonFiscal(folder, 57, 'Masa 3', linii, 'card', '1716466500123');
  await scrieBonFiscal(folder, 57, 'Masa 3', linii.slice(0, 1), 'card', '1716466500123');
  expect(fisiereBon(folder)).toEqual(['bon_1716466500123_57.txt']);
  expect(readFileSync(join(folder, 'bon_1716466500123_57.txt'))).toEqual(
    Buffer.from(textBonFiscal(57, 'Masa 3', linii, 'card'), 'utf8'),
  );
});

test('a folder that does not exist fails with the host text alone', async () => {
  const lipsa = join(folder, 'lipsa');
  await expect(scrieBonFiscal(lipsa, 1, 'Masa 1', linii, 'numerar', '1716466500123')).rejects.toBe(`Folderul nu există: ${lipsa}`);
});
