// A screen's tab bar (in its title bar): one button per tab, the chosen one marked `tab-activ`.
export function Taburi<K extends string>({
  taburi,
  ales,
  onAlege,
}: {
  taburi: readonly (readonly [K, string])[];
  ales: K;
  onAlege: (cheie: K) => void;
}) {
  return (
    <nav class="admin-taburi">
      {taburi.map(([cheie, eticheta]) => (
        <button key={cheie} class={cheie === ales ? 'tab-activ' : undefined} onClick={() => onAlege(cheie)}>
          {eticheta}
        </button>
      ))}
    </nav>
  );
}
