import { BaraInapoi } from '../comune/BaraInapoi';
import { LinieEcran } from '../comune/LinieEcran';
import { MiscariTab } from './MiscariTab';
import { NirTab } from './NirTab';
import { ReteteTab } from './ReteteTab';
import { StocTab } from './StocTab';
import { Taburi } from '../comune/Taburi';
import { useEcranScrieri } from '../comune/useEcranScrieri';

const TABURI = [
  ['stoc', 'Stoc'],
  ['retete', 'Rețete'],
  ['nir', 'NIR'],
  ['miscari', 'Mișcări'],
] as const;

type CheieTab = (typeof TABURI)[number][0];

interface Props {
  onInapoi: () => void;
  // The end of work that outlived the screen: the map shows `mesaj`, if any.
  dupaPlecare: (mesaj?: string) => void;
}

// The inventory: ingredients and stock, recipes, goods receipts and the journal. A tab is built
// afresh each time it is chosen; the writes of every tab share the screen's queue, so they reach
// the database in tap order, also across a change of tab, and their outcomes outlive the tab.
export function GestiuneEcran({ onInapoi, dupaPlecare }: Props) {
  const e = useEcranScrieri<CheieTab>('stoc', onInapoi, dupaPlecare);
  const scrieri = e.coada;
  return (
    <div class="admin-ecran">
      <BaraInapoi titlu="Gestiune" onInapoi={e.inapoi}>
        <Taburi taburi={TABURI} ales={e.tab} onAlege={e.alege} />
      </BaraInapoi>
      <div class="admin-continut">
        <LinieEcran mesaj={e.mesaj} onInchide={e.inchideMesajul} />
        {e.tab === 'stoc' && <StocTab scrieri={scrieri} />}
        {e.tab === 'retete' && <ReteteTab scrieri={scrieri} />}
        {e.tab === 'nir' && <NirTab scrieri={scrieri} />}
        {e.tab === 'miscari' && <MiscariTab scrieri={scrieri} />}
      </div>
    </div>
  );
}
