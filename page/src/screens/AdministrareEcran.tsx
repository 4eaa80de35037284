import { useState } from 'preact/hooks';
import { CategoriiTab } from './admin/CategoriiTab';
import { useCoadaScrieri } from './coadaScrieri';
import { MeseTab } from './admin/MeseTab';
import { ProduseTab } from './admin/ProduseTab';
import { SetariTab } from './admin/SetariTab';
import { BaraInapoi } from './BaraInapoi';
import { Taburi } from './Taburi';

type CheieTab = 'produse' | 'categorii' | 'mese' | 'setari';

const TABURI = [
  ['produse', 'Produse'],
  ['categorii', 'Categorii'],
  ['mese', 'Mese'],
  ['setari', 'Setări'],
] as const;

// The catalogue and the settings, one tab at a time; a tab is built afresh each time it is chosen.
export function AdministrareEcran({ onInapoi }: { onInapoi: () => void }) {
  const [tab, setTab] = useState<CheieTab>('produse');
  const coada = useCoadaScrieri();

  return (
    <div class="admin-ecran">
      {/* The map reads its lists again when shown: let the changes tapped here land first. */}
      <BaraInapoi titlu="Administrare" onInapoi={() => void coada.gata().then(onInapoi)}>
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
