// A list a tab shows: null while its first read waits, so that the tab says it is loading
// rather than that there is nothing. A failed read leaves the list as it was, empty when none
// was read yet, and goes on to the caller.
export type Lista<T> = T[] | null;

export const SE_INCARCA = 'Se încarcă…';

export async function citesteLista<T>(citire: () => Promise<T[]>, seteaza: (f: (l: Lista<T>) => Lista<T>) => void) {
  try {
    const randuri = await citire();
    seteaza(() => randuri);
  } catch (e) {
    seteaza((l) => l ?? []);
    throw e;
  }
}
