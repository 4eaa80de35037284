import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import { listaCategoriiActive, listaMeseActive, listaProduseActive } from './data';
import type { Categorie, Masa, Produs } from './data';
import { AdministrareEcran } from './screens/administrare/AdministrareEcran';
import { EroareEcran } from './screens/comune/EroareEcran';
import { GestiuneEcran } from './screens/gestiune/GestiuneEcran';
import { MeseEcran } from './screens/mese/MeseEcran';
import { PosEcran } from './screens/pos/PosEcran';
import { RapoarteEcran } from './screens/rapoarte/RapoarteEcran';
import { textEroare } from './screens/comune/textEroare';

type CheieEcran = 'mese' | 'admin' | 'gestiune' | 'rapoarte';

// A message for the map about work that outlived its screen. The map keeps each one, in the
// order they came, until it has been shown; opening a screen from the map takes away those it
// showed. `comandaId` when it says that order stayed open: it shows only once a load started
// after it came (`dupa`) finds that order still open, and goes once a later load no longer does
// (charged since, here or in another window). `sursa`: a back-office screen's opening, whose
// later message, holding everything it had to tell so far, takes its earlier one's place.
interface MesajHarta {
  text: string;
  comandaId?: number;
  sursa?: number;
  dupa: number;
  gasitDeschisa: boolean;
}

const deArata = (m: MesajHarta) => m.comandaId === undefined || m.gasitDeschisa;

// What a load started at `pornit` decides on the messages about orders that came before it.
function dupaCitire(mesaje: readonly MesajHarta[], mese: readonly Masa[], pornit: number): MesajHarta[] {
  return mesaje.flatMap((m) => {
    if (m.comandaId === undefined || pornit < m.dupa) return [m];
    return mese.some((masa) => masa.comanda_deschisa_id === m.comandaId) ? [{ ...m, gasitDeschisa: true }] : [];
  });
}

// The root: holds the three lists of the map and the order screen, and shows one screen.
export function Aplicatie() {
  const [mese, setMese] = useState<Masa[]>([]);
  const [categorii, setCategorii] = useState<Categorie[]>([]);
  const [produse, setProduse] = useState<Produs[]>([]);
  const [masaAleasa, setMasaAleasa] = useState<Masa | null>(null);
  const [ecran, setEcran] = useState<CheieEcran>('mese');
  const [eroare, setEroare] = useState<string | null>(null);
  const [mesaje, setMesaje] = useState<readonly MesajHarta[]>([]);
  // The messages the map drew last: those are the ones the staff have seen.
  const aratate = useRef<ReadonlySet<MesajHarta>>(new Set());
  // Orders loads and messages, so that a load decides only on messages that came before it.
  const ceas = useRef(0);
  // Counts the screens opened from the map: a back-office screen's messages are known by its opening.
  const deschideri = useRef(0);
  const peHarta = useRef(true);

  // Loads never wait for one another: whichever answers last decides what is shown.
  // A failure shows the error screen only when `cuEroare`: a read started for another screen
  // leaves it be, and the next return to the map reads again.
  async function incarcaDate(cuEroare = true) {
    const pornit = ++ceas.current;
    try {
      const [m, c, p] = await Promise.all([listaMeseActive(), listaCategoriiActive(), listaProduseActive()]);
      setMese(m);
      setMesaje((l) => dupaCitire(l, m, pornit));
      setCategorii(c);
      setProduse(p);
      setEroare(null);
    } catch (e) {
      if (cuEroare) setEroare(textEroare(e));
    }
  }

  function spune(text: string, comandaId?: number, sursa?: number) {
    const nou: MesajHarta = { text, comandaId, sursa, dupa: ++ceas.current, gasitDeschisa: false };
    setMesaje((l) => {
      const i = sursa === undefined ? -1 : l.findIndex((m) => m.sursa === sursa);
      return i < 0 ? [...l, nou] : l.map((m, j) => (j === i ? nou : m));
    });
  }

  // Before the first paint, not a frame after it: the reads then run while the header is
  // drawn, and the map is painted one frame sooner.
  useLayoutEffect(() => {
    void incarcaDate();
  }, []);

  // The map shows at once with the lists it has; the reload redraws it when it answers. Those
  // lists may be older than a message about an order: such a message waits for the reload.
  function revinoLaMese(mesaj?: string) {
    setEcran('mese');
    setMasaAleasa(null);
    const acum = ++ceas.current;
    setMesaje((l) => l.map((m) => (m.comandaId === undefined ? m : { ...m, dupa: acum, gasitDeschisa: false })));
    if (mesaj !== undefined) spune(mesaj);
    peHarta.current = true;
    void incarcaDate();
  }

  // The end of work a screen left running (a charge, a save): the lists are read again, for the
  // map or for an order screen opened meanwhile, which takes its products from them; a failure is
  // told where the staff look, now or when the map is shown next.
  function dupaPlecare(mesaj?: string, comandaId?: number, sursa?: number) {
    if (mesaj !== undefined) spune(mesaj, comandaId, sursa);
    void incarcaDate(peHarta.current);
  }

  function deschide(fa: () => void) {
    const vazute = aratate.current;
    setMesaje((l) => l.filter((m) => !vazute.has(m)));
    deschideri.current++;
    peHarta.current = false;
    fa();
  }

  if (eroare !== null) return <EroareEcran text={eroare} onReincearca={() => void incarcaDate()} />;
  const inapoi = () => revinoLaMese();
  const sursa = deschideri.current;
  const dinSpate = (mesaj?: string) => dupaPlecare(mesaj, undefined, sursa);
  if (ecran === 'admin') return <AdministrareEcran onInapoi={inapoi} dupaPlecare={dinSpate} />;
  if (ecran === 'gestiune') return <GestiuneEcran onInapoi={inapoi} dupaPlecare={dinSpate} />;
  if (ecran === 'rapoarte') return <RapoarteEcran onInapoi={inapoi} />;
  if (masaAleasa !== null)
    return (
      <PosEcran
        key={masaAleasa.id}
        masa={masaAleasa}
        mese={mese}
        categorii={categorii}
        produse={produse}
        onInapoi={revinoLaMese}
        dupaPlecare={dupaPlecare}
      />
    );
  const deAratat = mesaje.filter(deArata);
  aratate.current = new Set(deAratat);
  return (
    <MeseEcran
      mese={mese}
      mesaje={deAratat.map((m) => m.text)}
      onSelect={(m) => deschide(() => setMasaAleasa(m))}
      onAdmin={() => deschide(() => setEcran('admin'))}
      onGestiune={() => deschide(() => setEcran('gestiune'))}
      onRapoarte={() => deschide(() => setEcran('rapoarte'))}
    />
  );
}
