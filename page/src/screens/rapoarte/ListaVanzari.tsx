import { formatLei } from '../../format';
import type { VanzareProdus } from '../../data';

// The sales per product name, in the order the report gives them (largest amount first).
export function ListaVanzari({ produse }: { produse: VanzareProdus[] }) {
  return (
    <div class="admin-lista">
      {produse.length === 0 ? (
        <p class="setari-explicatie">Nicio vânzare în intervalul ales.</p>
      ) : (
        produse.map((p) => (
          <div class="admin-rand" key={p.nume_produs}>
            <span class="rand-nume">{p.nume_produs}</span>
            <span class="rand-detaliu">{p.bucati} buc</span>
            <span class="rand-suma">{formatLei(p.suma_bani)}</span>
          </div>
        ))
      )}
    </div>
  );
}
