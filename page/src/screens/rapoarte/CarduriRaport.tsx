import { formatLei } from '../../format';
import type { SumarVanzari } from '../../data';

// The four totals of a report; the number of bills is a plain whole number.
export function CarduriRaport({ sumar }: { sumar: SumarVanzari }) {
  const carduri: [string, string][] = [
    ['Vânzări totale', formatLei(sumar.total_bani)],
    ['Note încasate', String(sumar.nr_note)],
    ['Numerar', formatLei(sumar.numerar_bani)],
    ['Card', formatLei(sumar.card_bani)],
  ];
  return (
    <div class="rapoarte-carduri">
      {carduri.map(([eticheta, valoare]) => (
        <div class="card-raport" key={eticheta}>
          <span class="card-eticheta">{eticheta}</span>
          <span class="card-valoare">{valoare}</span>
        </div>
      ))}
    </div>
  );
}
