import { useState } from 'preact/hooks';
import { BaraInapoi } from '../comune/BaraInapoi';
import { MiscariTab } from './MiscariTab';
import { NirTab } from './NirTab';
import { ReteteTab } from './ReteteTab';
import { CoadaScrieri } from '../comune/coadaScrieri';
import { StocTab } from './StocTab';
import { Taburi } from '../comune/Taburi';

const TABURI = [
  ['stoc', 'Stoc'],
  ['retete', 'Rețete'],
  ['nir', 'NIR'],
  ['miscari', 'Mișcări'],
] as const;

type CheieTab = (typeof TABURI)[number][0];

// The inventory: ingredients and stock, recipes, goods receipts and the journal. A tab is built
// afresh each time it is chosen; the writes of every tab share one queue, so they reach the
// database in tap order, also across a change of tab.
export function GestiuneEcran({ onInapoi }: { onInapoi: () => void }) {
  const [tab, setTab] = useState<CheieTab>('stoc');
  const [scrieri] = useState(() => new CoadaScrieri());
  return (
    <div class="admin-ecran">
      <BaraInapoi titlu="Gestiune" onInapoi={onInapoi}>
        <Taburi taburi={TABURI} ales={tab} onAlege={setTab} />
      </BaraInapoi>
      <div class="admin-continut">
        {tab === 'stoc' && <StocTab scrieri={scrieri} />}
        {tab === 'retete' && <ReteteTab scrieri={scrieri} />}
        {tab === 'nir' && <NirTab scrieri={scrieri} />}
        {tab === 'miscari' && <MiscariTab scrieri={scrieri} />}
      </div>
    </div>
  );
}
