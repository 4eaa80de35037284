import { describe, expect, test } from 'vitest';
import { CoadaScrieri } from './coadaScrieri';

// A write that ends only when the test lets it.
function tinuta(jurnal: string[], nume: string) {
  let elibereaza!: () => void;
  let esueaza!: () => void;
  const poarta = new Promise<void>((ok, nu) => {
    elibereaza = ok;
    esueaza = () => nu(new Error(nume));
  });
  const lucru = async () => {
    jurnal.push(`${nume} pornit`);
    await poarta;
    jurnal.push(`${nume} gata`);
  };
  return { lucru, elibereaza, esueaza };
}

// Lets every job already able to go on run up to its next wait.
const golesteMicrotaskuri = () => new Promise((gata) => setTimeout(gata, 0));

describe('the writes of a screen', () => {
  test('run one after another in the order they were queued', async () => {
    const jurnal: string[] = [];
    const s = new CoadaScrieri();
    const a = tinuta(jurnal, 'a');
    const b = tinuta(jurnal, 'b');
    s.inOrdine('a', a.lucru);
    s.inOrdine('b', b.lucru);
    b.elibereaza();
    await Promise.resolve();
    expect(jurnal).toEqual(['a pornit']);
    a.elibereaza();
    await s.gata();
    expect(jurnal).toEqual(['a pornit', 'a gata', 'b pornit', 'b gata']);
  });

  test('a key still waiting or running takes no second write; once ended, it takes one again', async () => {
    const jurnal: string[] = [];
    const s = new CoadaScrieri();
    const a = tinuta(jurnal, 'a');
    const b = tinuta(jurnal, 'b');
    expect(s.inOrdine('a', a.lucru)).toBe(true);
    expect(s.inOrdine('b', b.lucru)).toBe(true);
    expect(s.inOrdine('a', a.lucru)).toBe(false); // running
    expect(s.inOrdine('b', b.lucru)).toBe(false); // waiting
    a.elibereaza();
    b.elibereaza();
    await s.gata();
    expect(jurnal).toEqual(['a pornit', 'a gata', 'b pornit', 'b gata']);
    expect(s.inOrdine('a', async () => void jurnal.push('a din nou'))).toBe(true);
    await s.gata();
    expect(jurnal.at(-1)).toBe('a din nou');
  });

  test('a failed write ends only its own action and frees its key', async () => {
    const jurnal: string[] = [];
    const s = new CoadaScrieri();
    const a = tinuta(jurnal, 'a');
    s.inOrdine('a', a.lucru);
    s.inOrdine('sincron', () => {
      throw new Error('fara promisiune');
    });
    s.inOrdine('b', async () => void jurnal.push('b'));
    a.esueaza();
    await s.gata();
    expect(jurnal).toEqual(['a pornit', 'b']);
    expect(s.inOrdine('a', async () => {})).toBe(true);
    expect(s.inOrdine('sincron', async () => {})).toBe(true);
  });

  test('gata waits for every write queued before it, not for later ones', async () => {
    const jurnal: string[] = [];
    const s = new CoadaScrieri();
    const a = tinuta(jurnal, 'a');
    const b = tinuta(jurnal, 'b');
    s.inOrdine('a', a.lucru);
    const dupaA = s.gata().then(() => jurnal.push('citire'));
    s.inOrdine('b', b.lucru);
    a.elibereaza();
    await dupaA;
    expect(jurnal.slice(0, 3)).toEqual(['a pornit', 'a gata', 'citire']);
    expect(jurnal).not.toContain('b gata');
    b.elibereaza();
    await s.gata();
  });

  test('a job outside the queue starts at once, and a busy key is shown while it runs', async () => {
    const jurnal: string[] = [];
    let schimbari = 0;
    const s = new CoadaScrieri(() => schimbari++);
    const a = tinuta(jurnal, 'a');
    const b = tinuta(jurnal, 'b');
    s.inOrdine('a', a.lucru);
    expect(s.singur('bon', b.lucru)).toBe(true);
    await golesteMicrotaskuri();
    expect(jurnal).toEqual(['a pornit', 'b pornit']);
    expect(s.ocupat('bon')).toBe(true);
    expect(s.singur('bon', b.lucru)).toBe(false);
    b.elibereaza();
    a.elibereaza();
    await s.gata();
    await golesteMicrotaskuri();
    expect(s.ocupat('bon')).toBe(false);
    expect(schimbari).toBe(4);
  });

  test('a read starts at once and, with writes queued, again once they and it have ended; it holds up neither later jobs nor other reads', async () => {
    const jurnal: string[] = [];
    const s = new CoadaScrieri();
    const a = tinuta(jurnal, 'a');
    let citiri = 0;
    const r1 = tinuta(jurnal, 'r1');
    const r2 = tinuta(jurnal, 'r2');
    s.inOrdine('a', a.lucru);
    s.citeste(() => (++citiri === 1 ? r1.lucru() : r2.lucru()));
    s.inOrdine('b', async () => void jurnal.push('b'));
    await golesteMicrotaskuri();
    expect(jurnal).toEqual(['r1 pornit', 'a pornit']);
    a.elibereaza();
    await golesteMicrotaskuri();
    // The queue goes on; the second read waits for the first.
    expect(jurnal).toEqual(['r1 pornit', 'a pornit', 'a gata', 'b']);
    r1.esueaza();
    await golesteMicrotaskuri();
    expect(jurnal.at(-1)).toBe('r2 pornit');
    r2.elibereaza();
    await golesteMicrotaskuri();
    expect(jurnal.at(-1)).toBe('r2 gata');

    // With no write on its way, once.
    s.citeste(async () => void jurnal.push('r3'));
    await golesteMicrotaskuri();
    expect(jurnal.filter((j) => j === 'r3')).toHaveLength(1);
  });

  test('a job that rejects is told where the screen says, with what it was to do; a job without a name never', async () => {
    const jurnal: string[] = [];
    const spuse: string[] = [];
    const s = new CoadaScrieri();
    const a = tinuta(jurnal, 'a');
    const b = tinuta(jurnal, 'b');
    const fara = tinuta(jurnal, 'fara nume');
    const bon = tinuta(jurnal, 'bon');
    s.spuneLa({
      esec: ({ ce, subiect, scriere }, e) => spuse.push(`${ce} (${subiect}, ${scriere ? 'scriere' : 'trimitere'}): ${(e as Error).message}`),
      salvat: (subiect, ce) => spuse.push(`salvat ${subiect}: ${ce}`),
      reusita: (text) => spuse.push(text),
    });
    s.inOrdine('a', a.lucru, 'produsul A', 'produse:1');
    s.inOrdine('fara', fara.lucru);
    s.inOrdine('b', b.lucru, 'produsul B');
    s.singur('bon', bon.lucru, 'bonul de test');
    a.esueaza();
    fara.esueaza();
    b.elibereaza();
    bon.esueaza();
    await s.gata();
    // The ticket runs outside the queue: the two are told in either order.
    expect([...spuse].sort()).toEqual(['bonul de test (bonul de test, trimitere): bon', 'produsul A (produse:1, scriere): a']);
  });

  test('a write counts as on its way from its tap to its end, failed or not; a read without a key never', async () => {
    const jurnal: string[] = [];
    const s = new CoadaScrieri();
    const citire = tinuta(jurnal, 'citire');
    const a = tinuta(jurnal, 'a');
    s.inOrdine(null, citire.lucru);
    expect(s.faraScrieri()).toBe(true);
    s.inOrdine('a', a.lucru);
    expect(s.faraScrieri()).toBe(false);
    citire.elibereaza();
    await golesteMicrotaskuri();
    expect(s.faraScrieri()).toBe(false);
    a.esueaza();
    await s.gata();
    expect(s.faraScrieri()).toBe(true);
  });
});
