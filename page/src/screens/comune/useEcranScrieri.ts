import { useRef, useState } from 'preact/hooks';
import { useCoadaScrieri } from './coadaScrieri';
import { esec, nuSaSalvat } from './mesaje';
import { textEroare } from './textEroare';

// A back-office screen and its writes, which it owns: what a write could not tell where it was
// tapped (its form closed, its tab left) is told on the screen's line above the tab shown or,
// once the screen is left, on the map, each time with everything it had to tell so far.
export function useEcranScrieri<K extends string>(primul: K, onInapoi: () => void, dupaPlecare: (mesaj?: string) => void) {
  const coada = useCoadaScrieri();
  const [tab, setTab] = useState<K>(primul);
  const [esecuri, setEsecuri] = useState<readonly string[]>([]);
  const plecat = useRef(false);
  const peHarta = useRef<string[]>([]);

  // One thing not stored: what, then why.
  function spune(text: string) {
    if (!plecat.current) return setEsecuri((l) => [...l, text]);
    peHarta.current.push(text);
    dupaPlecare(nuSaSalvat(peHarta.current));
  }
  coada.spuneEsecurileLa((ce, e) => spune(esec(ce, textEroare(e))));

  // The map shows at once; once the writes still on their way have ended it reads its lists again.
  function inapoi() {
    plecat.current = true;
    if (!coada.faraScrieri()) void coada.gata().then(() => dupaPlecare());
    onInapoi();
  }

  // A tab is built afresh each time it is chosen, its line empty; the tab shown again changes nothing.
  function alege(cheie: K) {
    if (cheie === tab) return;
    setEsecuri([]);
    setTab(cheie);
  }

  return { coada, tab, alege, inapoi, spune, mesaj: esecuri.length > 0 ? nuSaSalvat(esecuri) : null };
}
