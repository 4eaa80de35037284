import { useState } from 'preact/hooks';
import { CategoriiTab } from './CategoriiTab';
import { useCoadaScrieri } from '../comune/coadaScrieri';
import { MeseTab } from './MeseTab';
import { ProduseTab } from './ProduseTab';
import { SetariTab } from './SetariTab';
import { BaraInapoi } from '../comune/BaraInapoi';
import { Taburi } from '../comune/Taburi';
import { textEroare } from '../comune/textEroare';

type CheieTab = 'produse' | 'categorii' | 'mese' | 'setari';

const TABURI = [
  ['produse', 'Produse'],
  ['categorii', 'Categorii'],
  ['mese', 'Mese'],
  ['setari', 'Setări'],
] as const;

interface Props {
  onInapoi: () => void;
  // The end of work that outlived the screen: the map reads again and shows `mesaj`, if any.
  dupaPlecare: (mesaj?: string) => void;
}

// The catalogue and the settings, one tab at a time; a tab is built afresh each time it is chosen.
export function AdministrareEcran({ onInapoi, dupaPlecare }: Props) {
  const [tab, setTab] = useState<CheieTab>('produse');
  const coada = useCoadaScrieri();

  // The map shows at once. The changes still on their way land after it: the map reads its
  // lists again once they have ended, and shows each one that failed, with what it was to store.
  function inapoi() {
    if (!coada.faraScrieri()) {
      const esecuri: string[] = [];
      coada.paraseste((ce, e) => {
        esecuri.push(`${ce} — ${textEroare(e)}`);
        dupaPlecare(`Nu s-a salvat: ${esecuri.join('; ')}`);
      });
      void coada.gata().then(() => dupaPlecare());
    }
    onInapoi();
  }

  return (
    <div class="admin-ecran">
      <BaraInapoi titlu="Administrare" onInapoi={inapoi}>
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
