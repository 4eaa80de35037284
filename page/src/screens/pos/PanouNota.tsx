import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import { formatLei } from '../../format';
import type { LinieComanda, Masa, ModPlata } from '../../data';
import { esteEsec, SE_INCARCA, type Lista } from '../comune/citesteLista';
import { EsecCitire } from '../comune/EsecCitire';

// The line of a product at a price that a tap changed; `nr` counts the taps.
export interface LinieAtinsa {
  produs_id: number;
  pret_unitar_bani: number;
  nr: number;
}

interface Props {
  linii: LinieComanda[];
  // Some of the lines are drawn from changes not stored yet.
  peDrum: boolean;
  total: number;
  neTrimise: number;
  mesaj: string | null;
  // The table another screen moved the order to, once this one has read it.
  mutataLa: string | null;
  // The order is open and known: until then the taps on products wait for it, and the actions
  // on the order take none.
  comandaCunoscuta: boolean;
  ocupat: boolean;
  seIncaseaza: boolean;
  liniiBlocate: boolean;
  mutareAfisata: boolean;
  plataAfisata: boolean;
  // The mode of the charge recorded on the order: the only one it can close with.
  modFinal: ModPlata | null;
  atinsa: LinieAtinsa | null;
  // The tables the order can move to, as read when the move panel opened.
  meseLibere: Lista<Masa>;
  onScade: (linie: LinieComanda) => void;
  onTiparesteNota: () => void;
  onArataMutare: () => void;
  onAscundeMutare: () => void;
  onMuta: (masa: Masa) => void;
  onBucatarie: () => void;
  onArataPlata: () => void;
  onAscundePlata: () => void;
  onIncaseaza: (mod: ModPlata) => void;
}

function etichetaBucatarie(ocupat: boolean, neTrimise: number, areLinii: boolean): string {
  if (ocupat) return 'Se tipărește…';
  if (neTrimise > 0) return `Trimite la bucătărie (${neTrimise})`;
  if (areLinii) return 'Trimis la bucătărie ✓';
  return 'Trimite la bucătărie';
}

const PLATI: [ModPlata, string][] = [
  ['numerar', 'Numerar'],
  ['card', 'Card'],
];

// Why a final bill takes no change and closes in one mode only.
const BON_POATE_TRIMIS = 'Bonul fiscal al comenzii poate fi deja trimis. Încasează ca să o închizi.';
// Its receipt names the table it was recorded on.
const FARA_MUTARE = 'Comanda nu se mai poate muta pe altă masă.';
const DOAR_MODUL: Record<ModPlata, string> = {
  numerar: 'Doar Numerar: bonul fiscal al comenzii e pe numerar.',
  card: 'Doar Card: bonul fiscal al comenzii e pe card.',
};

