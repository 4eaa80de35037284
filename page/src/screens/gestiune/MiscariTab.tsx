import { useEffect, useState } from 'preact/hooks';
import { listaMiscari } from '../../data';
import type { MiscareStoc, TipMiscare } from '../../data';
import { cantitateTreiZecimale } from '../../format';
import type { CoadaScrieri } from '../comune/coadaScrieri';
import { citesteLista, type Lista } from '../comune/citesteLista';
import { StareLista } from '../comune/StareLista';

const ETICHETE: Record<TipMiscare, string> = { intrare: 'Intrare', consum: 'Consum', ajustare: 'Ajustare' };

// The journal as it stood when the tab was opened (and once the writes tapped before have
// landed): the latest movements, newest first.
export function MiscariTab({ scrieri }: { scrieri: CoadaScrieri }) {
  const [miscari, setMiscari] = useState<Lista<MiscareStoc>>(null);
  const citeste = () => scrieri.citeste(() => citesteLista(listaMiscari, setMiscari));

  useEffect(citeste, []);

  return (
    <div class="admin-tab">
      <div class="admin-lista">
        <StareLista lista={miscari} gol="Nicio mișcare de stoc încă." onReincearca={citeste}>
          {(randuri) =>
            randuri.map((m) => (
              <div key={m.id} class="admin-rand">
                <span class="rand-detaliu">{m.data}</span>
                <span class="rand-nume">{m.nume_ingredient}</span>
                <span class="rand-detaliu">{ETICHETE[m.tip]}</span>
                <span class={m.cantitate !== null && m.cantitate < 0 ? 'rand-suma stoc-negativ' : 'rand-suma'}>
                  {m.cantitate !== null && m.cantitate > 0 ? '+' : ''}
                  {cantitateTreiZecimale(m.cantitate)} {m.um}
                </span>
                <span class="rand-detaliu">{m.referinta}</span>
              </div>
            ))
          }
        </StareLista>
      </div>
    </div>
  );
}
