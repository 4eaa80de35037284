import { CategoriiTab } from './CategoriiTab';
import { MeseTab } from './MeseTab';
import { ProduseTab } from './ProduseTab';
import { SetariTab } from './SetariTab';
import { BaraInapoi } from '../comune/BaraInapoi';
import { LinieEcran } from '../comune/LinieEcran';
import { Taburi } from '../comune/Taburi';
import { useEcranScrieri } from '../comune/useEcranScrieri';

const TABURI = [
  ['produse', 'Produse'],
  ['categorii', 'Categorii'],
  ['mese', 'Mese'],
  ['setari', 'Setări'],
] as const;

type CheieTab = (typeof TABURI)[number][0];

interface Props {
  onInapoi: () => void;
  // The end of work that outlived the screen: the map reads again and shows `mesaj`, if any.
  dupaPlecare: (mesaj?: string) => void;
}

// The catalogue and the settings, one tab at a time; a tab is built afresh each time it is chosen.
// The writes belong to the screen: a tab change or "← Mese" drops none of them, nor its outcome.
export function AdministrareEcran({ onInapoi, dupaPlecare }: Props) {
  const e = useEcranScrieri<CheieTab>('produse', onInapoi, dupaPlecare);
  const coada = e.coada;
  return (
    <div class="admin-ecran">
      <BaraInapoi titlu="Administrare" onInapoi={e.inapoi}>
        <Taburi taburi={TABURI} ales={e.tab} onAlege={e.alege} />
      </BaraInapoi>
      <div class="admin-continut">
        <LinieEcran mesaj={e.mesaj} onInchide={e.inchideMesajul} />
        {e.tab === 'produse' && <ProduseTab coada={coada} />}
        {e.tab === 'categorii' && <CategoriiTab coada={coada} />}
        {e.tab === 'mese' && <MeseTab coada={coada} />}
        {e.tab === 'setari' && <SetariTab coada={coada} spune={e.spune} />}
      </div>
    </div>
  );
}
