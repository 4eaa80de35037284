import type { ComponentChildren } from 'preact';

// The title bar of a screen reached from the map: "← Mese", the title, then the screen's own items.
// `asteapta`: what the way back waits for, shown on the button, which takes no tap meanwhile.
export function BaraInapoi({
  titlu,
  onInapoi,
  asteapta,
  children,
}: {
  titlu: string;
  onInapoi: () => void;
  asteapta?: string | null;
  children?: ComponentChildren;
}) {
  return (
    <header class="bara-titlu">
      <button class="btn-inapoi" onClick={onInapoi} disabled={!!asteapta}>
        {asteapta || '← Mese'}
      </button>
      <h1>{titlu}</h1>
      {children}
    </header>
  );
}
