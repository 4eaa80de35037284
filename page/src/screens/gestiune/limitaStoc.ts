import { CANTITATE_MAXIMA } from '../../format';

// The refusal of a change that would take a stock beyond the bound, or further beyond it.
export const LIMITA_STOC = `Stocul ar depăși limita de ±${CANTITATE_MAXIMA} (kg, l, buc).`;

// The refusal of a typed quantity beyond the bound: a number, but none a store room holds.
export const LIMITA_CANTITATE = `Cantitatea depășește limita de ±${CANTITATE_MAXIMA} (kg, l, buc).`;
