import { CampText } from '../comune/CampText';

interface Props {
  titlu: string;
  explicatie: string;
  eticheta: string;
  placeholder: string;
  valoare: string;
  // What another window stored under this setting, when it stopped a save.
  stocat?: string;
  onText: (text: string) => void;
  // A printer's section: its "Bon de test" button.
  bonTest?: { seTipareste: boolean; onTrimite: () => void };
}

// One block of the settings tab: heading, explanation, its one field, as wide as the block, so
// that a long folder path reads whole.
export function SectiuneSetare({ titlu, explicatie, eticheta, placeholder, valoare, stocat, onText, bonTest }: Props) {
  return (
    <div class="admin-form">
      <h3>{titlu}</h3>
      <p class="setari-explicatie">{explicatie}</p>
      <div class="form-randuri setari-camp">
        <CampText eticheta={eticheta} placeholder={placeholder} valoare={valoare} stocat={stocat} onText={onText} />
      </div>
      {bonTest && (
        <div class="form-butoane">
          <button class="btn-renunta" disabled={bonTest.seTipareste} onClick={bonTest.onTrimite}>
            {bonTest.seTipareste ? 'Se tipărește…' : 'Bon de test'}
          </button>
        </div>
      )}
    </div>
  );
}
