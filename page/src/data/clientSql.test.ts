// The client and the cached handle against a recording bridge: what each call sends, how the
// answers come back, and when the database is loaded again.
import { beforeEach, describe, expect, test, vi } from 'vitest';

type Apel = [string, Record<string, unknown>, unknown];
let apeluri: Apel[];
let raspunde: (cmd: string, args: Record<string, unknown>) => Promise<unknown>;

beforeEach(() => {
  apeluri = [];
  raspunde = async () => null;
  const g = globalThis as unknown as { window?: unknown; __meruvaInvoke?: unknown };
  g.window ??= globalThis;
  g.__meruvaInvoke = (cmd: string, args: Record<string, unknown>, options: unknown) => {
    apeluri.push([cmd, args, options]);
    return raspunde(cmd, args);
  };
  vi.resetModules();
});

// Fresh copies of the modules, so that each test starts before any load. The namespace
// object, not a copy of it: `bazaDate` is read live.
const module = () => import('./clientSql');
const baza = () => import('./baza');

describe('ClientSql', () => {
  test('sends the handle, the statement and the values, and names the two counts', async () => {
    const { ClientSql } = await module();
    raspunde = async (cmd) => (cmd === 'plugin:sql|execute' ? [2, 17] : [{ id: 1 }]);
    const db = ClientSql.get('sqlite:x.db');
    expect(apeluri).toEqual([]);
    expect(await db.execute('UPDATE t SET a = $1', [5])).toEqual({ lastInsertId: 17, rowsAffected: 2 });
    expect(await db.execute('DELETE FROM t')).toEqual({ lastInsertId: 17, rowsAffected: 2 });
    expect(await db.select('SELECT id FROM t WHERE a = $1', ['x'])).toEqual([{ id: 1 }]);
    expect(await db.select('SELECT 1')).toEqual([{ id: 1 }]);
    expect(apeluri).toEqual([
      ['plugin:sql|execute', { db: 'sqlite:x.db', query: 'UPDATE t SET a = $1', values: [5] }, undefined],
      ['plugin:sql|execute', { db: 'sqlite:x.db', query: 'DELETE FROM t', values: [] }, undefined],
      ['plugin:sql|select', { db: 'sqlite:x.db', query: 'SELECT id FROM t WHERE a = $1', values: ['x'] }, undefined],
      ['plugin:sql|select', { db: 'sqlite:x.db', query: 'SELECT 1', values: [] }, undefined],
    ]);
  });

  test('load keeps the handle the host answered; close names only its own argument', async () => {
    const { ClientSql } = await module();
    raspunde = async (cmd, args) => (cmd === 'plugin:sql|load' ? `${args.db}` : true);
    const db = await ClientSql.load('sqlite:a.db');
    expect(db.path).toBe('sqlite:a.db');
    expect(await db.close()).toBe(true);
    expect(await db.close('sqlite:b.db')).toBe(true);
    expect(apeluri.map(([cmd, args]) => [cmd, args])).toEqual([
      ['plugin:sql|load', { db: 'sqlite:a.db' }],
      ['plugin:sql|close', {}],
      ['plugin:sql|close', { db: 'sqlite:b.db' }],
    ]);
  });

  test('a refusal reaches the caller as the host wrote it', async () => {
    const { ClientSql } = await module();
    raspunde = () => Promise.reject('database sqlite:x.db not loaded');
    await expect(ClientSql.get('sqlite:x.db').execute('DELETE FROM t')).rejects.toBe(
      'database sqlite:x.db not loaded',
    );
  });
});

