// For the data-function tests: a fresh test host per test file, the page's bridge pointed at
// it, and a record of the page's calls. Each test checks that the calls went one at a time.
import { afterAll, afterEach, beforeAll, beforeEach, expect } from 'vitest';
import { gazdaNoua, instaleazaBridge, type GazdaTest } from '../../tests/e2e/gazda';
import type { Actualizare, Schimbari } from '../src/data/tipuri';

type Bridge = (cmd: string, args: Record<string, unknown>, options?: unknown) => Promise<unknown>;

export interface GazdaDate {
  gazda: GazdaTest;
  // The page's calls since the test began: command name and arguments.
  apeluri: { cmd: string; args: Record<string, unknown> }[];
  // The statements the page ran since the test began (execute and select).
  interogari(): string[];
  unRand<T = Record<string, unknown>>(query: string, values?: unknown[]): Promise<T>;
  // Every row of the tables named, by id: what a failed step must leave as it found it.
  tabele(...nume: string[]): Promise<unknown[][]>;
  // The rejection of `fapta` while a trigger makes the statements of `cand` fail (for example
  // "BEFORE INSERT ON miscari_stoc WHEN NEW.tip = 'consum'"); the trigger goes after.
  esecCand(cand: string, fapta: () => Promise<unknown>): Promise<unknown>;
}

export const ESEC_DE_PROBA = 'error returned from database: (code: 1811) esec de proba';

export function folosesteGazda(): GazdaDate {
  const stare = { inZbor: 0, maxim: 0 };
  let opreste: () => Promise<void>;
  const g: GazdaDate = {
    gazda: undefined as unknown as GazdaTest,
    apeluri: [],
    interogari: () => g.apeluri.filter((a) => a.cmd !== 'plugin:sql|load').map((a) => String(a.args.query)),
    unRand: async (query, values) => (await g.gazda.sql(query, values))[0] as never,
    tabele: (...nume) => Promise.all(nume.map((n) => g.gazda.sql(`SELECT * FROM ${n} ORDER BY id`))),
    esecCand: async (cand, fapta) => {
      await g.gazda.executa(`CREATE TRIGGER esec_de_proba ${cand} BEGIN SELECT RAISE(ABORT, 'esec de proba'); END`);
      try {
        return await fapta().then(
          () => expect.unreachable('the step did not fail'),
          (e: unknown) => e,
        );
      } finally {
        await g.gazda.executa('DROP TRIGGER esec_de_proba');
      }
    },
  };
  beforeAll(async () => {
    const noua = await gazdaNoua();
    g.gazda = noua.gazda;
    opreste = noua.opreste;
    instaleazaBridge(g.gazda);
    const w = globalThis as unknown as { __meruvaInvoke: Bridge };
    const bridge = w.__meruvaInvoke;
    w.__meruvaInvoke = async (cmd, args, options) => {
      g.apeluri.push({ cmd, args });
      stare.maxim = Math.max(stare.maxim, ++stare.inZbor);
      try {
        return await bridge(cmd, args, options);
      } finally {
        stare.inZbor--;
      }
    };
  });
  afterAll(() => opreste());
  beforeEach(() => {
    g.apeluri.length = 0;
    stare.maxim = 0;
  });
  afterEach(() => expect(stare.maxim, 'calls of one data function overlapped').toBeLessThanOrEqual(1));
  return g;
}

type Tabel = 'categorii' | 'produse' | 'mese' | 'ingrediente';

// A save as the screens make it: without an id a new row; with one, an edit of every column
// given, from a form that read the row just before. Answers the row's id; an edit that was
// refused fails the test.
export function caFormular<D extends object>(
  g: GazdaDate,
  tabel: Tabel,
  insereaza: (d: D) => Promise<number>,
  actualizeaza: (id: number, s: Schimbari<D>) => Promise<Actualizare<unknown>>,
) {
  return async (d: D, id?: number): Promise<number> => {
    if (id === undefined) return insereaza(d);
    const rand = await g.unRand<Record<string, unknown>>(`SELECT * FROM ${tabel} WHERE id = $1`, [id]);
    const s = Object.fromEntries(Object.entries(d).map(([k, v]) => [k, [rand?.[k] ?? null, v]])) as unknown as Schimbari<D>;
    expect(await actualizeaza(id, s)).toMatchObject({ scris: rand !== undefined || Object.keys(s).length === 0 });
    return id;
  };
}
