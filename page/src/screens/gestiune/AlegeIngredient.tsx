import { listaIngrediente } from '../../data';
import type { Ingredient } from '../../data';
import { Camp } from '../comune/Camp';
import { EsecCitire } from '../comune/EsecCitire';
import { esteEsec, type Lista } from '../comune/citesteLista';

// What the choice offers: the active ingredients, in the list's order.
export const ingredienteActive = async (): Promise<Ingredient[]> =>
  (await listaIngrediente()).filter((i) => i.activ === 1);

// A choice shows its text on one line, cut where the field ends: a long name is cut first, so that
// the unit after it stays readable in the narrowest window.
const LUNGIME_NUME = 48;

function eticheta({ nume, um }: Ingredient): string {
  const litere = Array.from(nume);
  const scurt = litere.length <= LUNGIME_NUME ? nume : `${litere.slice(0, LUNGIME_NUME - 1).join('').trimEnd()}…`;
  return `${scurt} (${um})`;
}

// The field "Ingredient": "alege…" for none (while the ingredients are read, "se încarcă…"),
// then each ingredient offered, with its unit; in its place, a read that failed.
export function AlegeIngredient({
  ingrediente,
  ales,
  onAlege,
  onReincearca,
}: {
  ingrediente: Lista<Ingredient>;
  ales: number | null;
  onAlege: (id: number | null) => void;
  onReincearca: () => void;
}) {
  if (esteEsec(ingrediente)) return <EsecCitire esec={ingrediente} eticheta="Ingredient" onReincearca={onReincearca} />;
  return (
    <Camp eticheta="Ingredient">
      <select
        value={ales === null ? '' : String(ales)}
        onChange={(e) => onAlege(e.currentTarget.value === '' ? null : Number(e.currentTarget.value))}
      >
        <option value="">{ingrediente === null ? 'se încarcă…' : 'alege…'}</option>
        {ingrediente?.map((i) => (
          <option key={i.id} value={String(i.id)}>
            {eticheta(i)}
          </option>
        ))}
      </select>
    </Camp>
  );
}
