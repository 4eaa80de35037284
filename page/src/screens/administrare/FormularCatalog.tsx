import type { ComponentChildren } from 'preact';
import { useEffect, useRef } from 'preact/hooks';
import { MesajForm } from './MesajForm';

interface Props {
  titlu: string;
  mesaj: string | null;
  // Changes each time a form is opened: its first field then takes the focus.
  nr: number;
  onSalveaza: () => void;
  onRenunta: () => void;
  children: ComponentChildren;
}

// A catalogue tab's form: heading, message line, fields, "Salvează" and "Renunță".
export function FormularCatalog({ titlu, mesaj, nr, onSalveaza, onRenunta, children }: Props) {
  const cadru = useRef<HTMLDivElement>(null);
  useEffect(() => {
    cadru.current?.querySelector('input')?.focus();
  }, [nr]);
  return (
    <div class="admin-form" ref={cadru}>
      <h3>{titlu}</h3>
      <MesajForm mesaj={mesaj} />
      <div class="form-randuri">{children}</div>
      <div class="form-butoane">
        <button class="btn-salveaza" onClick={onSalveaza}>
          Salvează
        </button>
        <button class="btn-renunta" onClick={onRenunta}>
          Renunță
        </button>
      </div>
    </div>
  );
}
