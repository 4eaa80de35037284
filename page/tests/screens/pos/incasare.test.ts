import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeEach, describe, expect, test } from 'vitest';
import { comandaDeschisa, liniiComanda, salveazaSetare } from '../../../src/data';
import { invoke } from '../../../src/data/invoke';
import { ESEC_DE_PROBA, folosesteGazda } from '../../testeGazda';
import { incaseazaComanda } from '../../../src/screens/pos/incasare';
import { fisiereBon } from '../../../../tests/e2e/conector';

const t = folosesteGazda();
const folder = mkdtempSync(join(tmpdir(), 'meruva-incasare-'));
afterAll(() => rmSync(folder, { recursive: true, force: true }));
beforeEach(async () => {
  for (const f of readdirSync(folder)) rmSync(join(folder, f), { recursive: true });
  await salveazaSetare('folder_bon_fiscal', folder);
});

const comanda = (id: number) =>
  t.unRand<{ status: string; mod_plata: string | null; inchisa_la: string | null; total_bani: number }>(
    'SELECT status, mod_plata, inchisa_la, total_bani FROM comenzi WHERE id = $1',
    [id],
  );
const bonuri = () => fisiereBon(folder);

// An open order on a table of its own, with one line of 2 Espresso.
let mese = 0;
async function comandaCuEspresso(): Promise<number> {
  await t.gazda.executa('INSERT INTO mese (nume, zona, pozitie) VALUES ($1, $2, $3)', [`I${++mese}`, 'Test', 100]);
  const { id: masa } = await t.unRand<{ id: number }>('SELECT MAX(id) AS id FROM mese');
  const id = (await comandaDeschisa(masa))!;
  await t.gazda.executa(
    "INSERT INTO comenzi_linii (comanda_id, produs_id, nume_produs, pret_unitar_bani, cota_tva, cantitate) VALUES ($1, 15, 'Espresso', 900, 11, 2)",
    [id],
  );
  return id;
}

