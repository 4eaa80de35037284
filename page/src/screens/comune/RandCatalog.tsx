import type { ComponentChildren } from 'preact';
import { MesajForm } from './MesajForm';

interface Props {
  activ: number;
  onEditeaza: () => void;
  onComuta: () => void;
  // While its change is on its way the activation button says so and takes no tap.
  seComuta?: boolean;
  // The outcome of the row's last change, shown under it.
  mesaj?: string | null;
  children: ComponentChildren;
}

// One row of a catalogue list: its items, "Editează" and the activation button.
export function RandCatalog({ activ, onEditeaza, onComuta, seComuta = false, mesaj = null, children }: Props) {
  const eticheta = activ === 1 ? (seComuta ? 'Se dezactivează…' : 'Dezactivează') : seComuta ? 'Se activează…' : 'Activează';
  return (
    <>
      <div class={activ === 0 ? 'admin-rand rand-inactiv' : 'admin-rand'}>
        {children}
        <button class="btn-mic" onClick={onEditeaza}>
          Editează
        </button>
        <button class="btn-mic btn-mic-secundar" disabled={seComuta} onClick={onComuta}>
          {eticheta}
        </button>
      </div>
      <MesajForm mesaj={mesaj} />
    </>
  );
}
