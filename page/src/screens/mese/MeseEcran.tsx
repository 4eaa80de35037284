import { formatLei } from '../../format';
import type { Masa } from '../../data';

interface Props {
  mese: Masa[];
  // What work that outlived its screen had to say, in the order it came: one line each.
  mesaje: readonly string[];
  onSelect: (masa: Masa) => void;
  onAdmin: () => void;
  onGestiune: () => void;
  onRapoarte: () => void;
}

// The mark of a table deactivated while it holds an open order: it takes no new one.
const MASA_INACTIVA = 'inactivă';

// Zones in the order their first table appears; names compared exactly.
function zoneInOrdine(mese: Masa[]): string[] {
  return [...new Set(mese.map((m) => m.zona))];
}

export function MeseEcran({ mese, mesaje, onSelect, onAdmin, onGestiune, onRapoarte }: Props) {
  return (
    <div class="mese-ecran">
      <header class="bara-titlu">
        <h1>Meruva POS</h1>
        <span class="subtitlu">Alege masa</span>
        <div class="meniu-principal">
          <button class="btn-admin" onClick={onRapoarte}>
            Rapoarte
          </button>
          <button class="btn-admin" onClick={onGestiune}>
            Gestiune
          </button>
          <button class="btn-admin" onClick={onAdmin}>
            ⚙ Administrare
          </button>
        </div>
      </header>
      {mesaje.map((mesaj, i) => (
        <p class="form-eroare" key={i}>
          {mesaj}
        </p>
      ))}
      {zoneInOrdine(mese).map((zona) => (
        <section class="zona" key={zona}>
          <h2>{zona}</h2>
          <div class="mese-grid">
            {mese
              .filter((m) => m.zona === zona)
              .map((m) => {
                const ocupata = m.comanda_deschisa_id !== null;
                // An inactive table is listed only while it holds an open order.
                const inactiva = m.activ !== 1;
                return (
                  <button
                    key={m.id}
                    class={(ocupata ? 'masa masa-ocupata' : 'masa masa-libera') + (inactiva ? ' masa-inactiva' : '')}
                    onClick={() => onSelect(m)}
                  >
                    <span class="masa-nume">{m.nume}</span>
                    <span class="masa-detaliu">{ocupata ? formatLei(m.total_deschis_bani) : 'liberă'}</span>
                    {inactiva && <span class="masa-semn-inactiva">{MASA_INACTIVA}</span>}
                  </button>
                );
              })}
          </div>
        </section>
      ))}
    </div>
  );
}
