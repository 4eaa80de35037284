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
  inregistreazaBonEmis,
  liniiComanda,
  marcheazaTrimise,
  modBonEmis,
  mutaComanda,
  scadeLinie,
} from '../data';
import type { Categorie, LinieComanda, Masa, ModPlata, Produs } from '../data';
import { bonBucatarie, notaDePlata, scrieBonFiscal, trimiteLaImprimanta } from '../tickets';
import { BaraInapoi } from './BaraInapoi';
import { CoadaLinii, type SchimbareLinie } from './pos/coadaLinii';
import { atingeriDesenate, dupaAtingere } from './pos/dupaCadru';
import { aceeasiLinie, cuSchimbarile } from './pos/liniiDesenate';
import {
  bonEmis,
  incepeIncasarea,
  incepeTiparirea,
  liniiBlocate,
  opresteIncasarea,
  paraseste,
  terminaTiparirea,
  useGarzi,
} from './pos/garzi';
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

const totalLinii = (linii: readonly LinieComanda[]) => linii.reduce((s, l) => s + l.pret_unitar_bani * l.cantitate, 0);

export function PosEcran({ masa, mese, categorii, produse, onInapoi }: Props) {
  const [categorieAleasa, setCategorieAleasa] = useState<number | null>(() => categorii[0]?.id ?? null);
  const [comandaId, setComandaId] = useState<number | null>(null);
  // The lines as last read, and the changes tapped since that the read does not show yet:
  // the bill draws both, so a tap shows its unit at once.
  const [linii, setLinii] = useState<LinieComanda[]>([]);
  const [peDrum, setPeDrum] = useState<readonly SchimbareLinie[]>([]);
  const [plataAfisata, setPlataAfisata] = useState(false);
  const [mesaj, setMesaj] = useState<string | null>(null);
  const [mutareAfisata, setMutareAfisata] = useState(false);
  const { garzi, acum, aplica } = useGarzi();
  // Set once the order and whether its receipt is written are known; from then on every change
  // and every read of its lines goes through it.
  const coada = useRef<CoadaLinii | null>(null);

  // A screen already closed must not move the root away from whatever it shows now.
  function inchideEcranul() {
    if (aplica(paraseste)) onInapoi();
  }

  useEffect(() => {
    void (async () => {
      const id = await comandaDeschisa(masa.id);
      if (!acum().deschis) return;
      // An order whose receipt is already written keeps its bill as it is, after a restart too.
      const mod = await modBonEmis(id);
      if (!acum().deschis) return;
      if (mod !== null) aplica(bonEmis(mod));
      const c: CoadaLinii = new CoadaLinii({
        stocheaza: async (s) => {
          // The tap's unit is on the screen first; its calls come after that frame.
          await atingeriDesenate();
          if (s.fel === 'adauga') return adaugaProdus(id, s.produs);
          if (s.linie.id > 0) return scadeLinie(s.linie);
          // "−" on a line drawn before it was stored: by now it is, under its own id.
          const stocata = aceeasiLinie(await liniiComanda(id), s.linie);
          if (stocata) await scadeLinie(stocata);
        },
        citeste: () => liniiComanda(id),
        laLinii: (randuri) => acum().deschis && setLinii(randuri),
        laAsteptare: () => acum().deschis && setPeDrum(c.inAsteptare),
      });
      coada.current = c;
      setComandaId(id);
      await c.asteaptaTot();
    })().catch(() => {});
    return () => {
      aplica(paraseste);
    };
  }, []);

  function modificaLinii(schimbare: SchimbareLinie) {
    if (coada.current === null || liniiBlocate(acum())) return;
    dupaAtingere();
    void coada.current.pune(schimbare);
  }

  const adaugaInNota = (produs: Produs) => modificaLinii({ fel: 'adauga', produs });
  const scadeDinNota = (linie: LinieComanda) => modificaLinii({ fel: 'scade', linie });

  async function tipareste(lucru: (id: number, c: CoadaLinii) => Promise<void>) {
    const c = coada.current;
    if (comandaId === null || c === null || !aplica(incepeTiparirea)) return;
    setMesaj(null);
    try {
      await lucru(comandaId, c);
    } catch (e) {
      setMesaj(textEroare(e));
    } finally {
      aplica(terminaTiparirea);
    }
  }

  // Nothing is printed from a drawn line: the tickets take the lines read back once the changes
  // tapped before them are stored, and a change that failed is on neither.
  function trimiteLaBucatarie() {
    if (neTrimise === 0) return;
    void tipareste(async (_id, c) => {
      // Only the units printed count as sent: anything added while the ticket prints waits
      // for the next one.
      const deTrimis = (await c.asteaptaTot()).filter((l) => l.cantitate > l.cantitate_trimisa);
      if (deTrimis.length === 0) return;
      const adresa = (await citesteSetari())[CHEIE_IMPRIMANTA_BUCATARIE];
      if (!adresa) {
        setMesaj(FARA_IMPRIMANTA);
        return;
      }
      const articole = deTrimis.map((l) => ({ id: l.id, nume: l.nume_produs, cantitate: l.cantitate - l.cantitate_trimisa }));
      await trimiteLaImprimanta(adresa, bonBucatarie(masa.nume, masa.zona, articole));
      await marcheazaTrimise(articole.map(({ id, cantitate }) => ({ id, cantitate })));
      await c.asteaptaTot();
    });
  }

  function tiparesteNota() {
    if (aratate.length === 0) return;
    void tipareste(async (_id, c) => {
      const deTiparit = await c.asteaptaTot();
      if (deTiparit.length === 0) return;
      const articole = deTiparit.map((l) => ({ nume: l.nume_produs, cantitate: l.cantitate, pret_unitar_bani: l.pret_unitar_bani }));
      const setari = await citesteSetari();
      const adresa = setari[CHEIE_IMPRIMANTA_NOTE] || setari[CHEIE_IMPRIMANTA_BUCATARIE];
      if (!adresa) {
        setMesaj(FARA_IMPRIMANTA);
        return;
      }
      await trimiteLaImprimanta(adresa, notaDePlata(masa.nume, articole, totalLinii(deTiparit)));
    });
  }

  // A charge runs once: from the tap to its end the payment, product and minus buttons take
  // no tap, and the receipt holds the lines the close will total. Once the receipt file is in
  // the fiscal folder the bill is final; a close that failed is retried without a second
  // receipt, with the receipt's payment mode.
  async function incaseaza(mod: ModPlata) {
    const c = coada.current;
    if (comandaId === null || c === null || aratate.length === 0 || !aplica(incepeIncasarea)) return;
    const id = comandaId;
    try {
      if (acum().bonEmis === null) {
        try {
          const liniiIncasate = await c.asteaptaTot();
          if (liniiIncasate.length === 0) return;
          const [setari, scris] = await Promise.all([citesteSetari(), modBonEmis(id)]);
          const folder = setari[CHEIE_FOLDER_BON_FISCAL];
          if (scris !== null) {
            // Another opening of this order wrote it.
            aplica(bonEmis(scris));
          } else if (folder) {
            await scrieBonFiscal(folder, id, masa.nume, liniiIncasate, mod);
            aplica(bonEmis(mod));
          }
        } catch (e) {
          setMesaj('Bon fiscal: ' + textEroare(e));
          setPlataAfisata(false);
          return;
        }
      }
      const modBon = acum().bonEmis;
      try {
        if (modBon !== null) await inregistreazaBonEmis(id, modBon);
        await inchideComanda(id, modBon ?? mod);
      } catch (e) {
        // The receipt is already in the folder: say why the order is still open.
        if (modBon !== null) setMesaj(textEroare(e));
        return;
      }
      inchideEcranul();
    } finally {
      // Refused once the screen is gone: a completed charge keeps its guard.
      aplica(opresteIncasarea);
    }
  }

  // The lines go with the order: the changes on their way are stored first.
  async function mutaMasa(tinta: Masa) {
    const c = coada.current;
    if (comandaId === null || c === null) return;
    try {
      if ((await c.asteaptaTot()).length === 0) return;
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
    const c = coada.current;
    try {
      let goala = aratate.length === 0;
      // A tap still on its way would otherwise put its line into a cancelled order.
      if (c !== null && c.inAsteptare.length > 0) goala = (await c.asteaptaTot()).length === 0;
      if (comandaId !== null && goala) await anuleazaComandaGoala(comandaId);
    } catch {
      return;
    }
    inchideEcranul();
  }

  const aratate = cuSchimbarile(linii, peDrum, comandaId ?? 0);
  const total = totalLinii(aratate);
  const neTrimise = aratate.reduce((s, l) => s + l.cantitate - l.cantitate_trimisa, 0);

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
          blocat={liniiBlocate(garzi)}
        />
        <PanouNota
          linii={aratate}
          peDrum={peDrum.length > 0}
          total={total}
          neTrimise={neTrimise}
          mesaj={mesaj}
          ocupat={garzi.tiparire}
          seIncaseaza={garzi.incasare}
          liniiBlocate={liniiBlocate(garzi)}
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
