// Shown in place of any screen while the lists of the map cannot be loaded.
export function EroareEcran({ text, onReincearca }: { text: string; onReincearca: () => void }) {
  return (
    <div class="ecran-eroare">
      <h1>Eroare la pornire</h1>
      <p>{text}</p>
      <button onClick={onReincearca}>Reîncearcă</button>
    </div>
  );
}
