import { useState } from 'preact/hooks';
import { CategoriiTab } from './CategoriiTab';
import { useCoadaScrieri } from '../comune/coadaScrieri';
import { MeseTab } from './MeseTab';
import { ProduseTab } from './ProduseTab';
import { SetariTab } from './SetariTab';
import { BaraInapoi } from '../comune/BaraInapoi';
import { Taburi } from '../comune/Taburi';

type CheieTab = 'produse' | 'categorii' | 'mese' | 'setari';

const TABURI = [
  ['produse', 'Produse'],
  ['categorii', 'Categorii'],
  ['mese', 'Mese'],
  ['setari', 'Setări'],
] as const;

// The catalogue and the settings, one tab at a time; a tab is built afresh each time it is chosen.
interface Props {
  onInapoi: () => void;
  // The end of work that outlived the screen: the map reads again and shows `mesaj`, if any.
  dupaPlecare: (mesaj?: string) => void;
}

export function AdministrareEcran({ onInapoi }: Props) {
  const [tab, setTab] = useState<CheieTab>('produse');
  const coada = useCoadaScrieri();
  const [iese, setIese] = useState(false);

  // The map and the order screen read their lists again when shown: the changes tapped here land
  // first, and the bar shows at once that the screen is waiting for them.
  function inapoi() {
    if (coada.faraScrieri()) return onInapoi();
    setIese(true);
    void coada.gata().then(onInapoi);
  }

  return (
    <div class="admin-ecran">
      <BaraInapoi titlu="Administrare" onInapoi={inapoi} asteapta={iese}>
        <Taburi taburi={TABURI} ales={tab} onAlege={setTab} />
      </BaraInapoi>
      <div class="admin-continut">
        {tab === 'produse' && <ProduseTab coada={coada} />}
        {tab === 'categorii' && <CategoriiTab coada={coada} />}
        {tab === 'mese' && <MeseTab coada={coada} />}
        {tab === 'setari' && <SetariTab coada={coada} />}
      </div>
    </div>
  );
}
