import type { ComponentChildren } from 'preact';
import { MesajForm } from './MesajForm';

interface Props {
  eticheta: string;
  onAdauga: () => void;
  // The open form, which holds the message line; without one the line stands alone.
  formular: ComponentChildren | null;
  mesaj: string | null;
  children: ComponentChildren;
}

// The frame of a catalogue tab: the add button, the form while open (else the message line, where
// a refusal or a failure without a form shows), the list of every row.
export function CadruCatalog({ eticheta, onAdauga, formular, mesaj, children }: Props) {
  return (
    <div class="admin-tab">
      <div class="admin-actiuni">
        <button class="btn-adauga" onClick={onAdauga}>
          {eticheta}
        </button>
      </div>
      {formular ?? <MesajForm mesaj={mesaj} />}
      <div class="admin-lista">{children}</div>
    </div>
  );
}
