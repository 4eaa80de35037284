import { useRef, useState } from 'preact/hooks';

// The one guard of the administration screen. Every write, and every read a tab makes when it is
// shown, runs after the ones tapped before it, so the changes land in tap order and a read sees
// every change tapped before it. A tap whose key is still queued or running does nothing: a
// second tap on "Salvează" stores nothing twice.
export interface CoadaScrieri {
  // Queues `fa` behind everything queued before; false when `cheie` is still busy.
  inOrdine(cheie: string | null, fa: () => Promise<unknown>): boolean;
  // Starts `fa` at once, outside the queue (it writes nothing); false when `cheie` is busy.
  singur(cheie: string, fa: () => Promise<unknown>): boolean;
  ocupat(cheie: string): boolean;
  // Resolves once everything queued so far has ended.
  gata(): Promise<void>;
}

// Failures are the tabs' to show or not; the queue only goes on with the next job.
function fara(p: Promise<unknown>): Promise<void> {
  return p.then(
    () => {},
    () => {},
  );
}

export function useCoadaScrieri(): CoadaScrieri {
  const [, redeseneaza] = useState(0);
  const stare = useRef<{ lant: Promise<void>; ocupate: Set<string> } | null>(null);
  if (stare.current === null) stare.current = { lant: Promise.resolve(), ocupate: new Set() };
  const s = stare.current;

  const incepe = (cheie: string | null) => {
    if (cheie === null) return true;
    if (s.ocupate.has(cheie)) return false;
    s.ocupate.add(cheie);
    redeseneaza((v) => v + 1);
    return true;
  };
  const termina = (cheie: string | null) => {
    if (cheie === null) return;
    s.ocupate.delete(cheie);
    redeseneaza((v) => v + 1);
  };

  return {
    inOrdine(cheie, fa) {
      if (!incepe(cheie)) return false;
      s.lant = s.lant.then(() => fara(fa())).finally(() => termina(cheie));
      return true;
    },
    singur(cheie, fa) {
      if (!incepe(cheie)) return false;
      void fara(fa()).finally(() => termina(cheie));
      return true;
    },
    ocupat: (cheie) => s.ocupate.has(cheie),
    gata: () => s.lant,
  };
}
