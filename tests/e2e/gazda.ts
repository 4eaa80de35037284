// A fresh build/test-host on its own data folder, and loopback printers that record every byte
// they receive. Plain Node: used by the browser tests and by the page's data-function tests.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer, type Server, type Socket } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const radacina = join(__dirname, '..', '..');
const TEST_HOST = join(radacina, 'build', 'test-host');

export interface GazdaTest {
  url: string;
  dataDir: string;
  // Calls the host as the page does, outside the page (to set up or check data).
  invoke<T = unknown>(cmd: string, args?: Record<string, unknown>): Promise<T>;
  sql<T = Record<string, unknown>>(query: string, values?: unknown[]): Promise<T[]>;
  executa(query: string, values?: unknown[]): Promise<void>;
}

export async function pornesteGazda(dataDir: string): Promise<{ gazda: GazdaTest; proces: ChildProcess }> {
  const proces = spawn(TEST_HOST, ['--data-dir', dataDir], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise<string>((resolve, reject) => {
    let text = '';
    proces.stdout!.on('data', (bucata: Buffer) => {
      text += bucata.toString();
      const m = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(text);
      if (m) resolve(m[1]);
    });
    proces.on('exit', (cod) => reject(new Error(`test-host ended with ${cod} before it listened`)));
  });
  const invoke = async <T,>(cmd: string, args: Record<string, unknown> = {}): Promise<T> => {
    const r = await fetch(`${url}/invoke`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ cmd, args }),
    });
    const corp = await r.json();
    if ('err' in corp) throw new Error(corp.err);
    return corp.ok as T;
  };
  const db = 'sqlite:meruva-pos.db';
  const gazda: GazdaTest = {
    url,
    dataDir,
    invoke,
    sql: async (query, values = []) => {
      await invoke('plugin:sql|load', { db });
      return invoke('plugin:sql|select', { db, query, values });
    },
    executa: async (query, values = []) => {
      await invoke('plugin:sql|load', { db });
      await invoke('plugin:sql|execute', { db, query, values });
    },
  };
  return { gazda, proces };
}

export async function opresteGazda(proces: ChildProcess): Promise<number | null> {
  if (proces.exitCode !== null) return proces.exitCode;
  const iesire = new Promise<number | null>((resolve) => proces.on('exit', (cod) => resolve(cod)));
  proces.kill('SIGTERM');
  return iesire;
}

// Orders with their lines, in three statements whatever their number: status, closing time,
// payment mode and lines [name, price, quantity]; the total is the lines' sum.
export type NotaTest = [status: string, inchisaLa: string | null, mod: string | null, linii: [string, number, number][]];

export async function scrieNote(gazda: GazdaTest, note: NotaTest[]): Promise<void> {
  const [{ ultima }] = await gazda.sql<{ ultima: number }>('SELECT COALESCE(MAX(id), 0) AS ultima FROM comenzi');
  const comenzi = note.map(([status, inchisaLa, mod, linii], i) => [
    ultima + 1 + i,
    status,
    inchisaLa,
    mod,
    linii.reduce((s, [, pret, q]) => s + pret * q, 0),
  ]);
  const linii = note.flatMap(([, , , l], i) => l.map(([nume, pret, q]) => [ultima + 1 + i, nume, pret, q]));
  const locuri = (randuri: unknown[][], forma: (n: (k: number) => string) => string) =>
    randuri.map((r, i) => forma((k) => `$${i * r.length + k}`)).join(', ');
  await gazda.executa(
    `INSERT INTO comenzi (id, masa_id, status, inchisa_la, mod_plata, total_bani) VALUES ${locuri(comenzi, (n) => `(${n(1)}, 1, ${n(2)}, ${n(3)}, ${n(4)}, ${n(5)})`)}`,
    comenzi.flat(),
  );
  if (linii.length === 0) return;
  await gazda.executa(
    `INSERT INTO comenzi_linii (comanda_id, produs_id, nume_produs, pret_unitar_bani, cota_tva, cantitate) VALUES ${locuri(linii, (n) => `(${n(1)}, 1, ${n(2)}, ${n(3)}, 11, ${n(4)})`)}`,
    linii.flat(),
  );
}

