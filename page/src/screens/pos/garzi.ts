// What the order screen lets through at a given moment. The guards change only by the named
// transitions below and are read at the tap itself: two taps can land before the screen is
// drawn again.
import { useRef, useState } from 'preact/hooks';
import type { ModPlata } from '../../data';

export interface Garzi {
  // The screen is still shown: once gone it starts nothing and moves the root nowhere.
  readonly deschis: boolean;
  // A ticket is printing: neither print starts again.
  readonly tiparire: boolean;
  // A charge runs: no second charge, and the lines take no change.
  readonly incasare: boolean;
  // A charge is recorded on this order, with this payment mode: its receipt may exist, so its
  // bill is final.
  readonly bonEmis: ModPlata | null;
}

export const garziInitiale: Garzi = { deschis: true, tiparire: false, incasare: false, bonEmis: null };

// A transition answers the new guards, or null when they refuse it.
export type Tranzitie = (g: Garzi) => Garzi | null;

export const incepeTiparirea: Tranzitie = (g) => (g.deschis && !g.tiparire ? { ...g, tiparire: true } : null);
export const terminaTiparirea: Tranzitie = (g) => ({ ...g, tiparire: false });
export const incepeIncasarea: Tranzitie = (g) => (g.deschis && !g.incasare ? { ...g, incasare: true } : null);
// A charge that did not complete: the payment buttons take taps again.
export const opresteIncasarea: Tranzitie = (g) => (g.deschis ? { ...g, incasare: false } : null);
// The charge recorded on the order as last read, written by this screen or another: a mode makes
// the bill final; null, a record taken back, makes it an ordinary bill again.
export const bonEmis =
  (mod: ModPlata | null): Tranzitie =>
  (g) => ({ ...g, bonEmis: mod });
export const paraseste: Tranzitie = (g) => (g.deschis ? { ...g, deschis: false } : null);

export const liniiBlocate = (g: Garzi): boolean => !g.deschis || g.incasare || g.bonEmis !== null;

export interface StareGarzi {
  // As last drawn.
  garzi: Garzi;
  // As of now, for the checks made at a tap.
  acum: () => Garzi;
  // Applies a transition; false when refused, in which case nothing changes.
  aplica: (t: Tranzitie) => boolean;
}

export function useGarzi(): StareGarzi {
  const curente = useRef(garziInitiale);
  const [garzi, setGarzi] = useState(garziInitiale);
  return {
    garzi,
    acum: () => curente.current,
    aplica: (t) => {
      const noi = t(curente.current);
      if (noi === null) return false;
      curente.current = noi;
      setGarzi(noi);
      return true;
    },
  };
}
