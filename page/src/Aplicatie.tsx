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

// A message for the map; `comandaId` when it says that order stayed open: it goes once the map's
// lists no longer show that order open (charged since, here or in another window).
interface MesajHarta {
  text: string;
  comandaId?: number;
}

const incaValabil = (mesaj: MesajHarta | null, mese: readonly Masa[]): MesajHarta | null =>
  mesaj === null || mesaj.comandaId === undefined || mese.some((m) => m.comanda_deschisa_id === mesaj.comandaId) ? mesaj : null;

// The root: holds the three lists of the map and the order screen, and shows one screen.
export function Aplicatie() {
  const [mese, setMese] = useState<Masa[]>([]);
  const [categorii, setCategorii] = useState<Categorie[]>([]);
  const [produse, setProduse] = useState<Produs[]>([]);
  const [masaAleasa, setMasaAleasa] = useState<Masa | null>(null);
  const [ecran, setEcran] = useState<CheieEcran>('mese');
  const [eroare, setEroare] = useState<string | null>(null);
  // What the order screen had to say as it closed; shown on the map until another screen opens.
  const [mesajMese, setMesajMese] = useState<MesajHarta | null>(null);
  // What work that outlived its screen had to say while another screen was shown: the map shows
  // it when it is shown next.
  const deSpus = useRef<MesajHarta | null>(null);
  const peHarta = useRef(true);

  // Loads never wait for one another: whichever answers last decides what is shown.
  // A failure shows the error screen only when `cuEroare`: a read started for another screen
  // leaves it be, and the next return to the map reads again. `deAratat`: a message about an
  // order, shown only once the lists show that order still open.
  async function incarcaDate(cuEroare = true, deAratat: MesajHarta | null = null) {
    try {
      const [m, c, p] = await Promise.all([listaMeseActive(), listaCategoriiActive(), listaProduseActive()]);
      setMese(m);
      setMesajMese((mesaj) => incaValabil(deAratat ?? mesaj, m));
      setCategorii(c);
      setProduse(p);
      setEroare(null);
    } catch (e) {
      if (cuEroare) setEroare(textEroare(e));
    }
  }

  // Before the first paint, not a frame after it: the reads then run while the header is
  // drawn, and the map is painted one frame sooner.
  useLayoutEffect(() => {
    void incarcaDate();
  }, []);

  // The map shows at once with the lists it has; the reload redraws it when it answers.
  function revinoLaMese(mesaj?: string) {
    setEcran('mese');
    setMasaAleasa(null);
    const deSpusAcum = mesaj !== undefined ? { text: mesaj } : deSpus.current;
    deSpus.current = null;
    peHarta.current = true;
    // The lists it has may be older than the message: one about an order waits for the reload.
    const despreComanda = deSpusAcum?.comandaId !== undefined;
    setMesajMese(despreComanda ? null : deSpusAcum);
    void incarcaDate(true, despreComanda ? deSpusAcum : null);
  }

  // The end of work a screen left running (a charge, a save): the lists are read again, for the
  // map or for an order screen opened meanwhile, which takes its products from them; a failure is
  // told where the staff look, now or when the map is shown next.
  function dupaPlecare(mesaj?: string, comandaId?: number) {
    const deSpusAcum = mesaj === undefined ? null : { text: mesaj, comandaId };
    if (!peHarta.current) {
      if (deSpusAcum !== null) deSpus.current = deSpusAcum;
      return void incarcaDate(false);
    }
    if (comandaId === undefined && deSpusAcum !== null) setMesajMese(deSpusAcum);
    void incarcaDate(true, comandaId === undefined ? null : deSpusAcum);
  }

  function deschide(fa: () => void) {
    setMesajMese(null);
    peHarta.current = false;
    fa();
  }

  if (eroare !== null) return <EroareEcran text={eroare} onReincearca={() => void incarcaDate()} />;
  const inapoi = () => revinoLaMese();
  if (ecran === 'admin') return <AdministrareEcran onInapoi={inapoi} dupaPlecare={dupaPlecare} />;
  if (ecran === 'gestiune') return <GestiuneEcran onInapoi={inapoi} dupaPlecare={dupaPlecare} />;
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
  return (
    <MeseEcran
      mese={mese}
      mesaj={mesajMese?.text ?? null}
      onSelect={(m) => deschide(() => setMasaAleasa(m))}
      onAdmin={() => deschide(() => setEcran('admin'))}
      onGestiune={() => deschide(() => setEcran('gestiune'))}
      onRapoarte={() => deschide(() => setEcran('rapoarte'))}
    />
  );
}
