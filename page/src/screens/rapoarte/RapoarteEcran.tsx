import { useEffect, useRef, useState } from 'preact/hooks';
import { sumarVanzari, vanzariPeProdus } from '../../data';
import type { SumarVanzari, VanzareProdus } from '../../data';
import { dataAzi, numarFinit } from '../../format';
import { BaraInapoi } from '../comune/BaraInapoi';
import { Camp } from '../comune/Camp';
import { CarduriRaport } from './CarduriRaport';
import { ListaVanzari } from './ListaVanzari';
import { textEroare } from '../comune/textEroare';
import { EsecCitire } from '../comune/EsecCitire';
import { SE_INCARCA, type EsecLista } from '../comune/citesteLista';

interface Raport {
  sumar: SumarVanzari;
  produse: VanzareProdus[];
}

// The report of the dates shown: null while it loads, the failure of its load, or the report.
type StareRaport = Raport | null | EsecLista;

// A stored total or price that is not a finite number makes its sums unreadable: they show as
// unknown, and the report says why beside them.
const SUME_NECITITE = 'Unele sume nu pot fi citite: o notă are o sumă stocată care nu e un număr.';

const sumeCitite = ({ sumar, produse }: Raport) =>
  [sumar.total_bani, sumar.numerar_bani, sumar.card_bani, ...produse.map((p) => p.suma_bani)].every(numarFinit);

// The sales of a range of days, both included. Every change of a date loads the report again
// without waiting for the load before; loads are numbered, and only the answer of the latest
// one started is shown, so a slow year cannot overwrite the day chosen after it. Until it has
// answered, or when it failed, nothing of an earlier range stays under the new dates.
export function RapoarteEcran({ onInapoi }: { onInapoi: () => void }) {
  const [dela, setDela] = useState(dataAzi);
  const [panaLa, setPanaLa] = useState(dataAzi);
  const [raport, setRaport] = useState<StareRaport>(null);
  const [mesaj, setMesaj] = useState<string | null>(null);
  const ultimaIncarcare = useRef(0);

  function incarcaRaport() {
    // A cleared field keeps the report and the message on the screen.
    if (dela === '' || panaLa === '') return;
    const incarcare = ++ultimaIncarcare.current;
    const esteUltima = () => incarcare === ultimaIncarcare.current;
    setRaport(null);
    setMesaj(null);
    Promise.all([sumarVanzari(dela, panaLa), vanzariPeProdus(dela, panaLa)]).then(
      ([sumar, produse]) => {
        if (!esteUltima()) return;
        setRaport({ sumar, produse });
        setMesaj(sumeCitite({ sumar, produse }) ? null : SUME_NECITITE);
      },
      (e: unknown) => {
        if (esteUltima()) setRaport({ eroare: textEroare(e) });
      },
    );
  }

  useEffect(incarcaRaport, [dela, panaLa]);

  return (
    <div class="admin-ecran">
      <BaraInapoi titlu="Rapoarte" onInapoi={onInapoi}>
        <div class="rapoarte-interval">
          <Camp eticheta="De la">
            <input type="date" value={dela} onInput={(e) => setDela(e.currentTarget.value)} />
          </Camp>
          <Camp eticheta="Până la">
            <input type="date" value={panaLa} onInput={(e) => setPanaLa(e.currentTarget.value)} />
          </Camp>
        </div>
      </BaraInapoi>
      <div class="admin-continut">
        {mesaj !== null && <p class="form-eroare">{mesaj}</p>}
        {raport === null ? (
          <p class="setari-explicatie">{SE_INCARCA}</p>
        ) : 'eroare' in raport ? (
          <EsecCitire esec={raport} onReincearca={incarcaRaport} />
        ) : (
          <>
            <CarduriRaport sumar={raport.sumar} />
            <h2 class="rapoarte-subtitlu">Vânzări pe produs</h2>
            <ListaVanzari produse={raport.produse} />
          </>
        )}
      </div>
    </div>
  );
}
