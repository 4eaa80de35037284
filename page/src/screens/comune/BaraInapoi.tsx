import type { ComponentChildren } from 'preact';

// The title bar of a screen reached from the map: "← Mese", the title, then the screen's own items.
export function BaraInapoi({
  titlu,
  onInapoi,
  children,
}: {
  titlu: string;
  onInapoi: () => void;
  children?: ComponentChildren;
}) {
  return (
    <header class="bara-titlu">
      <button class="btn-inapoi" onClick={onInapoi}>
        ← Mese
      </button>
      <h1>{titlu}</h1>
      {children}
    </header>
  );
}
