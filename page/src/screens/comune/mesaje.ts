// The texts that tell a write's outcome away from the values it concerns: on another tab, on the
// map, or beside a form that holds something else by now.

// One failed write: what it was to store, then why.
export const esec = (ce: string, motiv: string): string => `${ce} — ${motiv}`;

export const nuSaSalvat = (esecuri: readonly string[]): string => `Nu s-a salvat: ${esecuri.join('; ')}`;

// A form changed after its tap: what was stored is told, and that the form holds more.
export const salvatSiSchimbat = (ce: string): string => `Salvat: ${ce}. Ce ai scris după nu e salvat încă.`;

// Stored, and the list read after it failed: the write is not to be tried again.
export const salvatFaraLista = (ce: string, eroare: string): string => `Salvat: ${ce}. Lista nu s-a putut citi: ${eroare}`;
