import { useState } from 'preact/hooks';
import { cantitateTreiZecimale } from '../../format';
import type { Ingredient } from '../../data';
import { CampText } from '../comune/CampText';
import { Formular } from '../comune/Formular';

interface Props {
  nr: number;
  ingredient: Ingredient;
  onAplica: (cantitate: string) => void;
  onRenunta: () => void;
}

// The correction of one ingredient's stock after a count: the difference, not the new stock.
// It shows the stock as it was listed when the form was opened.
export function FormularAjustare({ nr, ingredient, onAplica, onRenunta }: Props) {
  const [cantitate, setCantitate] = useState('');
  return (
    <Formular
      titlu={`Ajustare stoc: ${ingredient.nume}`}
      explicatie={
        <>
          Stoc actual: {cantitateTreiZecimale(ingredient.stoc)} {ingredient.um}. Scrie cantitatea de adăugat (ex. 2,5)
          sau de scăzut (ex. -1,2) după inventar.
        </>
      }
      nr={nr}
      salveaza="Aplică"
      onSalveaza={() => onAplica(cantitate)}
      onRenunta={onRenunta}
    >
      <CampText
        eticheta={`Cantitate (${ingredient.um})`}
        inputMode="decimal"
        valoare={cantitate}
        onText={setCantitate}
      />
    </Formular>
  );
}
