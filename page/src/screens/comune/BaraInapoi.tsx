import type { ComponentChildren } from 'preact';

// The title bar of a screen reached from the map: "← Mese", the title, then the screen's own items.
// While the screen waits for its writes before it leaves, the button says so and takes no tap.
export function BaraInapoi({
  titlu,
  onInapoi,
  asteapta = false,
  children,
}: {
  titlu: string;
  onInapoi: () => void;
  asteapta?: boolean;
  children?: ComponentChildren;
}) {
  return (
    <header class="bara-titlu">
      <button class="btn-inapoi" disabled={asteapta} onClick={onInapoi}>
        {asteapta ? 'Se salvează…' : '← Mese'}
      </button>
      <h1>{titlu}</h1>
      {children}
    </header>
  );
}
