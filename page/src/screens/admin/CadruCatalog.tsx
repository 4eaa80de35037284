import type { ComponentChildren } from 'preact';

interface Props {
  eticheta: string;
  onAdauga: () => void;
  // What stands between the add button and the list: a message line, the open form.
  inainteDeLista: ComponentChildren;
  children: ComponentChildren;
}

// The frame of a catalogue tab: the add button, the form while open, the list of every row.
export function CadruCatalog({ eticheta, onAdauga, inainteDeLista, children }: Props) {
  return (
    <div class="admin-tab">
      <div class="admin-actiuni">
        <button class="btn-adauga" onClick={onAdauga}>
          {eticheta}
        </button>
      </div>
      {inainteDeLista}
      <div class="admin-lista">{children}</div>
    </div>
  );
}
