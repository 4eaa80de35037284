import { describe, expect, test } from 'vitest';
import type { LinieComanda, Produs } from '../../data';
import { CoadaLinii, type SchimbareLinie } from './coadaLinii';

// Every promise callback already due has run once this resolves.
const golesteMicrotaskuri = () => new Promise<void>((r) => setImmediate(r));

// A store whose every call waits until the test lets it go, so the order of events is the
// test's, not the clock's.
function depozit() {
  const jurnal: string[] = [];
  const tinute: { eticheta: string; gata: () => void; esueaza: (e: unknown) => void }[] = [];
  let versiune = 0;
  const tine = (eticheta: string) =>
    new Promise<void>((gata, esueaza) => {
      jurnal.push(`${eticheta} pornit`);
      tinute.push({ eticheta, gata, esueaza });
    });
  const aratate: number[][] = [];
  const esecuri: unknown[] = [];
  const schimbariEsuate: SchimbareLinie[] = [];
  const esecuriCitire: unknown[] = [];
  const coada = new CoadaLinii({
    laEsec: (e, s) => {
      esecuri.push(e);
      schimbariEsuate.push(s);
    },
    laEsecCitire: (e) => esecuriCitire.push(e),
    stocheaza: async (s) => {
      const eticheta = s.fel === 'adauga' ? `+${s.produs.id}` : `-${s.linie.id}`;
      await tine(eticheta);
      versiune++;
    },
    citeste: async () => {
      const v = versiune;
      await tine(`citire ${v}`);
      return [{ id: v } as LinieComanda];
    },
    laLinii: (linii) => aratate.push(linii.map((l) => l.id)),
  });
  // Lets the oldest held call go (or fail) and lets the queue take its next step.
  const elibereaza = async (eroare?: string) => {
    await golesteMicrotaskuri();
    const t = tinute.shift()!;
    if (eroare === undefined) t.gata();
    else t.esueaza(eroare);
    await golesteMicrotaskuri();
    return t.eticheta;
  };
  return { coada, jurnal, aratate, elibereaza, tinute, esecuri, schimbariEsuate, esecuriCitire };
}

const adauga = (id: number): SchimbareLinie => ({ fel: 'adauga', produs: { id } as Produs });
const scade = (id: number): SchimbareLinie => ({ fel: 'scade', linie: { id } as LinieComanda });

describe('CoadaLinii', () => {
  test('a burst of taps is stored one at a time in tap order, then read back once', async () => {
    const d = depozit();
    const taps = [d.coada.pune(adauga(7)), d.coada.pune(scade(3)), d.coada.pune(scade(3))];
    expect(d.coada.inAsteptare).toEqual([adauga(7), scade(3), scade(3)]);
    await golesteMicrotaskuri();
    expect(d.jurnal).toEqual(['+7 pornit']);
    expect(await d.elibereaza()).toBe('+7');
    expect(d.jurnal).toEqual(['+7 pornit', '-3 pornit']);
    await d.elibereaza();
    await d.elibereaza();
    expect(d.jurnal.at(-1)).toBe('citire 3 pornit');
    // Stored but not yet shown: still pending, so a screen drawing them keeps them drawn.
    expect(d.coada.inAsteptare).toHaveLength(3);
    await d.elibereaza();
    await Promise.all(taps);
    expect(d.aratate).toEqual([[3]]);
    expect(d.coada.inAsteptare).toEqual([]);
  });

  test('a tap landing while the last read runs is stored after it and read again', async () => {
    const d = depozit();
    const prima = d.coada.pune(adauga(1));
    await d.elibereaza();
    const aDoua = d.coada.pune(adauga(2));
    expect(d.coada.inAsteptare).toEqual([adauga(1), adauga(2)]);
    await d.elibereaza();
    await prima;
    expect(d.aratate).toEqual([[1]]);
    expect(d.coada.inAsteptare).toEqual([adauga(2)]);
    await d.elibereaza();
    await d.elibereaza();
    await aDoua;
    expect(d.aratate).toEqual([[1], [2]]);
    expect(d.jurnal).toEqual(['+1 pornit', 'citire 1 pornit', '+2 pornit', 'citire 2 pornit']);
  });

  test('asteaptaTot answers the lines read after every change tapped before it', async () => {
    const d = depozit();
    void d.coada.pune(adauga(1));
    const toate = d.coada.asteaptaTot();
    void d.coada.pune(adauga(2));
    await d.elibereaza();
    // The read after the first change; the second change waits behind it.
    expect(d.tinute.map((t) => t.eticheta)).toEqual(['citire 1']);
    await d.elibereaza();
    await expect(toate).resolves.toEqual([{ id: 1 }]);
    expect(d.coada.inAsteptare).toEqual([adauga(2)]);
  });

  test('a change that fails is dropped and the ones after it still run; a failed read rejects', async () => {
    const d = depozit();
    const taps = [d.coada.pune(scade(4)), d.coada.pune(scade(5))];
    await d.elibereaza('disk I/O error');
    await d.elibereaza();
    await d.elibereaza();
    await Promise.all(taps);
    expect(d.jurnal).toEqual(['-4 pornit', '-5 pornit', 'citire 1 pornit']);
    expect(d.aratate).toEqual([[1]]);

    const citire = d.coada.asteaptaTot();
    await golesteMicrotaskuri();
    await d.elibereaza('database is locked');
    await expect(citire).rejects.toBe('database is locked');
    // The queue goes on after a failed read.
    const dupa = d.coada.asteaptaTot();
    await golesteMicrotaskuri();
    await d.elibereaza();
    await expect(dupa).resolves.toEqual([{ id: 1 }]);
  });

  test('a failed change is told at once; a wait begun while it was pending rejects with it, after the read', async () => {
    const d = depozit();
    void d.coada.pune(adauga(1));
    void d.coada.pune(adauga(2));
    const inTimp = d.coada.asteaptaTot();
    await d.elibereaza('disk full');
    expect(d.esecuri).toEqual(['disk full']);
    await d.elibereaza();
    await d.elibereaza();
    // The burst's own read, then the wait's read: the bill is drawn from the stored lines.
    expect(d.tinute.map((t) => t.eticheta)).toEqual(['citire 1']);
    await d.elibereaza();
    await expect(inTimp).rejects.toBe('disk full');
    expect(d.aratate).toEqual([[1], [1]]);

    // Once read back, the failure no longer stops what is tapped after it.
    const dupa = d.coada.asteaptaTot();
    await d.elibereaza();
    await expect(dupa).resolves.toEqual([{ id: 1 }]);
    // Nor does it stop a wait for changes tapped after it that all went through.
    void d.coada.pune(adauga(3));
    const urmatoarea = d.coada.asteaptaTot();
    await d.elibereaza();
    await d.elibereaza();
    await d.elibereaza();
    await expect(urmatoarea).resolves.toEqual([{ id: 2 }]);
    expect(d.esecuri).toEqual(['disk full']);
  });

  test('a failure is told with the change it dropped; a failed read after a burst is told too', async () => {
    const d = depozit();
    void d.coada.pune(adauga(1));
    const ultimul = d.coada.pune(scade(2));
    await d.elibereaza();
    await d.elibereaza('disk full');
    expect(d.schimbariEsuate).toEqual([scade(2)]);
    expect(d.esecuriCitire).toEqual([]);
    await d.elibereaza('database is locked');
    await ultimul;
    expect(d.esecuriCitire).toEqual(['database is locked']);
    // Shown as last read: nothing is drawn as on its way any more.
    expect(d.coada.inAsteptare).toEqual([]);
    expect(d.aratate).toEqual([]);
  });
});
