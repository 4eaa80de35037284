import { formatLei } from '../../format';
import type { LinieComanda, Masa, ModPlata } from '../../data';

interface Props {
  linii: LinieComanda[];
  // Some of the lines are drawn from changes not stored yet.
  peDrum: boolean;
  total: number;
  neTrimise: number;
  mesaj: string | null;
  ocupat: boolean;
  seIncaseaza: boolean;
  liniiBlocate: boolean;
  mutareAfisata: boolean;
  plataAfisata: boolean;
  meseLibere: Masa[];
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

// The bill panel: the lines, the total, the message line and the order's actions.
export function PanouNota(p: Props) {
  const areLinii = p.linii.length > 0;
  return (
    <aside class="panou-nota">
      <h2>Notă de plată</h2>
      <div class="nota-linii" aria-busy={p.peDrum}>
        {!areLinii && <p class="nota-goala">Nicio comandă încă.</p>}
        {p.linii.map((l) => (
          <div class="nota-linie" key={l.id}>
            <button class="btn-minus" disabled={p.liniiBlocate} onClick={() => p.onScade(l)}>
              −
            </button>
            <span class="linie-cant">{l.cantitate}×</span>
            <span class="linie-nume">{l.nume_produs}</span>
            <span class="linie-suma">{formatLei(l.pret_unitar_bani * l.cantitate)}</span>
          </div>
        ))}
      </div>
      <div class="nota-total">
        <span>Total</span>
        <span>{formatLei(p.total)}</span>
      </div>
      {p.mesaj !== null && <p class="form-eroare">{p.mesaj}</p>}
      {p.mutareAfisata ? (
        <div class="mutare-panou">
          <p class="setari-explicatie">Alege masa pe care muți comanda:</p>
          <div class="mutare-lista">
            {p.meseLibere.map((m) => (
              <button key={m.id} class="btn-mic" onClick={() => p.onMuta(m)}>
                {m.nume}
              </button>
            ))}
          </div>
          <button class="btn-renunta" onClick={p.onAscundeMutare}>
            Renunță
          </button>
        </div>
      ) : (
        <div class="actiuni-secundare">
          <button class="btn-secundar-nota" disabled={!areLinii || p.ocupat} onClick={p.onTiparesteNota}>
            Tipărește nota
          </button>
          <button class="btn-secundar-nota" disabled={!areLinii} onClick={p.onArataMutare}>
            Mută masa
          </button>
        </div>
      )}
      <button class="btn-bucatarie" disabled={p.neTrimise === 0 || p.ocupat} onClick={p.onBucatarie}>
        {etichetaBucatarie(p.ocupat, p.neTrimise, areLinii)}
      </button>
      {p.plataAfisata ? (
        <div class="plata-optiuni">
          <button class="btn-plata" disabled={p.seIncaseaza} onClick={() => p.onIncaseaza('numerar')}>
            Numerar
          </button>
          <button class="btn-plata" disabled={p.seIncaseaza} onClick={() => p.onIncaseaza('card')}>
            Card
          </button>
          <button class="btn-plata-renunta" onClick={p.onAscundePlata}>
            Renunță
          </button>
        </div>
      ) : (
        <button class="btn-incaseaza" disabled={!areLinii} onClick={p.onArataPlata}>
          Încasează
        </button>
      )}
    </aside>
  );
}
