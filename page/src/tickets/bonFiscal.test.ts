import { afterEach, describe, expect, test, vi } from 'vitest';
import type { LinieComanda } from '../data/tipuri';
import { scrieBonFiscal, textBonFiscal } from './bonFiscal';

const linie = (nume_produs: string, cantitate: number, pret_unitar_bani: number, cota_tva = 11) =>
  ({ id: 1, comanda_id: 57, produs_id: 1, nume_produs, cantitate, pret_unitar_bani, cota_tva, cantitate_trimisa: 0 }) as LinieComanda;

describe('textBonFiscal', () => {
  test('order 57 of Masa 3, paid by card, byte for byte', () => {
    const text = textBonFiscal(57, 'Masa 3', [linie('Papanași', 2, 2400), linie('Espresso', 1, 900)], 'card');
    expect(Buffer.from(text, 'utf8')).toEqual(
      Buffer.from(
        '[BON]\ncomanda=57\nmasa=Masa 3\nmod_plata=card\narticol=Papanași|2|2400|11\narticol=Espresso|1|900|11\ntotal=5700\n[SFARSIT]\n',
      ),
    );
    expect(Buffer.from(text).includes(Buffer.from([0x50, 0x61, 0x70, 0x61, 0x6e, 0x61, 0xc8, 0x99]))).toBe(true);
  });

  test('diacritics stay: ă is written as C4 83', () => {
    const text = textBonFiscal(3, 'Terasă', [], 'card');
    expect(Buffer.from(text).includes(Buffer.from([0x54, 0x65, 0x72, 0x61, 0x73, 0xc4, 0x83, 0x0a]))).toBe(true);
  });

  test.each([
    ['one line gives seven lines', [linie('Cola 0.33l', 3, 1000, 21)], 'numerar', [
      '[BON]', 'comanda=57', 'masa=Terasă 1', 'mod_plata=numerar', 'articol=Cola 0.33l|3|1000|21', 'total=3000', '[SFARSIT]',
    ]],
    ['no lines', [], 'card', ['[BON]', 'comanda=57', 'masa=Terasă 1', 'mod_plata=card', 'total=0', '[SFARSIT]']],
    ['a "|" in a name stands like a separator', [linie('Apă | plată', 1, 800, 21)], 'card', [
      '[BON]', 'comanda=57', 'masa=Terasă 1', 'mod_plata=card', 'articol=Apă | plată|1|800|21', 'total=800', '[SFARSIT]',
    ]],
    ['one product at two prices gives two lines', [linie('Tiramisu', 1, 2200), linie('Tiramisu', 2, 2500)], 'card', [
      '[BON]', 'comanda=57', 'masa=Terasă 1', 'mod_plata=card',
      'articol=Tiramisu|1|2200|11', 'articol=Tiramisu|2|2500|11', 'total=7200', '[SFARSIT]',
    ]],
  ] as const)('%s', (_caz, linii, mod, randuri) => {
    const text = textBonFiscal(57, 'Terasă 1', [...linii], mod);
    expect(text.endsWith('[SFARSIT]\n')).toBe(true);
    expect(text).not.toContain('\r');
    expect(text.split('\n')).toEqual([...randuri, '']);
  });

  test('a line break or another control character in a name stays inside its line, as a blank', () => {
    const text = textBonFiscal(57, 'Masa\n3', [linie('Pizza\r\nDiavola\u0000', 1, 4000), linie('Cola\u001b', 2, 900, 21)], 'card');
    expect(text.split('\n')).toEqual([
      '[BON]', 'comanda=57', 'masa=Masa 3', 'mod_plata=card',
      'articol=Pizza  Diavola |1|4000|11', 'articol=Cola |2|900|21', 'total=5800', '[SFARSIT]', '',
    ]);
    expect(text).not.toContain('\r');
  });

  test.each([
    ['C1 controls', 'Masa\u00853', ['Pizza\u0080Diavola\u009f', 'Cola\u009b']],
    ['line and paragraph separators', 'Masa\u20283', ['Pizza\u2028Diavola\u2029', 'Cola\u2029']],
  ])('%s in a name stay inside its line, as blanks', (_caz, masa, [pizza, cola]) => {
    const text = textBonFiscal(57, masa, [linie(pizza, 1, 4000), linie(cola, 2, 900, 21)], 'card');
    expect(text.split('\n')).toEqual([
      '[BON]', 'comanda=57', 'masa=Masa 3', 'mod_plata=card',
      'articol=Pizza Diavola |1|4000|11', 'articol=Cola |2|900|21', 'total=5800', '[SFARSIT]', '',
    ]);
    expect(text).not.toMatch(/[\u0080-\u009f\u2028\u2029]/);
  });

  test('a missing name is written as an empty one', () => {
    const fara = null as unknown as string;
    const text = textBonFiscal(57, fara, [linie(fara, 1, 900)], 'numerar');
    expect(text.split('\n').slice(2, 5)).toEqual(['masa=', 'mod_plata=numerar', 'articol=|1|900|11']);
  });

  test('the "|" line carries more than four fields', () => {
    const text = textBonFiscal(1, 'M', [linie('A|B', 1, 100)], 'card');
    expect(text.split('\n')[4].slice('articol='.length).split('|')).toHaveLength(5);
  });
});

describe('scrieBonFiscal', () => {
  afterEach(() => vi.useRealTimers());

  test('names the file by the recorded time and the order, whatever the clock, and passes folder and text as given', async () => {
    vi.useFakeTimers();
    vi.setSystemTime(1816466500999);
    const apeluri: unknown[][] = [];
    const g = globalThis as unknown as { window?: unknown; __meruvaInvoke?: unknown };
    g.window ??= globalThis;
    g.__meruvaInvoke = async (...apel: unknown[]) => {
      apeluri.push(apel);
      return null;
    };
    const linii = [linie('Papanași', 2, 2400)];
    await expect(scrieBonFiscal(' C:\\Bonuri ', 57, 'Masa 3', linii, 'numerar', '1716466500123')).resolves.toBeUndefined();
    expect(apeluri).toEqual([
      [
        'scrie_fisier',
        { folder: ' C:\\Bonuri ', nume: 'bon_1716466500123_57.txt', continut: textBonFiscal(57, 'Masa 3', linii, 'numerar') },
        undefined,
      ],
    ]);
  });
});
