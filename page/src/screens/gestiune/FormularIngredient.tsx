import { Camp } from '../comune/Camp';
import { CampText } from '../comune/CampText';
import { Formular } from '../comune/Formular';

const UNITATI = ['kg', 'l', 'buc'];

export interface ValoriIngredient {
  // None for a new ingredient.
  id?: number;
  nume: string;
  um: string;
}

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
      <CampText eticheta="Denumire" valoare={valori.nume} onText={(nume) => onSchimba({ nume })} />
      <Camp eticheta="Unitate de măsură">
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