// The bill panel: the lines, the total, the message line and the order's actions.
export function PanouNota(p: Props) {
  const areLinii = p.linii.length > 0;
  const deActionat = areLinii && p.comandaCunoscuta;
  const liniaAtinsa = useRef<HTMLDivElement>(null);
  // The line whose name a tap showed whole; another tap cuts it again.
  const [numeIntreg, setNumeIntreg] = useState<number | null>(null);
  // On a long bill the line a tap changed is brought into the list's view.
  useLayoutEffect(() => {
    liniaAtinsa.current?.scrollIntoView({ block: 'nearest' });
  }, [p.atinsa?.nr]);
  const esteAtinsa = (l: LinieComanda) =>
    p.atinsa !== null && l.produs_id === p.atinsa.produs_id && l.pret_unitar_bani === p.atinsa.pret_unitar_bani;
  return (
    <aside class="panou-nota">
      <h2>Notă de plată</h2>
      <div class="nota-linii" aria-busy={p.peDrum}>
        {!areLinii && <p class="nota-goala">Nicio comandă încă.</p>}
        {p.linii.map((l) => (
          <div class="nota-linie" key={l.id} ref={esteAtinsa(l) ? liniaAtinsa : undefined}>
            <button class="btn-minus" disabled={p.liniiBlocate} onClick={() => p.onScade(l)}>
              −
            </button>
            <span class="linie-cant">{l.cantitate}×</span>
            <span
              class={l.id === numeIntreg ? 'linie-nume linie-nume-intreg' : 'linie-nume'}
              onClick={() => setNumeIntreg((id) => (id === l.id ? null : l.id))}
            >
              {l.nume_produs}
            </span>
            <span class="linie-suma">{formatLei(l.pret_unitar_bani * l.cantitate)}</span>
          </div>
        ))}
      </div>
      <div class="nota-total">
        <span>Total</span>
        <span>{formatLei(p.total)}</span>
      </div>
      {p.modFinal !== null && (
        <>
          <p class="nota-finala">{BON_POATE_TRIMIS}</p>
          <p class="nota-fara-mutare">{FARA_MUTARE}</p>
        </>
      )}
      {p.mutataLa !== null && <p class="nota-mutata">Comanda a fost mutată la {p.mutataLa}.</p>}
      {p.mesaj !== null && <p class="form-eroare">{p.mesaj}</p>}
      {p.mutareAfisata && p.modFinal === null ? (
        <div class="mutare-panou">
          <p class="setari-explicatie">Alege masa pe care muți comanda:</p>
          {p.meseLibere === null ? (
            <p class="mutare-citire">{SE_INCARCA}</p>
          ) : esteEsec(p.meseLibere) ? (
            <EsecCitire esec={p.meseLibere} onReincearca={p.onArataMutare} />
          ) : (
            <div class="mutare-lista">
              {p.meseLibere.map((m) => (
                // The order stays where this screen's charge names it until the charge ends.
                <button key={m.id} class="btn-mic" disabled={p.seIncaseaza} onClick={() => p.onMuta(m)}>
                  {m.nume}
                </button>
              ))}
            </div>
          )}
          <button class="btn-renunta" onClick={p.onAscundeMutare}>
            Renunță
          </button>
        </div>
      ) : (
        <div class="actiuni-secundare">
          <button class="btn-secundar-nota" disabled={!deActionat || p.ocupat} onClick={p.onTiparesteNota}>
            Tipărește nota
          </button>
          <button
            class="btn-secundar-nota"
            disabled={!deActionat || p.modFinal !== null || p.seIncaseaza}
            onClick={p.onArataMutare}
          >
            Mută masa
          </button>
        </div>
      )}
      <button class="btn-bucatarie" disabled={p.neTrimise === 0 || p.ocupat || !p.comandaCunoscuta} onClick={p.onBucatarie}>
        {etichetaBucatarie(p.ocupat, p.neTrimise, areLinii)}
      </button>
      {p.plataAfisata ? (
        // While a charge runs the row says so and takes no tap, "Renunță" included: the charge
        // stays in view until it ends.
        <div class="plata-optiuni" aria-busy={p.seIncaseaza}>
          {p.seIncaseaza ? (
            <p class="plata-motiv">Se încasează…</p>
          ) : (
            p.modFinal !== null && <p class="plata-motiv">{DOAR_MODUL[p.modFinal]}</p>
          )}
          {PLATI.filter(([mod]) => p.modFinal === null || mod === p.modFinal).map(([mod, eticheta]) => (
            <button key={mod} class="btn-plata" disabled={p.seIncaseaza} onClick={() => p.onIncaseaza(mod)}>
              {eticheta}
            </button>
          ))}
          <button class="btn-plata-renunta" disabled={p.seIncaseaza} onClick={p.onAscundePlata}>
            Renunță
          </button>
        </div>
      ) : (
        <button class="btn-incaseaza" disabled={!deActionat} onClick={p.onArataPlata}>
          Încasează
        </button>
      )}
    </aside>
  );
}
