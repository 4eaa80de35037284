// Kills the test host with SIGKILL at random moments while charges with recipes and receipt
// files, stock adjustments and goods receipts run through the page's own data functions and
// charge, and checks the database after every restart, once every order left open is finished
// as the order screen would: the file is sound, no acknowledged write is lost, every closed
// order carries its whole deduction once and exactly one receipt equal to it, taken from the
// folder the moment it appeared as the register's connector takes it (so a receipt written again
// after a kill counts twice), nothing but whole receipts ever appears there, and every stock
// equals its start plus its movements. Meanwhile the receipt folder is renamed away and made
// again, or its hidden subfolder removed, at random moments: a charge whose receipt then never
// reached the folder is charged again, as the staff would, and no order stays open on a record.
// A third of the kills are aimed at a receipt write, the moment one is sent; when the host cannot
// tell whether a receipt reached the register, the driver answers as the staff would, by looking
// at what the connector took.
import { existsSync, mkdirSync, mkdtempSync, readdirSync, renameSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { ChildProcess } from 'node:child_process';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { instaleazaBridge, opresteGazda, pornesteGazda, type GazdaTest } from '../e2e/gazda';
import { pornesteConector } from '../e2e/conector';
import { listaProduseActive } from '../../page/src/data/catalog';
import { adaugaProdus, anuleazaComandaGoala, comandaDeschisa } from '../../page/src/data/comenzi';
import { salveazaSetare } from '../../page/src/data/setari';
import { incaseazaComanda, type RezultatIncasare } from '../../page/src/screens/pos/incasare';
import { nuVaFiPus } from '../../page/src/tickets/bonFiscal';
import { listaMeseActive } from '../../page/src/data/mese';
import { stareComanda } from '../../page/src/data/comenzi';
import { ajusteazaStoc, salveazaIngredient, salveazaNir, seteazaReteta, listaIngrediente } from '../../page/src/data/stoc';
import { URL_BAZA_DATE } from '../../page/src/data/clientSql';
import type { ModPlata, Produs } from '../../page/src/data/tipuri';

// At least 30 kills; past that, the run ends once it has taken about a minute on a busy machine.
const OMORARI = Number(process.env.FAULTS_KILLS ?? 40);
const MINIM_OMORARI = 30;
const DURATA_MS = 45_000;
const LUCRATORI = 3;
const SEMINTA = Number(process.env.FAULTS_SEED ?? Date.now() % 1_000_000);

// A small seeded generator, so that a failing run can be repeated with FAULTS_SEED.
let stare = SEMINTA;
const aleator = () => {
  stare = (stare + 0x6d2b79f5) | 0;
  let t = Math.imul(stare ^ (stare >>> 15), 1 | stare);
  t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
};
const intre = (a: number, b: number) => a + Math.floor(aleator() * (b - a + 1));
const unul = <T>(lista: readonly T[]): T => lista[intre(0, lista.length - 1)];
const cantitate = () => Math.round((0.1 + aleator() * 3) * 1000) / 1000;
const asteapta = (ms: number) => new Promise((r) => setTimeout(r, ms));

// What the driver was told was stored, and what it asked for.
const confirmate = { inchise: [] as number[], ajustari: [] as string[], niruri: [] as string[] };
const liniiNir = new Map<string, number>();
const operatii = {
  incasari: 0,
  terminateDupaRestart: 0,
  cuIncasareInregistrata: 0,
  ajustari: 0,
  niruri: 0,
  tulburari: 0,
  reincasate: 0,
  omorariLaScriere: 0,
  stergeriLangaBaza: 0,
  intrebate: 0,
  iesite: 0,
};

interface Verificare {
  nume: string;
  verificate: number; // rounds for the file checks; items of the last round for the others
  esecuri: number; // over every round
}
const verificari: Verificare[] = [
  'restarts after SIGKILL',
  'integrity_check ok',
  'foreign_key_check empty',
  'acknowledged writes kept',
  'closed orders with their whole deduction, once',
  'closed orders with more than one receipt taken',
  'closed orders without a receipt taken',
  'receipts taken for an order not closed',
  'receipts equal to their closed order and table',
  'files taken that are not a whole receipt',
  'stock = start + sum of movements',
  'goods receipts whole',
  'orders left open with a charge recorded',
  'errors not caused by a kill',
].map((nume) => ({ nume, verificate: 0, esecuri: 0 }));
const [
  restarturi,
  integritate,
  cheiStraine,
  pastrate,
  descarcate,
  bonuriMultiple,
  faraBon,
  bonuriNeinchise,
  bonuriEgale,
  fisiereStraine,
  stocuri,
  niruriIntregi,
  inregistrateRamase,
  neasteptate,
] = verificari;

let dataDir = '';
let folderBonuri = '';
let opresteConectorul = () => {};
let gazda: GazdaTest;
let proces: ChildProcess;
let omorari = 0;
let oprit = false;
// Closed while the host is down and being checked; the workers wait at it between steps.
let poarta: Promise<void> = Promise.resolve();
let deschidePoarta = () => {};
// Stock minus the sum of its movements, per ingredient, before the run.
const baza = new Map<number, number>();

// Set while a kill waits for the next receipt write to be sent.
let laScriere: ((args: Record<string, unknown>) => void) | null = null;

async function porneste() {
  ({ gazda, proces } = await pornesteGazda(dataDir));
  instaleazaBridge(gazda);
  const g = globalThis as unknown as { __meruvaInvoke: (cmd: string, args: Record<string, unknown>) => Promise<unknown> };
  const bridge = g.__meruvaInvoke;
  g.__meruvaInvoke = (cmd, args) => {
    const r = bridge(cmd, args);
    if (cmd === 'scrie_fisier') laScriere?.(args);
    return r;
  };
  await gazda.invoke('plugin:sql|load', { db: URL_BAZA_DATE });
}

const faraMiscari = () =>
  gazda.sql<{ id: number; diferenta: number }>(
    `SELECT i.id, i.stoc - COALESCE((SELECT SUM(m.cantitate) FROM miscari_stoc m WHERE m.ingredient_id = i.id), 0) AS diferenta
       FROM ingrediente i ORDER BY i.id`,
  );

const SQL_DESCARCARI = `WITH asteptat AS (
       SELECT 'comanda #' || l.comanda_id AS referinta, r.ingredient_id, SUM(r.cantitate * l.cantitate) AS consum
         FROM comenzi_linii l
         JOIN retete r ON r.produs_id = l.produs_id
         JOIN comenzi c ON c.id = l.comanda_id AND c.status = 'inchisa'
        GROUP BY l.comanda_id, r.ingredient_id),
     miscat AS (
       SELECT referinta, ingredient_id, -SUM(cantitate) AS consum, COUNT(*) AS n
         FROM miscari_stoc WHERE tip = 'consum' GROUP BY referinta, ingredient_id),
     perechi AS (
       SELECT a.referinta, a.consum AS asteptat, m.consum AS miscat, m.n
         FROM asteptat a LEFT JOIN miscat m ON m.referinta = a.referinta AND m.ingredient_id = a.ingredient_id
       UNION ALL
       SELECT m.referinta, NULL, m.consum, m.n FROM miscat m
        WHERE NOT EXISTS (SELECT 1 FROM asteptat a WHERE a.referinta = m.referinta AND a.ingredient_id = m.ingredient_id))
     SELECT (SELECT COUNT(*) FROM comenzi WHERE status = 'inchisa') AS inchise,
            (SELECT COUNT(DISTINCT referinta) FROM perechi
              WHERE asteptat IS NULL OR miscat IS NULL OR n != 1 OR abs(asteptat - miscat) > 1e-9) AS gresite`;

// Every order a kill left open is finished as the order screen would: one with lines is charged
// (in the mode of its recorded charge, if it has one), an empty one is left, which cancels it.
async function terminaDeschise() {
  const deschise = await gazda.sql<{ id: number; linii: number; mod_plata: string | null }>(
    "SELECT id, mod_plata, (SELECT COUNT(*) FROM comenzi_linii WHERE comanda_id = c.id) AS linii FROM comenzi c WHERE status = 'deschisa'",
  );
  for (const { id, linii, mod_plata } of deschise) {
    // Killed between the record of its charge and its close.
    if (mod_plata !== null) operatii.cuIncasareInregistrata++;
    if (linii === 0) {
      await anuleazaComandaGoala(id);
      continue;
    }
    // The workers wait at the gate while this runs: it goes on without it.
    const r = await incaseazaPanaLaCapat(id, unul(['numerar', 'card'] as const), false);
    if (r.fel !== 'inchisa') throw new Error(`order ${id} left open was not finished: ${JSON.stringify(r)}`);
    operatii.terminateDupaRestart++;
  }
}

// A charge whose receipt could not reach the folder (gone or emptied at that moment) leaves an
// ordinary open order when its name will never be placed: it is charged again, as the staff
// would once the folder is back.
// Asked whether its receipt came out, the staff look at the register: here, what the connector
// took.
async function incaseazaPanaLaCapat(comandaId: number, mod: ModPlata, laPoarta = true): Promise<RezultatIncasare> {
  let bonIesit: boolean | undefined;
  for (let incercare = 1; ; incercare++) {
    const r = await incaseazaComanda(comandaId, mod, null, false, undefined, bonIesit);
    if (process.env.FAULTS_DEBUG) process.stdout.write(`charge ${comandaId}${bonIesit === undefined ? '' : ` (${bonIesit})`}: ${JSON.stringify(r)}\n`);
    bonIesit = undefined;
    if (r.fel === 'nestiut' && incercare < 100) {
      operatii.intrebate++;
      const stare = await stareComanda(comandaId);
      bonIesit = numeLuate.has(`bon_${stare?.moment_bon}_${comandaId}.txt`);
      if (bonIesit) operatii.iesite++;
      if (laPoarta) await poarta;
      continue;
    }
    if (r.fel !== 'eroareBon' || r.inregistrat !== null || !nuVaFiPus(r.text) || incercare === 100) return r;
    operatii.reincasate++;
    await asteapta(intre(1, 20));
    if (laPoarta) await poarta;
  }
}

// The receipt folder changes under the program: renamed away and made again, `pauza` later (a
// share that drops out, an admin's tidy-up), or its hidden subfolder removed. What reached the old
// folder is taken from it, as the connector would have, before it goes.
let folderePlecate = 0;
const plecate: Promise<void>[] = [];
// One change at a time: the one after a kill waits for the one under way.
let schimbareInCurs: Promise<void> = Promise.resolve();
function schimbaFolderul(pauza: number): Promise<void> {
  const schimbare = schimbareInCurs.then(() => faSchimbarea(pauza));
  schimbareInCurs = schimbare.catch(() => {});
  return schimbare;
}
async function faSchimbarea(pauza: number) {
  operatii.tulburari++;
  if (aleator() < 0.5) {
    rmSync(join(folderBonuri, '.meruva-tmp'), { recursive: true, force: true });
    return;
  }
  const vechi = `${folderBonuri}-vechi-${++folderePlecate}`;
  renameSync(folderBonuri, vechi);
  const opresteVechiul = pornesteConector(vechi, iaBon);
  if (pauza > 0) await asteapta(pauza);
  mkdirSync(folderBonuri);
  // A write under way when the folder went may still end there.
  plecate.push(
    asteapta(500).then(() => {
      opresteVechiul();
      rmSync(vechi, { recursive: true, force: true });
    }),
  );
}

// At random moments while the program runs.
async function tulbura() {
  while (!oprit) {
    await poarta;
    await asteapta(intre(30, 400));
    if (oprit) break;
    await schimbaFolderul(intre(10, 400));
  }
}

const BON_INTREG = /^\[BON\]\ncomanda=(\d+)\nmasa=([^\n]*)\nmod_plata=(\w+)\n((?:articol=[^\n]*\n)*)total=(\d+)\n\[SFARSIT\]\n$/;

// Every receipt the connector took over the whole run, by order; and files that were none.
const luate = new Map<number, { masa: string; mod: string; articole: string; total: number }[]>();
let straine = 0;
const numeLuate = new Set<string>();
function iaBon(fisier: string, text: string) {
  numeLuate.add(fisier);
  const nume = /^bon_\d+_(\d+)\.txt$/.exec(fisier);
  const m = BON_INTREG.exec(text);
  if (!nume || !m || m[1] !== nume[1]) {
    straine++;
    return;
  }
  const id = Number(m[1]);
  luate.set(id, [...(luate.get(id) ?? []), { masa: m[2], mod: m[3], articole: m[4], total: Number(m[5]) }]);
}

// The receipts taken against the orders, after the open ones are finished: each figure is the
// whole run's.
async function verificaBonuri() {
  const comenzi = await gazda.sql<{ id: number; status: string; masa: string; mod_plata: string; total_bani: number; articole: string | null }>(
    `SELECT c.id, c.status, m.nume AS masa, c.mod_plata, c.total_bani,
            (SELECT group_concat('articol=' || nume_produs || '|' || cantitate || '|' || pret_unitar_bani || '|' || cota_tva || char(10), '')
               FROM (SELECT * FROM comenzi_linii WHERE comanda_id = c.id ORDER BY id)) AS articole
       FROM comenzi c JOIN mese m ON m.id = c.masa_id`,
  );
  const inchise = comenzi.filter((c) => c.status === 'inchisa');
  const dupaId = new Map(inchise.map((c) => [c.id, c]));
  bonuriMultiple.verificate = inchise.length;
  bonuriMultiple.esecuri = inchise.filter((c) => (luate.get(c.id)?.length ?? 0) > 1).length;
  faraBon.verificate = inchise.length;
  faraBon.esecuri = inchise.filter((c) => !luate.has(c.id)).length;
  bonuriNeinchise.verificate = comenzi.length - inchise.length;
  bonuriNeinchise.esecuri = [...luate.keys()].filter((id) => !dupaId.has(id)).length;
  bonuriEgale.verificate = luate.size;
  bonuriEgale.esecuri = [...luate].filter(([id, b]) => {
    const c = dupaId.get(id);
    return !c || b.some((x) => x.masa !== c.masa || x.mod !== c.mod_plata || x.total !== c.total_bani || x.articole !== (c.articole ?? ''));
  }).length;
  fisiereStraine.verificate = omorari;
  fisiereStraine.esecuri = straine;
  inregistrateRamase.verificate = comenzi.length;
  inregistrateRamase.esecuri = (
    await gazda.sql("SELECT id FROM comenzi WHERE status = 'deschisa' AND mod_plata IS NOT NULL")
  ).length;
}

// One round of checks on the database as the restart found it.
async function verifica() {
  const inchiseConfirmate = [...confirmate.inchise];
  const ajustariConfirmate = [...confirmate.ajustari];
  const niruriConfirmate = [...confirmate.niruri];

  const [{ integrity_check }] = await gazda.sql<{ integrity_check: string }>('PRAGMA integrity_check');
  integritate.verificate++;
  if (integrity_check !== 'ok') integritate.esecuri++;
  const straine = await gazda.sql('PRAGMA foreign_key_check');
  cheiStraine.verificate++;
  cheiStraine.esecuri += straine.length;

  const inchise = new Set((await gazda.sql<{ id: number }>("SELECT id FROM comenzi WHERE status = 'inchisa'")).map((r) => r.id));
  const ajustari = new Map(
    (
      await gazda.sql<{ referinta: string; n: number }>(
        "SELECT referinta, COUNT(*) AS n FROM miscari_stoc WHERE tip = 'ajustare' GROUP BY referinta",
      )
    ).map((r) => [r.referinta, r.n]),
  );
  const niruri = await gazda.sql<{ numar: string; n: number; linii: number; miscari: number }>(
    `SELECT numar, COUNT(*) AS n,
            SUM((SELECT COUNT(*) FROM nir_linii WHERE nir_id = n.id)) AS linii,
            (SELECT COUNT(*) FROM miscari_stoc WHERE tip = 'intrare' AND referinta = 'NIR ' || n.numar) AS miscari
       FROM niruri n GROUP BY numar`,
  );
  const niruriDupaNumar = new Map(niruri.map((r) => [r.numar, r]));
  pastrate.verificate = inchiseConfirmate.length + ajustariConfirmate.length + niruriConfirmate.length;
  pastrate.esecuri +=
    inchiseConfirmate.filter((id) => !inchise.has(id)).length +
    ajustariConfirmate.filter((ref) => ajustari.get(ref) !== 1).length +
    niruriConfirmate.filter((numar) => !niruriDupaNumar.has(numar)).length;

  await verificaBonuri();

  const [d] = await gazda.sql<{ inchise: number; gresite: number }>(SQL_DESCARCARI);
  descarcate.verificate = d.inchise;
  descarcate.esecuri += d.gresite;

  const diferente = await faraMiscari();
  stocuri.verificate = diferente.length;
  stocuri.esecuri += diferente.filter((r) => Math.abs(r.diferenta - (baza.get(r.id) ?? 0)) > 1e-6).length;

  // Every receipt stored, acknowledged or not, holds all its lines and their movements, once;
  // and no adjustment was stored twice.
  niruriIntregi.verificate = niruri.length;
  niruriIntregi.esecuri +=
    niruri.filter((r) => r.n !== 1 || r.linii !== liniiNir.get(r.numar) || r.miscari !== r.linii).length +
    [...ajustari.values()].filter((n) => n !== 1).length;
}

// A failed step is expected only when the host was killed while it ran.
async function pas(fapta: () => Promise<void>) {
  const inainte = omorari;
  try {
    await fapta();
  } catch (e) {
    if (omorari === inainte) {
      neasteptate.esecuri++;
      process.stdout.write(`unexpected failure: ${String(e)}\n`);
    }
  }
}

async function lucreaza(masaId: number, produse: Produs[], ingrediente: number[]) {
  let n = 0;
  while (!oprit) {
    await poarta;
    const eticheta = `${masaId}-${++n}`;
    const alegere = aleator();
    if (alegere < 0.6) {
      await pas(async () => {
        // Every order a kill left open was finished at the restart: this is a new one.
        const comandaId = await comandaDeschisa(masaId);
        if (comandaId === null) throw new Error(`table ${masaId} took no order`);
        for (let k = intre(1, 3); k > 0; k--) await adaugaProdus(comandaId, unul(produse));
        const mod: ModPlata = unul(['numerar', 'card'] as const);
        const r: RezultatIncasare = await incaseazaPanaLaCapat(comandaId, mod);
        if (r.fel !== 'inchisa') throw new Error(`charge of order ${comandaId}: ${JSON.stringify(r)}`);
        confirmate.inchise.push(comandaId);
        operatii.incasari++;
      });
    } else if (alegere < 0.8) {
      await pas(async () => {
        const referinta = `ajustare ${eticheta}`;
        await ajusteazaStoc(unul(ingrediente), (aleator() < 0.5 ? -1 : 1) * cantitate(), referinta);
        confirmate.ajustari.push(referinta);
        operatii.ajustari++;
      });
    } else {
      await pas(async () => {
        const numar = `FD-${eticheta}`;
        const linii = Array.from({ length: intre(1, 4) }, () => ({
          ingredient_id: unul(ingrediente),
          cantitate: cantitate(),
          pret_unitar_bani: intre(0, 5000),
        }));
        liniiNir.set(numar, linii.length);
        await salveazaNir(numar, 'Furnizor', linii);
        confirmate.niruri.push(numar);
        operatii.niruri++;
      });
    }
  }
}

beforeAll(async () => {
  // A kill takes the process, not the machine: what it wrote is in the system's cache whether
  // flushed or not, so memory-backed files test the same and spare the disk.
  dataDir = mkdtempSync(join(existsSync('/dev/shm') ? '/dev/shm' : tmpdir(), 'meruva-faults-'));
  folderBonuri = join(dataDir, 'bonuri');
  mkdirSync(folderBonuri);
  opresteConectorul = pornesteConector(folderBonuri, iaBon);
  await porneste();
  await salveazaSetare('folder_bon_fiscal', folderBonuri);

  // Six ingredients; two thirds of the products use one to three of them.
  for (const nume of ['Faina', 'Branza', 'Rosii', 'Lapte', 'Cafea', 'Zahar']) await salveazaIngredient({ nume, um: 'kg' });
  const ingrediente = (await listaIngrediente()).map((i) => i.id);
  const produse = await listaProduseActive();
  for (const p of produse) {
    if (aleator() < 1 / 3) continue;
    for (let k = intre(1, 3); k > 0; k--) await seteazaReteta(p.id, unul(ingrediente), cantitate() / 10);
  }
  for (const r of await faraMiscari()) baza.set(r.id, r.diferenta);
  const mese = (await listaMeseActive()).slice(0, LUCRATORI).map((m) => m.id);

  const lucratori = [...mese.map((masaId) => lucreaza(masaId, produse, ingrediente)), tulbura()];
  const inceput = Date.now();
  for (let k = 0; !oprit; k++) {
    let tintita = false;
    if (aleator() < 1 / 3) {
      // Aimed: a few milliseconds after a receipt write is sent, inside it more often than not.
      const scriere = await Promise.race([
        new Promise<Record<string, unknown>>((r) => (laScriere = r)),
        asteapta(2000).then(() => null),
      ]);
      laScriere = null;
      tintita = scriere !== null;
      if (scriere !== null) {
        operatii.omorariLaScriere++;
        // Half of them the moment its prepared file is there: between its mark and its rename,
        // or just before the mark.
        const pregatit = join(String(scriere.folder), '.meruva-tmp', `${String(scriere.nume)}.pregatit`);
        const pana = Date.now() + 50;
        if (aleator() < 0.5) while (!existsSync(pregatit) && Date.now() < pana) await new Promise((r) => setImmediate(r));
        else await asteapta(intre(0, 3));
      }
    } else {
      await asteapta(intre(20, 250));
    }
    if (k === OMORARI - 1 || (k >= MINIM_OMORARI - 1 && Date.now() - inceput > DURATA_MS)) {
      // The last kill lands on a quiet host, once every worker has stopped.
      oprit = true;
      await Promise.all(lucratori);
      await Promise.all(plecate);
    }
    poarta = new Promise((r) => (deschidePoarta = r));
    omorari++;
    const iesire = new Promise((r) => proces.once('exit', r));
    proces.kill('SIGKILL');
    await iesire;
    // Half the kills aimed at a write find the folder changed by the time the program is back: a
    // receipt stopped before its rename lost the file it had prepared.
    if (tintita && !oprit && aleator() < 0.5) await schimbaFolderul(0);
    // And every other file of the data folder, beside the database, is removed at a third of the
    // restarts: nothing the record needs lives there.
    if (aleator() < 1 / 3) {
      for (const f of readdirSync(dataDir, { withFileTypes: true })) {
        if (f.isFile() && !f.name.startsWith('meruva-pos.db')) {
          rmSync(join(dataDir, f.name), { force: true });
          operatii.stergeriLangaBaza++;
        }
      }
    }
    restarturi.verificate = omorari;
    try {
      await porneste();
      await terminaDeschise();
      // What the last charges placed is taken before it is counted.
      if (oprit) opresteConectorul();
      await verifica();
    } catch (e) {
      restarturi.esecuri++;
      process.stdout.write(`restart ${omorari} failed: ${String(e)}\n`);
    }
    deschidePoarta();
  }
}, 300_000);

afterAll(async () => {
  opresteConectorul();
  if (proces) await opresteGazda(proces);
  if (dataDir) rmSync(dataDir, { recursive: true, force: true });
  const latime = Math.max(...verificari.map((v) => v.nume.length));
  const rand = (a: string, b: string, c: string) => `${a.padEnd(latime)}  ${b.padStart(10)}  ${c.padStart(6)}\n`;
  process.stdout.write(
    `\nseed ${SEMINTA}: ${omorari} kills; ${operatii.incasari} charges closed, ${operatii.terminateDupaRestart} orders finished after a restart ` +
      `(${operatii.cuIncasareInregistrata} with their charge recorded), ` +
      `${operatii.ajustari} adjustments, ${operatii.niruri} goods receipts acknowledged; ` +
      `the receipt folder changed ${operatii.tulburari} times, ${operatii.reincasate} charges made again after a receipt that never reached it; ` +
      `${operatii.omorariLaScriere} kills aimed at a receipt write, ${operatii.intrebate} receipts asked about (${operatii.iesite} had come out), ` +
      `${operatii.stergeriLangaBaza} files removed beside the database\n` +
      rand('check', 'checked', 'failed') +
      verificari.map((v) => rand(v.nume, String(v.verificate), String(v.esecuri))).join(''),
  );
});

test('the host was killed at least 30 times', () => {
  expect(omorari).toBeGreaterThanOrEqual(30);
});

test.each(verificari.map((v) => [v.nume, v] as const))('%s', (_, v) => {
  expect(v.esecuri).toBe(0);
});
