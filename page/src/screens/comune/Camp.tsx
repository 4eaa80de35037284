import type { ComponentChildren } from 'preact';

// One field of a form: its label text, then its control.
export function Camp({ eticheta, children }: { eticheta: string; children: ComponentChildren }) {
  return (
    <label>
      {eticheta}
      {children}
    </label>
  );
}
