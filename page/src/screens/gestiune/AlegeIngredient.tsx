import type { Ingredient } from '../../data';
import { Camp } from '../comune/Camp';

// The field "Ingredient": "alege…" for none, then each ingredient offered, with its unit.
export function AlegeIngredient({
  ingrediente,
  ales,
  onAlege,
}: {
  ingrediente: Ingredient[];
  ales: number | null;
  onAlege: (id: number | null) => void;
}) {
  return (
    <Camp eticheta="Ingredient">
      <select
        value={ales === null ? '' : String(ales)}
        onChange={(e) => onAlege(e.currentTarget.value === '' ? null : Number(e.currentTarget.value))}
      >
        <option value="">alege…</option>
        {ingrediente.map((i) => (
          <option key={i.id} value={String(i.id)}>
            {i.nume} ({i.um})
          </option>
        ))}
      </select>
    </Camp>
  );
}
