import { cantitateTreiZecimale } from '../../format';
import type { Ingredient } from '../../data';
import { CampText } from '../comune/CampText';
import { Formular } from '../comune/Formular';

interface Props {
  nr: number;
  ingredient: Ingredient;
  cantitate: string;
  mesaj: string | null;
  seAplica: boolean;
  onText: (cantitate: string) => void;
  onAplica: () => void;
  onRenunta: () => void;
}

// The correction of one ingredient's stock after a count: the difference, not the new stock.
export function FormularAjustare({ nr, ingredient, cantitate, mesaj, seAplica, onText, onAplica, onRenunta }: Props) {
  return (
    <Formular
      titlu={`Ajustare stoc: ${ingredient.nume}`}
      explicatie={
        <>
          Stoc actual: {cantitateTreiZecimale(ingredient.stoc)} {ingredient.um}. Scrie cantitatea de adăugat (ex. 2,5)
          sau de scăzut (ex. -1,2) după inventar.
        </>
      }
      mesaj={mesaj}
      nr={nr}
      salveaza="Aplică"
      ocupat={seAplica ? 'Se aplică…' : null}
      onSalveaza={onAplica}
      onRenunta={onRenunta}
    >
      <CampText eticheta={`Cantitate (${ingredient.um})`} inputMode="decimal" valoare={cantitate} onText={onText} />
    </Formular>
  );
}
