import type { ComponentChildren } from 'preact';

// One field of a form: its label text, then its control; below it, when another window stored
// something else there meanwhile, that value.
export function Camp({ eticheta, stocat, children }: { eticheta: string; stocat?: string; children: ComponentChildren }) {
  return (
    <label>
      {eticheta}
      {children}
      {stocat !== undefined && <span class="valoare-stocata">Pe alt ecran: „{stocat}”</span>}
    </label>
  );
}
