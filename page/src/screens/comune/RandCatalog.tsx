import type { ComponentChildren } from 'preact';

interface Props {
  activ: number;
  onEditeaza: () => void;
  onComuta: () => void;
  children: ComponentChildren;
}

// One row of a catalogue list: its items, "Editează" and the activation button.
export function RandCatalog({ activ, onEditeaza, onComuta, children }: Props) {
  return (
    <div class={activ === 0 ? 'admin-rand rand-inactiv' : 'admin-rand'}>
      {children}
      <button class="btn-mic" onClick={onEditeaza}>
        Editează
      </button>
      <button class="btn-mic btn-mic-secundar" onClick={onComuta}>
        {activ === 1 ? 'Dezactivează' : 'Activează'}
      </button>
    </div>
  );
}
