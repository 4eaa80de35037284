import { formatLei } from '../../format';
import type { Categorie, Produs } from '../../data';

interface Props {
  categorii: Categorie[];
  produse: Produs[];
  aleasa: number | null;
  onAlege: (id: number) => void;
  onProdus: (produs: Produs) => void;
  blocat: boolean;
}

// The category bar and the products of the chosen category.
export function PanouProduse({ categorii, produse, aleasa, onAlege, onProdus, blocat }: Props) {
  return (
    <div class="panou-produse">
      <nav class="categorii">
        {categorii.map((c) => (
          <button
            key={c.id}
            class={c.id === aleasa ? 'categorie categorie-activa' : 'categorie'}
            style={{ borderColor: c.culoare }}
            onClick={() => onAlege(c.id)}
          >
            {c.nume}
          </button>
        ))}
      </nav>
      <div class="produse-grid">
        {produse
          .filter((p) => aleasa !== null && p.categorie_id === aleasa)
          .map((p) => (
            <button key={p.id} class="produs" disabled={blocat} onClick={() => onProdus(p)}>
              <span class="produs-nume">{p.nume}</span>
              <span class="produs-pret">{formatLei(p.pret_bani)}</span>
            </button>
          ))}
      </div>
    </div>
  );
}
