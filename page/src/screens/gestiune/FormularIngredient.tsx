import { useEffect, useRef, useState } from 'preact/hooks';

const UNITATI = ['kg', 'l', 'buc'];

interface Props {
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
  const camp = useRef<HTMLInputElement>(null);
  useEffect(() => camp.current?.focus(), []);
  return (
    <div class="admin-form">
      <h3>{p.nou ? 'Ingredient nou' : 'Editează ingredient'}</h3>
      <div class="form-randuri">
        <label>
          Denumire
          <input ref={camp} type="text" value={nume} onInput={(e) => setNume(e.currentTarget.value)} />
        </label>
        <label>
          Unitate de măsură
          <select value={um} onChange={(e) => setUm(e.currentTarget.value)}>
            {UNITATI.map((u) => (
              <option key={u} value={u}>
                {u}
              </option>
            ))}
          </select>
        </label>
      </div>
      <div class="form-butoane">
        <button class="btn-salveaza" onClick={() => p.onSalveaza(nume, um)}>
          Salvează
        </button>
        <button class="btn-renunta" onClick={p.onRenunta}>
          Renunță
        </button>
      </div>
    </div>
  );
}
