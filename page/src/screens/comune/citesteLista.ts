import { textEroare } from './textEroare';

// A list a tab shows: null while its first read waits, so that the tab says it is loading rather
// than that there is nothing; the failure of its last read, in place of its rows, so that it
// never looks empty either.
export type Lista<T> = T[] | null | EsecLista;

export interface EsecLista {
  eroare: string;
  // What was stored just before the read: said with the failure, so that nobody stores it again.
  salvat?: string;
}

export const SE_INCARCA = 'Se încarcă…';

export const esteEsec = <T,>(l: Lista<T>): l is EsecLista => l !== null && !Array.isArray(l);

// The rows, or none while the list is loading or could not be read.
export const randuri = <T,>(l: Lista<T>): T[] => (Array.isArray(l) ? l : []);

// Reads into the list; a failure becomes the list's state. True once read. Never rejects: a write
// that reads its list afterwards has stored whatever its read does.
export async function citesteLista<T>(
  citire: () => Promise<T[]>,
  seteaza: (l: Lista<T>) => void,
  salvat?: string,
): Promise<boolean> {
  try {
    seteaza(await citire());
    return true;
  } catch (e) {
    seteaza({ eroare: textEroare(e), salvat });
    return false;
  }
}
