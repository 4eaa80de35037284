import { Camp } from '../comune/Camp';
import { CampText } from '../comune/CampText';
import { Formular } from '../comune/Formular';
import type { DateIngredient } from '../../data';
import type { FormRand } from '../comune/editare';

const UNITATI = ['kg', 'l', 'buc'];

// A new ingredient's form has no id.
export type ValoriIngredient = FormRand<DateIngredient, DateIngredient>;

interface Props {
  nr: number;
  valori: ValoriIngredient;
  mesaj: string | null;
  seSalveaza: boolean;
  onSchimba: (schimbare: Partial<ValoriIngredient>) => void;
  onSalveaza: () => void;
  onRenunta: () => void;
}

// The form of a new or an existing ingredient: its name and its unit, never its stock.
export function FormularIngredient({ nr, valori, mesaj, seSalveaza, onSchimba, onSalveaza, onRenunta }: Props) {
  return (
    <Formular
      titlu={valori.id === undefined ? 'Ingredient nou' : 'Editează ingredient'}
      mesaj={mesaj}
      nr={nr}
      ocupat={seSalveaza ? 'Se salvează…' : null}
      onSalveaza={onSalveaza}
      onRenunta={onRenunta}
    >
      <CampText eticheta="Denumire" valoare={valori.nume} stocat={valori.stocate?.nume} onText={(nume) => onSchimba({ nume })} />
      <Camp eticheta="Unitate de măsură" stocat={valori.stocate?.um}>
        <select value={valori.um} onChange={(e) => onSchimba({ um: e.currentTarget.value })}>
          {UNITATI.map((u) => (
            <option key={u} value={u}>
              {u}
            </option>
          ))}
        </select>
      </Camp>
    </Formular>
  );
}
