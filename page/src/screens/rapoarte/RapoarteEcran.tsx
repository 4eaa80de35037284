import { useEffect, useRef, useState } from 'preact/hooks';
import { sumarVanzari, vanzariPeProdus } from '../../data';
import type { SumarVanzari, VanzareProdus } from '../../data';
import { dataAzi, numarFinit } from '../../format';
import { BaraInapoi } from '../comune/BaraInapoi';
import { Camp } from '../comune/Camp';
import { CarduriRaport } from './CarduriRaport';
import { ListaVanzari } from './ListaVanzari';
import { textEroare } from '../comune/textEroare';

interface Raport {
  sumar: SumarVanzari | null;
  produse: VanzareProdus[];
}

// A stored total or price that is not a finite number makes its sums unreadable: they show as
// unknown, and the report says why beside them.
const SUME_NECITITE = 'Unele sume nu pot fi citite: o notă are o sumă stocată care nu e un număr.';

const sumeCitite = ({ sumar, produse }: Raport) =>
  [sumar?.total_bani, sumar?.numerar_bani, sumar?.card_bani, ...produse.map((p) => p.suma_bani)].every(numarFinit);

// The sales of a range of days, both included. Every change of a date loads the report again
// without waiting for the load before; loads are numbered, and only the answer of the latest
// one started is shown, so a slow year cannot overwrite the day chosen after it.
export function RapoarteEcran({ onInapoi }: { onInapoi: () => void }) {
  const [dela, setDela] = useState(dataAzi);
  const [panaLa, setPanaLa] = useState(dataAzi);
  const [raport, setRaport] = useState<Raport>({ sumar: null, produse: [] });
  const [mesaj, setMesaj] = useState<string | null>(null);
  const ultimaIncarcare = useRef(0);

  function incarcaRaport() {
    // A cleared field keeps the report and the message on the screen.
    if (dela === '' || panaLa === '') return;
    const incarcare = ++ultimaIncarcare.current;
    const esteUltima = () => incarcare === ultimaIncarcare.current;
    Promise.all([sumarVanzari(dela, panaLa), vanzariPeProdus(dela, panaLa)]).then(
      ([sumar, produse]) => {
        if (!esteUltima()) return;
        setRaport({ sumar, produse });
        setMesaj(sumeCitite({ sumar, produse }) ? null : SUME_NECITITE);
      },
      (e: unknown) => {
        if (esteUltima()) setMesaj(textEroare(e));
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
        {raport.sumar && <CarduriRaport sumar={raport.sumar} />}
        <h2 class="rapoarte-subtitlu">Vânzări pe produs</h2>
        <ListaVanzari produse={raport.produse} />
      </div>
    </div>
  );
}
