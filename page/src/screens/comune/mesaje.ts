// The texts that tell a write's outcome away from the values it concerns: on another tab, on the
// map, or beside a form that holds something else by now.

// One failed write: what it was to store, then why.
export const esec = (ce: string, motiv: string): string => `${ce} — ${motiv}`;

export const nuSaSalvat = (esecuri: readonly string[]): string => `Nu s-a salvat: ${esecuri.join('; ')}`;

// Failed actions that store nothing (a test ticket): what, then why.
const nuSaTrimis = (esecuri: readonly string[]): string => `Nu s-a trimis: ${esecuri.join('; ')}`;

// What a screen tells away from the place it concerns: a write not stored or an action not done
// (`text`: what, then why), or a success worth telling (`text`: the whole sentence). `subiect`
// names what a failure was to write.
export interface Rezultat {
  fel: 'nesalvat' | 'netrimis' | 'reusit';
  text: string;
  subiect?: string;
}

// The failures grouped by kind, then the successes, each in the order told; null for none.
export function textRezultate(rezultate: readonly Rezultat[]): string | null {
  const de = (fel: Rezultat['fel']) => rezultate.filter((r) => r.fel === fel).map((r) => r.text);
  const nesalvate = de('nesalvat');
  const netrimise = de('netrimis');
  const parti = [
    ...(nesalvate.length > 0 ? [nuSaSalvat(nesalvate)] : []),
    ...(netrimise.length > 0 ? [nuSaTrimis(netrimise)] : []),
    ...de('reusit'),
  ];
  return parti.length > 0 ? parti.join('. ') : null;
}

// A form changed after its tap: what was stored is told, and that the form holds more.
export const salvatSiSchimbat = (ce: string): string => `Salvat: ${ce}. Ce ai scris după nu e salvat încă.`;

// Stored, and the list read after it failed: the write is not to be tried again.
export const salvatFaraLista = (ce: string, eroare: string): string => `Salvat: ${ce}. Lista nu s-a putut citi: ${eroare}`;