describe('incaseazaComanda', () => {
  test('records, writes one file named by the time of the record, closes; the table is the one stored then', async () => {
    const id = await comandaCuEspresso();
    const aratate = await liniiComanda(id);
    await t.gazda.executa("UPDATE comenzi SET masa_id = (SELECT id FROM mese WHERE nume = 'Bar 2') WHERE id = $1", [id]);
    const inainte = Date.now();
    expect(await incaseazaComanda(id, 'card', aratate)).toEqual({ fel: 'inchisa' });
    const [fisier] = bonuri();
    expect(bonuri()).toHaveLength(1);
    const moment = Number(/^bon_(\d+)_(\d+)\.txt$/.exec(fisier)![1]);
    expect(fisier).toBe(`bon_${moment}_${id}.txt`);
    expect(moment).toBeGreaterThanOrEqual(inainte);
    expect(readFileSync(join(folder, fisier), 'utf8')).toBe(
      `[BON]\ncomanda=${id}\nmasa=Bar 2\nmod_plata=card\narticol=Espresso|2|900|11\ntotal=1800\n[SFARSIT]\n`,
    );
    expect(await comanda(id)).toMatchObject({ status: 'inchisa', mod_plata: 'card', total_bani: 1800 });
    // A second charge of the closed order writes nothing.
    expect(await incaseazaComanda(id, 'numerar', aratate)).toEqual({ fel: 'nedeschisa', status: 'inchisa', mod: 'card' });
    expect(bonuri()).toEqual([fisier]);
  });

  test('a folder that does not exist takes the record back: the order is open, to be charged in either mode', async () => {
    const id = await comandaCuEspresso();
    const aratate = await liniiComanda(id);
    const lipsa = join(folder, 'lipsa');
    await salveazaSetare('folder_bon_fiscal', lipsa);
    expect(await incaseazaComanda(id, 'card', aratate)).toEqual({ fel: 'eroareBon', text: `Folderul nu există: ${lipsa}`, inregistrat: null });
    expect(await comanda(id)).toMatchObject({ status: 'deschisa', mod_plata: null, inchisa_la: null });
    await salveazaSetare('folder_bon_fiscal', folder);
    expect(await incaseazaComanda(id, 'numerar', aratate)).toEqual({ fel: 'inchisa' });
    expect(await comanda(id)).toMatchObject({ status: 'inchisa', mod_plata: 'numerar' });
    expect(bonuri()).toHaveLength(1);
  });

  test('a name that will never be placed takes back the record whoever made it; a final bill then finishes nothing', async () => {
    const id = await comandaCuEspresso();
    const aratate = await liniiComanda(id);
    // Recorded by another screen into a folder gone since.
    const lipsa = join(folder, 'disparut');
    const inregistrare = JSON.stringify({ moment: '1716466500123', folder: lipsa, masa: 'I' });
    await t.gazda.executa("UPDATE comenzi SET mod_plata = 'card', inchisa_la = $2 WHERE id = $1", [id, inregistrare]);
    expect(await incaseazaComanda(id, 'card', aratate, true)).toEqual({
      fel: 'eroareBon',
      text: `Folderul nu există: ${lipsa}`,
      inregistrat: null,
    });
    expect(await comanda(id)).toMatchObject({ status: 'deschisa', mod_plata: null, inchisa_la: null });
    // A screen that still shows the bill as final finishes no record and makes none: it is told
    // the record was taken back, its lines being those it shows.
    expect(await incaseazaComanda(id, 'card', aratate, true)).toEqual({ fel: 'retrasa', inregistrat: null });
    expect(await comanda(id)).toMatchObject({ status: 'deschisa', mod_plata: null });
    // The next charge records a new name in the folder set now, in either mode.
    expect(await incaseazaComanda(id, 'numerar', aratate)).toEqual({ fel: 'inchisa' });
    expect(bonuri()).toEqual([expect.stringMatching(new RegExp(`^bon_\\d+_${id}\\.txt$`))]);
    expect(bonuri()[0]).not.toBe(`bon_1716466500123_${id}.txt`);
  });

  test('a receipt only the register can tell of is asked; the answer is final: out, the order closes; not out, it is charged again under a new name', async () => {
    // The host's record exists once it has answered a write.
    await invoke('scrie_fisier', { folder: join(folder, 'lipsa'), nume: 'bon_0_0.txt', continut: '' }).catch(() => {});
    for (const iesit of [true, false]) {
      const id = await comandaCuEspresso();
      const aratate = await liniiComanda(id);
      const moment = `1716466500${iesit ? 111 : 222}`;
      const nume = `bon_${moment}_${id}.txt`;
      // As a kill between the host's mark and its rename left it, its prepared file removed since.
      await t.gazda.executa("UPDATE comenzi SET mod_plata = 'card', inchisa_la = $2 WHERE id = $1", [
        id,
        JSON.stringify({ moment, folder, masa: 'I' }),
      ]);
      await t.gazda.executa("INSERT INTO bonuri_fiscale (nume, soarta, folder) VALUES ($1, 'in curs', $2)", [nume, folder]);
      expect(await incaseazaComanda(id, 'card', aratate, true)).toEqual({ fel: 'nestiut', inregistrat: 'card' });
      expect(await incaseazaComanda(id, 'card', aratate, true)).toEqual({ fel: 'nestiut', inregistrat: 'card' });
      expect(await comanda(id)).toMatchObject({ status: 'deschisa', mod_plata: 'card' });
      expect(bonuri()).toEqual([]);
      expect(await incaseazaComanda(id, 'card', aratate, true, undefined, iesit)).toEqual({ fel: 'inchisa' });
      expect(await comanda(id)).toMatchObject({ status: 'inchisa', mod_plata: 'card', total_bani: 1800 });
      // Out: nothing is written for it. Not out: one receipt, under the new record's name.
      const asteptate = iesit ? [] : [expect.stringMatching(new RegExp(`^bon_\\d+_${id}\\.txt$`))];
      expect(bonuri()).toEqual(asteptate);
      expect(bonuri()).not.toContain(nume);
      for (const f of bonuri()) rmSync(join(folder, f));
    }
  });

  test('a final bill is charged only on the lines it shows, in its own mode', async () => {
    const id = await comandaCuEspresso();
    const aratate = await liniiComanda(id);
    // Taken back and recorded again by another screen on another quantity.
    await t.gazda.executa('UPDATE comenzi_linii SET cantitate = 3 WHERE comanda_id = $1', [id]);
    const inregistrare = JSON.stringify({ moment: '1716466500123', folder, masa: 'I' });
    await t.gazda.executa("UPDATE comenzi SET mod_plata = 'card', inchisa_la = $2 WHERE id = $1", [id, inregistrare]);
    expect(await incaseazaComanda(id, 'card', aratate, true)).toEqual({ fel: 'schimbata', inregistrat: 'card' });
    // Shown in the other mode: the screen learns the mode that stands.
    const acum = await liniiComanda(id);
    expect(await incaseazaComanda(id, 'numerar', acum, true)).toEqual({ fel: 'inregistrata', inregistrat: 'card' });
    expect(bonuri()).toEqual([]);
    expect(await incaseazaComanda(id, 'card', acum, true)).toEqual({ fel: 'inchisa' });
    expect(await comanda(id)).toMatchObject({ status: 'inchisa', mod_plata: 'card', total_bani: 2700 });
    expect(bonuri()).toEqual([`bon_1716466500123_${id}.txt`]);
  });

  test('settings that cannot be read stop the charge as a receipt failure, with nothing written', async () => {
    const id = await comandaCuEspresso();
    const w = globalThis as unknown as { __meruvaInvoke: (cmd: string, args: Record<string, unknown>) => Promise<unknown> };
    const bridge = w.__meruvaInvoke;
    w.__meruvaInvoke = (cmd, args) =>
      String(args.query).includes('FROM setari') ? Promise.reject(ESEC_DE_PROBA) : bridge(cmd, args);
    try {
      expect(await incaseazaComanda(id, 'card', await liniiComanda(id))).toEqual({
        fel: 'eroareBon',
        text: ESEC_DE_PROBA,
        inregistrat: undefined,
      });
    } finally {
      w.__meruvaInvoke = bridge;
    }
    expect(await comanda(id)).toMatchObject({ status: 'deschisa', mod_plata: null, inchisa_la: null });
    expect(bonuri()).toEqual([]);
  });

  test('a record the database refuses to store writes no file and leaves the order as it was', async () => {
    const id = await comandaCuEspresso();
    const e = await t.esecCand('BEFORE UPDATE OF mod_plata ON comenzi', async () => {
      const r = await incaseazaComanda(id, 'card', await liniiComanda(id));
      if (r.fel === 'eroareBaza') throw r.text;
    });
    // Named as what failed, not as a receipt error.
    expect(e).toBe(`Încasarea nu s-a putut înregistra: ${ESEC_DE_PROBA}. Comanda a rămas deschisă; încearcă din nou.`);
    expect(bonuri()).toEqual([]);
    expect(await comanda(id)).toMatchObject({ status: 'deschisa', mod_plata: null, inchisa_la: null });
  });

  test('lines changed since the screen showed them: nothing is recorded or written', async () => {
    const id = await comandaCuEspresso();
    const aratate = await liniiComanda(id);
    await t.gazda.executa('UPDATE comenzi_linii SET cantitate = 3 WHERE comanda_id = $1', [id]);
    expect(await incaseazaComanda(id, 'card', aratate)).toEqual({ fel: 'schimbata', inregistrat: null });
    expect(await comanda(id)).toMatchObject({ status: 'deschisa', mod_plata: null, inchisa_la: null });
    expect(bonuri()).toEqual([]);
  });

  test('a charge recorded by another opening is not taken over by a screen that did not know it', async () => {
    const id = await comandaCuEspresso();
    await t.gazda.executa("UPDATE comenzi SET mod_plata = 'numerar', inchisa_la = '1716466500123' WHERE id = $1", [id]);
    expect(await incaseazaComanda(id, 'card', await liniiComanda(id))).toEqual({ fel: 'inregistrata', inregistrat: 'numerar' });
    expect(bonuri()).toEqual([]);
    expect(await comanda(id)).toMatchObject({ status: 'deschisa', mod_plata: 'numerar' });
  });

  test('after a kill between record and file, the receipt is written as recorded; after a failed close, never again', async () => {
    const id = await comandaCuEspresso();
    // As a kill right after the record left it, with the table and folder it began with.
    const inregistrare = JSON.stringify({ moment: '1716466500123', folder, masa: 'Masa veche' });
    await t.gazda.executa("UPDATE comenzi SET mod_plata = 'numerar', inchisa_la = $2 WHERE id = $1", [id, inregistrare]);
    await salveazaSetare('folder_bon_fiscal', join(folder, 'alt'));
    const nume = `bon_1716466500123_${id}.txt`;
    const e = await t.esecCand("BEFORE UPDATE OF status ON comenzi WHEN NEW.status = 'inchisa'", async () => {
      const r = await incaseazaComanda(id, 'card', null);
      expect(r).toMatchObject({ fel: 'eroareInchidere', inregistrat: 'numerar', bon: true });
      if (r.fel === 'eroareInchidere') throw r.text;
    });
    expect(e).toBe(ESEC_DE_PROBA);
    expect(bonuri()).toEqual([nume]);
    const continut = readFileSync(join(folder, nume), 'utf8');
    expect(continut).toContain('masa=Masa veche\nmod_plata=numerar\n');
    // The connector took the file; the retry only closes.
    rmSync(join(folder, nume));
    expect(await incaseazaComanda(id, 'card', null)).toEqual({ fel: 'inchisa' });
    expect(bonuri()).toEqual([]);
    expect(await comanda(id)).toMatchObject({ status: 'inchisa', mod_plata: 'numerar', total_bani: 1800 });
  });

  test('without a folder, a close takes only the lines shown', async () => {
    const id = await comandaCuEspresso();
    await salveazaSetare('folder_bon_fiscal', '');
    const aratate = await liniiComanda(id);
    await t.gazda.executa('UPDATE comenzi_linii SET cantitate = 3 WHERE comanda_id = $1', [id]);
    expect(await incaseazaComanda(id, 'card', aratate)).toEqual({ fel: 'schimbata', inregistrat: null });
    expect(await comanda(id)).toMatchObject({ status: 'deschisa', mod_plata: null });
  });

  test('with no folder set, nothing is recorded or written and the order closes', async () => {
    const id = await comandaCuEspresso();
    await salveazaSetare('folder_bon_fiscal', '');
    expect(await incaseazaComanda(id, 'card', await liniiComanda(id))).toEqual({ fel: 'inchisa' });
    expect(await comanda(id)).toMatchObject({ status: 'inchisa', mod_plata: 'card', total_bani: 1800 });
    expect(bonuri()).toEqual([]);
  });
});
