import { useEffect, useRef, useState } from 'preact/hooks';
import { cantitateTreiZecimale } from '../../format';
import type { Ingredient } from '../../data';

interface Props {
  ingredient: Ingredient;
  onAplica: (cantitate: string) => void;
  onRenunta: () => void;
}

// The correction of one ingredient's stock after a count: the difference, not the new stock.
// It shows the stock as it was listed when the form was opened.
export function FormularAjustare({ ingredient, onAplica, onRenunta }: Props) {
  const [cantitate, setCantitate] = useState('');
  const camp = useRef<HTMLInputElement>(null);
  useEffect(() => camp.current?.focus(), []);
  return (
    <div class="admin-form">
      <h3>Ajustare stoc: {ingredient.nume}</h3>
      <p class="setari-explicatie">
        Stoc actual: {cantitateTreiZecimale(ingredient.stoc)} {ingredient.um}. Scrie cantitatea de adăugat (ex. 2,5)
        sau de scăzut (ex. -1,2) după inventar.
      </p>
      <div class="form-randuri">
        <label>
          Cantitate ({ingredient.um})
          <input
            ref={camp}
            type="text"
            inputMode="decimal"
            value={cantitate}
            onInput={(e) => setCantitate(e.currentTarget.value)}
          />
        </label>
      </div>
      <div class="form-butoane">
        <button class="btn-salveaza" onClick={() => onAplica(cantitate)}>
          Aplică
        </button>
        <button class="btn-renunta" onClick={onRenunta}>
          Renunță
        </button>
      </div>
    </div>
  );
}
