import type { ComponentChildren } from 'preact';
import { useEffect, useRef } from 'preact/hooks';
import { MesajForm } from './MesajForm';

interface Props {
  titlu: string;
  // The line under the heading, where a form says what it does.
  explicatie?: ComponentChildren;
  // The form's own message line; a form whose tab shows the message elsewhere has none.
  mesaj?: string | null;
  // Changes each time a form is opened: its first field then takes the focus.
  nr: number;
  // The save button's text, and the text that replaces it while the form's write runs, when it
  // then takes no tap.
  salveaza?: string;
  ocupat?: string | null;
  onSalveaza: () => void;
  onRenunta: () => void;
  children: ComponentChildren;
}

// A form of the back office: heading, message line, fields, its save button and "Renunță".
export function Formular({
  titlu,
  explicatie,
  mesaj = null,
  nr,
  salveaza = 'Salvează',
  ocupat = null,
  onSalveaza,
  onRenunta,
  children,
}: Props) {
  const cadru = useRef<HTMLDivElement>(null);
  useEffect(() => {
    cadru.current?.querySelector('input')?.focus();
  }, [nr]);
  return (
    <div class="admin-form" ref={cadru}>
      <h3>{titlu}</h3>
      {explicatie !== undefined && <p class="setari-explicatie">{explicatie}</p>}
      <MesajForm mesaj={mesaj} />
      <div class="form-randuri">{children}</div>
      <div class="form-butoane">
        <button class="btn-salveaza" disabled={ocupat !== null} onClick={onSalveaza}>
          {ocupat ?? salveaza}
        </button>
        <button class="btn-renunta" onClick={onRenunta}>
          Renunță
        </button>
      </div>
    </div>
  );
}
