import type { LinieNir } from '../../data';
import { citesteCantitate, dincoloDeLimita, parseazaLei } from '../../format';
import { LIMITA_CANTITATE } from './limitaStoc';

// A row of the goods receipt form as typed: the unit price in lei, optional.
export interface RandNir {
  ingredient_id: number | null;
  cantitate: string;
  pret: string;
}

export const randNirGol: RandNir = { ingredient_id: null, cantitate: '', pret: '' };

export const RANDURI_INVALIDE = 'Verifică rândurile: ingredient, cantitate pozitivă și preț valid.';

// The lines to store, in form order, or the refusal of the first row that is not left empty (no
// ingredient and no quantity, whatever its price) and lacks its ingredient, a quantity above 0 or
// a valid price, or whose quantity is beyond the bound. No price is 0 bani.
export function liniiNir(randuri: readonly RandNir[]): LinieNir[] | string {
  const linii: LinieNir[] = [];
  for (const r of randuri) {
    if (r.ingredient_id === null && r.cantitate.trim() === '') continue;
    const cantitate = citesteCantitate(r.cantitate);
    const pret = r.pret.trim() === '' ? 0 : parseazaLei(r.pret);
    if (r.ingredient_id === null || cantitate === null || cantitate <= 0 || pret === null) return RANDURI_INVALIDE;
    if (dincoloDeLimita(cantitate)) return LIMITA_CANTITATE;
    linii.push({ ingredient_id: r.ingredient_id, cantitate, pret_unitar_bani: pret });
  }
  return linii;
}
