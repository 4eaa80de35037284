import type { CoadaScrieri } from './coadaScrieri';
import { textEroare } from './textEroare';

// Queues a write of a tab with one message line: the tap clears the message left before it, so
// that a text shown afterwards is this write's own answer, and a failure shows its error there.
// False, with nothing queued and the message kept, while `cheie` is still on its way.
export function scrieCuMesaj(
  coada: CoadaScrieri,
  cheie: string,
  setMesaj: (mesaj: string | null) => void,
  lucru: () => Promise<unknown>,
): boolean {
  const pusa = coada.inOrdine(cheie, async () => {
    try {
      await lucru();
    } catch (e) {
      setMesaj(textEroare(e));
    }
  });
  if (pusa) setMesaj(null);
  return pusa;
}
