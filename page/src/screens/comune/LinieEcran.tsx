import { MesajForm } from './MesajForm';

// The screen's line above the tab shown: what was told away from its place, until it no longer
// holds or the staff dismiss it.
export function LinieEcran({ mesaj, onInchide }: { mesaj: string | null; onInchide: () => void }) {
  if (mesaj === null) return null;
  return (
    <>
      <MesajForm mesaj={mesaj} />
      <button class="btn-mic btn-mic-secundar linie-ecran-inchide" onClick={onInchide}>
        Am înțeles
      </button>
    </>
  );
}