// Another connection to the database file holding its write lock until the function it answers
// is called: writes of the page wait for it and, after the host's busy timeout, fail.
export async function blocheazaScrierea(gazda: GazdaTest): Promise<() => Promise<void>> {
  const sqlite = spawn('sqlite3', [join(gazda.dataDir, 'meruva-pos.db')], { stdio: ['pipe', 'pipe', 'inherit'] });
  const tinut = new Promise<void>((gata) => {
    let iesire = '';
    sqlite.stdout.on('data', (b: Buffer) => {
      iesire += b.toString();
      if (iesire.includes('tinut')) gata();
    });
  });
  sqlite.stdin.write("BEGIN IMMEDIATE;\nSELECT 'tinut';\n");
  await tinut;
  return async () => {
    const gata = new Promise((r) => sqlite.once('exit', r));
    sqlite.stdin.end('COMMIT;\n.quit\n');
    await gata;
  };
}

// A printer on 127.0.0.1: accepts connections and keeps every byte of each one.
export interface ImprimantaTest {
  adresa: string;
  // The bytes of each closed connection, in order.
  bonuri: Buffer[];
  // Resolves with the bytes of the next connection once the sender closes it.
  urmatorulBon(): Promise<Buffer>;
  inchide(): Promise<void>;
}

export async function pornesteImprimanta(): Promise<ImprimantaTest> {
  const bonuri: Buffer[] = [];
  const asteptari: ((b: Buffer) => void)[] = [];
  const socluri = new Set<Socket>();
  const server: Server = createServer((socket) => {
    socluri.add(socket);
    const bucati: Buffer[] = [];
    socket.on('data', (b: Buffer) => bucati.push(b));
    socket.on('close', () => {
      socluri.delete(socket);
      const bon = Buffer.concat(bucati);
      const asteptare = asteptari.shift();
      if (asteptare) asteptare(bon);
      else bonuri.push(bon);
    });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const port = (server.address() as { port: number }).port;
  return {
    adresa: `127.0.0.1:${port}`,
    bonuri,
    urmatorulBon: () =>
      bonuri.length > 0 ? Promise.resolve(bonuri.shift()!) : new Promise((resolve) => asteptari.push(resolve)),
    inchide: () =>
      new Promise<void>((resolve) => {
        for (const s of socluri) s.destroy();
        server.close(() => resolve());
      }),
  };
}

// A loopback port with nothing listening on it: connections are refused.
export async function portInchis(): Promise<string> {
  const server = createServer();
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const port = (server.address() as { port: number }).port;
  await new Promise<void>((resolve) => server.close(() => resolve()));
  return `127.0.0.1:${port}`;
}


// A test host on a new temporary data folder; `opreste` ends it and removes the folder.
export async function gazdaNoua(): Promise<{ gazda: GazdaTest; opreste(): Promise<void> }> {
  const dataDir = mkdtempSync(join(tmpdir(), 'meruva-test-'));
  const { gazda, proces } = await pornesteGazda(dataDir);
  return {
    gazda,
    opreste: async () => {
      await opresteGazda(proces);
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

// In Node (the page's unit tests): gives the page code the bridge function over this host, as
// test-bridge.js does in a browser, so data functions run against the real host.
export function instaleazaBridge(gazda: GazdaTest): void {
  const g = globalThis as unknown as { window?: unknown; __meruvaInvoke?: unknown };
  g.window ??= globalThis;
  g.__meruvaInvoke = async (cmd: string, args: Record<string, unknown>) => {
    const r = await fetch(`${gazda.url}/invoke`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ cmd, args: args ?? {} }),
    });
    const corp = await r.json();
    if (Object.prototype.hasOwnProperty.call(corp, 'err')) throw corp.err;
    return corp.ok;
  };
}