describe('deschideBaza', () => {
  const incarcare = ['plugin:sql|load', { db: 'sqlite:meruva-pos.db' }];
  const indexuri = () => apeluri.filter(([cmd]) => cmd === 'plugin:sql|execute').map(([, args]) => args.query);

  test('every call before the first answer loads; the first answer sends the indexes once, and all wait for them', async () => {
    const m = await baza();
    const raspunsuri: (() => void)[] = [];
    raspunde = (cmd, args) =>
      new Promise((resolve) => raspunsuri.push(() => resolve(cmd === 'plugin:sql|load' ? args.db : [0, 0])));
    let gata = 0;
    const primele = [m.deschideBaza(), m.deschideBaza(), m.deschideBaza()].map((p) => p.finally(() => gata++));
    await vi.waitFor(() => expect(apeluri).toHaveLength(3));
    expect(m.bazaDate).toBeNull();
    raspunsuri.splice(0).forEach((r) => r());
    // One statement at a time, and nobody gets the client before the last has answered.
    for (const index of ['idx_comenzi_zi_inchidere', 'idx_linii_vanzari']) {
      await vi.waitFor(() => expect(raspunsuri).toHaveLength(1));
      expect(indexuri().at(-1)).toMatch(new RegExp(`^CREATE INDEX IF NOT EXISTS ${index}\\b`));
      expect(gata).toBe(0);
      raspunsuri.splice(0).forEach((r) => r());
    }
    const clienti = await Promise.all(primele);
    expect(clienti.map((c) => c.path)).toEqual(Array(3).fill('sqlite:meruva-pos.db'));
    expect(m.bazaDate?.path).toBe('sqlite:meruva-pos.db');
    expect(await m.deschideBaza()).toBe(m.bazaDate);
    expect(apeluri.map(([cmd, args]) => [cmd, args]).slice(0, 3)).toEqual(Array(3).fill(incarcare));
    expect(apeluri).toHaveLength(5);
  });

  test('a failed load leaves no client, so the next call loads and indexes again', async () => {
    const m = await baza();
    const text = 'error returned from database: (code: 14) unable to open database file';
    raspunde = async (cmd) => {
      if (cmd === 'plugin:sql|load') throw text;
      return [0, 0];
    };
    await expect(m.deschideBaza()).rejects.toBe(text);
    expect(m.bazaDate).toBeNull();
    const inainte = apeluri.length;
    raspunde = async (cmd, args) => (cmd === 'plugin:sql|load' ? args.db : [0, 0]);
    expect((await m.deschideBaza()).path).toBe('sqlite:meruva-pos.db');
    expect(apeluri.slice(inainte).map(([cmd]) => cmd)).toEqual(['plugin:sql|load', 'plugin:sql|execute', 'plugin:sql|execute']);
  });

  // The program works without the indexes (a read-only or full disk refuses them): start-up goes
  // on, and the next start of the page tries them again.
  test.each([
    ['the first index', ['idx_comenzi_zi_inchidere']],
    ['the second index', ['idx_linii_vanzari']],
    ['both indexes', ['idx_comenzi_zi_inchidere', 'idx_linii_vanzari']],
  ])('%s failing does not stop start-up', async (_caz, refuzate) => {
    for (let pornire = 0; pornire < 2; pornire++) {
      vi.resetModules();
      const m = await baza();
      const inainte = apeluri.length;
      raspunde = async (cmd, args) => {
        if (cmd === 'plugin:sql|load') return args.db;
        if (refuzate.some((nume) => String(args.query).includes(nume))) {
          throw 'error returned from database: (code: 13) database or disk is full';
        }
        return [0, 0];
      };
      const [a, b] = await Promise.all([m.deschideBaza(), m.deschideBaza()]);
      expect(a.path).toBe('sqlite:meruva-pos.db');
      expect(b).toBe(a);
      expect(m.bazaDate).toBe(a);
      expect(await m.deschideBaza()).toBe(a);
      // Both indexes were tried at this start, once.
      expect(apeluri.slice(inainte).map(([cmd]) => cmd)).toEqual([
        'plugin:sql|load', 'plugin:sql|load', 'plugin:sql|execute', 'plugin:sql|execute',
      ]);
    }
  });
});
