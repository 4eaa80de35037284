import { CANTITATE_MAXIMA } from '../../format';

// The refusal of a change that would take a stock beyond the bound, or further beyond it.
export const LIMITA_STOC = `Stocul ar depăși limita de ±${CANTITATE_MAXIMA} (kg, l, buc).`;
