import { useEffect, useRef, useState } from 'preact/hooks';
import {
  CHEIE_FOLDER_BON_FISCAL,
  CHEIE_IMPRIMANTA_BUCATARIE,
  CHEIE_IMPRIMANTA_NOTE,
  adaugaProdus,
  anuleazaComandaGoala,
  citesteSetari,
  comandaDeschisa,
  inchideComanda,
  liniiComanda,
  marcheazaTrimise,
  mutaComanda,
  scadeLinie,
} from '../data';
import type { Categorie, LinieComanda, Masa, ModPlata, Produs } from '../data';
import { bonBucatarie, notaDePlata, scrieBonFiscal, trimiteLaImprimanta } from '../tickets';
import { BaraInapoi } from './BaraInapoi';
import { PanouNota } from './pos/PanouNota';
import { PanouProduse } from './pos/PanouProduse';
import { textEroare } from './textEroare';

interface Props {
  masa: Masa;
  mese: Masa[];
  categorii: Categorie[];
  produse: Produs[];
  onInapoi: () => void;
}

const FARA_IMPRIMANTA = 'Imprimanta nu e configurată. Mergi la Administrare → Setări.';

export function PosEcran({ masa, mese, categorii, produse, onInapoi }: Props) {
  const [categorieAleasa, setCategorieAleasa] = useState<number | null>(() => categorii[0]?.id ?? null);
  const [comandaId, setComandaId] = useState<number | null>(null);
  const [linii, setLinii] = useState<LinieComanda[]>([]);
  const [plataAfisata, setPlataAfisata] = useState(false);
  const [mesaj, setMesaj] = useState<string | null>(null);
  const [ocupat, setOcupat] = useState(false);
  const [mutareAfisata, setMutareAfisata] = useState(false);
  const [seIncaseaza, setSeIncaseaza] = useState(false);
  // Once the receipt file is in the fiscal folder its bill is final. If the close then fails,
  // the lines stay as they are and a retry only closes, with the receipt's payment mode: the
  // register never gets a second receipt for one order.
  const bonEmis = useRef<ModPlata | null>(null);
  const [notaEmisa, setNotaEmisa] = useState(false);

  // Guards read at the tap itself: two taps can land before the screen is drawn again.
  const ocupatAcum = useRef(false);
  const incasareAcum = useRef(false);
  const deschis = useRef(true);
  // Line reads may answer out of order; only an answer newer than the one shown is taken.
  const cerereLinii = useRef(0);
  const liniiAratate = useRef(0);
  // Line changes still on their way to the database.
  const modificari = useRef(new Set<Promise<unknown>>());

  async function reincarcaLinii(id: number): Promise<LinieComanda[]> {
    const cerere = ++cerereLinii.current;
    const randuri = await liniiComanda(id);
    if (cerere > liniiAratate.current) {
      liniiAratate.current = cerere;
      setLinii(randuri);
    }
    return randuri;
  }

  // A screen already closed must not move the root away from whatever it shows now.
  function inchideEcranul() {
    if (!deschis.current) return;
    deschis.current = false;
    onInapoi();
  }

  useEffect(() => {
    comandaDeschisa(masa.id)
      .then((id) => {
        if (!deschis.current) return;
        setComandaId(id);
        return reincarcaLinii(id);
      })
      .catch(() => {});
    return () => {
      deschis.current = false;
    };
  }, []);

  function modificaLinii(schimbare: (id: number) => Promise<unknown>) {
    if (comandaId === null || incasareAcum.current || bonEmis.current !== null) return;
    const id = comandaId;
    const p = schimbare(id)
      .then(() => reincarcaLinii(id))
      .catch(() => {})
      .finally(() => modificari.current.delete(p));
    modificari.current.add(p);
  }

  const adaugaInNota = (produs: Produs) => modificaLinii((id) => adaugaProdus(id, produs));
  const scadeDinNota = (linie: LinieComanda) => modificaLinii(() => scadeLinie(linie));

  async function tipareste(lucru: (id: number) => Promise<void>) {
    if (comandaId === null || ocupatAcum.current) return;
    ocupatAcum.current = true;
    setOcupat(true);
    setMesaj(null);
    try {
      await lucru(comandaId);
    } catch (e) {
      setMesaj(textEroare(e));
    } finally {
      ocupatAcum.current = false;
      setOcupat(false);
    }
  }

  function trimiteLaBucatarie() {
    // Only the units printed count as sent: anything added while the ticket prints waits
    // for the next one.
    const deTrimis = linii.filter((l) => l.cantitate > l.cantitate_trimisa);
    if (deTrimis.length === 0) return;
    void tipareste(async (id) => {
      const adresa = (await citesteSetari())[CHEIE_IMPRIMANTA_BUCATARIE];
      if (!adresa) {
        setMesaj(FARA_IMPRIMANTA);
        return;
      }
      const articole = deTrimis.map((l) => ({ id: l.id, nume: l.nume_produs, cantitate: l.cantitate - l.cantitate_trimisa }));
      await trimiteLaImprimanta(adresa, bonBucatarie(masa.nume, masa.zona, articole));
      await marcheazaTrimise(articole.map(({ id, cantitate }) => ({ id, cantitate })));
      await reincarcaLinii(id);
    });
  }

  function tiparesteNota() {
    if (linii.length === 0) return;
    const articole = linii.map((l) => ({ nume: l.nume_produs, cantitate: l.cantitate, pret_unitar_bani: l.pret_unitar_bani }));
    const totalAratat = total;
    void tipareste(async () => {
      const setari = await citesteSetari();
      const adresa = setari[CHEIE_IMPRIMANTA_NOTE] || setari[CHEIE_IMPRIMANTA_BUCATARIE];
      if (!adresa) {
        setMesaj(FARA_IMPRIMANTA);
        return;
      }
      await trimiteLaImprimanta(adresa, notaDePlata(masa.nume, articole, totalAratat));
    });
  }

  // A charge runs once: from the tap to its end the payment, product and minus buttons take
  // no tap, and the receipt is built from the lines the close will total.
  async function incaseaza(mod: ModPlata) {
    if (comandaId === null || linii.length === 0 || incasareAcum.current || !deschis.current) return;
    incasareAcum.current = true;
    setSeIncaseaza(true);
    const id = comandaId;
    try {
      if (bonEmis.current === null) {
        try {
          await Promise.allSettled([...modificari.current]);
          const liniiIncasate = await reincarcaLinii(id);
          if (liniiIncasate.length === 0) return;
          const folder = (await citesteSetari())[CHEIE_FOLDER_BON_FISCAL];
          if (folder) {
            await scrieBonFiscal(folder, id, masa.nume, liniiIncasate, mod);
            bonEmis.current = mod;
            setNotaEmisa(true);
          }
        } catch (e) {
          setMesaj('Bon fiscal: ' + textEroare(e));
          setPlataAfisata(false);
          return;
        }
      }
      try {
        await inchideComanda(id, bonEmis.current ?? mod);
      } catch (e) {
        // The receipt is already in the folder: say why the order is still open.
        if (bonEmis.current !== null) setMesaj(textEroare(e));
        return;
      }
      inchideEcranul();
    } finally {
      // A completed charge keeps its guard up until the screen is gone.
      if (deschis.current) {
        incasareAcum.current = false;
        setSeIncaseaza(false);
      }
    }
  }

  async function mutaMasa(tinta: Masa) {
    if (comandaId === null) return;
    try {
      if (!(await mutaComanda(comandaId, tinta.id))) {
        setMesaj(tinta.nume + ' e ocupată.');
        setMutareAfisata(false);
        return;
      }
    } catch {
      return;
    }
    inchideEcranul();
  }

  async function inapoiLaMese() {
    try {
      let goala = linii.length === 0;
      if (comandaId !== null && modificari.current.size > 0) {
        // A tap still on its way would otherwise put its line into a cancelled order.
        await Promise.allSettled([...modificari.current]);
        goala = (await reincarcaLinii(comandaId)).length === 0;
      }
      if (comandaId !== null && goala) await anuleazaComandaGoala(comandaId);
    } catch {
      return;
    }
    inchideEcranul();
  }

  const total = linii.reduce((s, l) => s + l.pret_unitar_bani * l.cantitate, 0);
  const neTrimise = linii.reduce((s, l) => s + l.cantitate - l.cantitate_trimisa, 0);

  return (
    <div class="pos-ecran">
      <BaraInapoi titlu={masa.nume} onInapoi={() => void inapoiLaMese()}>
        <span class="subtitlu">{masa.zona}</span>
      </BaraInapoi>
      <div class="pos-continut">
        <PanouProduse
          categorii={categorii}
          produse={produse}
          aleasa={categorieAleasa}
          onAlege={setCategorieAleasa}
          onProdus={adaugaInNota}
          blocat={seIncaseaza || notaEmisa}
        />
        <PanouNota
          linii={linii}
          total={total}
          neTrimise={neTrimise}
          mesaj={mesaj}
          ocupat={ocupat}
          seIncaseaza={seIncaseaza}
          liniiBlocate={seIncaseaza || notaEmisa}
          mutareAfisata={mutareAfisata}
          plataAfisata={plataAfisata}
          meseLibere={mese.filter((m) => m.id !== masa.id && m.comanda_deschisa_id === null)}
          onScade={scadeDinNota}
          onTiparesteNota={tiparesteNota}
          onArataMutare={() => setMutareAfisata(true)}
          onAscundeMutare={() => setMutareAfisata(false)}
          onMuta={(m) => void mutaMasa(m)}
          onBucatarie={trimiteLaBucatarie}
          onArataPlata={() => setPlataAfisata(true)}
          onAscundePlata={() => setPlataAfisata(false)}
          onIncaseaza={(mod) => void incaseaza(mod)}
        />
      </div>
    </div>
  );
}
