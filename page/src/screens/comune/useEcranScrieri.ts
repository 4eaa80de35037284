import { useRef, useState } from 'preact/hooks';
import { useCoadaScrieri } from './coadaScrieri';
import { esec, textRezultate, type Rezultat } from './mesaje';
import { textEroare } from './textEroare';

type Rezultate = readonly Rezultat[];

// A failure of the same thing as an earlier one stands in its place; a failure goes once that
// thing is stored.
const faraEsecuriDe = (l: Rezultate, subiect: string | undefined): Rezultate =>
  subiect === undefined ? l : l.filter((r) => r.fel === 'reusit' || r.subiect !== subiect);

// A back-office screen and its writes, which it owns: what a write could not tell where it was
// tapped (its form closed, its tab left) is told on the screen's line above the tab shown or,
// once the screen is left, on the map, each time with everything it had to tell so far. What
// the line says never outlives its truth: a failure goes once the same thing is stored, and the
// staff may dismiss the line.
export function useEcranScrieri<K extends string>(primul: K, onInapoi: () => void, dupaPlecare: (mesaj?: string) => void) {
  const coada = useCoadaScrieri();
  const [tab, setTab] = useState<K>(primul);
  const [linie, setLinie] = useState<Rezultate>([]);
  const plecat = useRef(false);
  const peHarta = useRef<Rezultate>([]);

  function schimba(f: (l: Rezultate) => Rezultate) {
    if (!plecat.current) return setLinie(f);
    const inainte = peHarta.current;
    peHarta.current = f(inainte);
    if (peHarta.current !== inainte) dupaPlecare(textRezultate(peHarta.current) ?? undefined);
  }

  const adauga = (r: Rezultat) => schimba((l) => [...faraEsecuriDe(l, r.subiect), r]);

  // One thing not stored: what, then why; `subiect`, what it was to write.
  const spune = (text: string, subiect?: string) => adauga({ fel: 'nesalvat', text, subiect });

  coada.spuneLa({
    esec: ({ ce, subiect, scriere }, e) => adauga({ fel: scriere ? 'nesalvat' : 'netrimis', text: esec(ce, textEroare(e)), subiect }),
    // On the screen the failure goes; the map, which cannot take a message back, is told it was saved.
    salvat: (subiect, ce) =>
      schimba((l) => {
        const ramase = faraEsecuriDe(l, subiect);
        if (ramase.length === l.length) return l;
        return plecat.current ? [...ramase, { fel: 'reusit', text: `Salvat: ${ce}` }] : ramase;
      }),
    reusita: (text) => adauga({ fel: 'reusit', text }),
  });

  // The map shows at once; once the writes still on their way have ended it reads its lists again.
  function inapoi() {
    plecat.current = true;
    if (!coada.faraScrieri()) void coada.gata().then(() => dupaPlecare());
    onInapoi();
  }

  // A tab is built afresh each time it is chosen, its line empty; the tab shown again changes nothing.
  function alege(cheie: K) {
    if (cheie === tab) return;
    setLinie([]);
    setTab(cheie);
  }

  return { coada, tab, alege, inapoi, spune, mesaj: textRezultate(linie), inchideMesajul: () => setLinie([]) };
}
