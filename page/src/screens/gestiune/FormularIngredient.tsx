import { useState } from 'preact/hooks';
import { Camp } from '../comune/Camp';
import { CampText } from '../comune/CampText';
import { Formular } from '../comune/Formular';

const UNITATI = ['kg', 'l', 'buc'];

interface Props {
  nr: number;
  nou: boolean;
  nume: string;
  um: string;
  onSalveaza: (nume: string, um: string) => void;
  onRenunta: () => void;
}

// The form of a new or an existing ingredient: its name and its unit, never its stock.
export function FormularIngredient(p: Props) {
  const [nume, setNume] = useState(p.nume);
  const [um, setUm] = useState(p.um);
  return (
    <Formular
      titlu={p.nou ? 'Ingredient nou' : 'Editează ingredient'}
      nr={p.nr}
      onSalveaza={() => p.onSalveaza(nume, um)}
      onRenunta={p.onRenunta}
    >
      <CampText eticheta="Denumire" valoare={nume} onText={setNume} />
      <Camp eticheta="Unitate de măsură">
        <select value={um} onChange={(e) => setUm(e.currentTarget.value)}>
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
