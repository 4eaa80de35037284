import { BaraInapoi } from './BaraInapoi';

// Not built yet: the frame with its way back to the map.
export function RapoarteEcran({ onInapoi }: { onInapoi: () => void }) {
  return (
    <div class="admin-ecran">
      <BaraInapoi titlu="Rapoarte" onInapoi={onInapoi} />
    </div>
  );
}
