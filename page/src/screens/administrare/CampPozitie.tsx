import { CampText } from '../comune/CampText';

// The "Poziție" field of a catalogue form; empty while an unreadable stored position is not
// replaced (see `pozitieText`).
interface Props {
  valoare: string | null;
  stocat?: string;
  onText: (text: string) => void;
}

export function CampPozitie({ valoare, stocat, onText }: Props) {
  return <CampText eticheta="Poziție" inputMode="numeric" valoare={valoare ?? ''} stocat={stocat} onText={onText} />;
}
