import { useEffect, useRef, useState } from 'preact/hooks';
import {
  CHEIE_IMPRIMANTA_BUCATARIE,
  CHEIE_IMPRIMANTA_NOTE,
  adaugaProdus,
  anuleazaComandaGoala,
  citesteSetari,
  comandaDeschisa,
  liniiComanda,
  marcheazaTrimise,
  mutaComanda,
  scadeLinie,
  stareComanda,
  stareMasa,
} from '../../data';
import type { Categorie, LinieComanda, Masa, ModPlata, Produs, StareComanda } from '../../data';
import { INTREBARE_BON, bonBucatarie, notaDePlata, trimiteLaImprimanta } from '../../tickets';
import { BaraInapoi } from '../comune/BaraInapoi';
import { CoadaLinii, type SchimbareLinie } from './coadaLinii';
import { atingeriDesenate, dupaAtingere } from './dupaCadru';
import { aceeasiLinie, cuSchimbarile } from './liniiDesenate';
import {
  bonEmis,
  incepeIncasarea,
  incepeTiparirea,
  liniiBlocate,
  opresteIncasarea,
  paraseste,
  terminaTiparirea,
  useGarzi,
} from './garzi';
import { incaseazaComanda, type RezultatIncasare } from './incasare';
import { IntrebareBon } from './IntrebareBon';
import { PanouNota, type LinieAtinsa } from './PanouNota';
import { PanouProduse } from './PanouProduse';
import { textEroare } from '../comune/textEroare';
import { numarFinit } from '../../format';

interface Props {
  masa: Masa;
  mese: Masa[];
  categorii: Categorie[];
  produse: Produs[];
  // Back to the map, with a message for it when the order is no longer this screen's to take.
  onInapoi: (mesaj?: string) => void;
  // The end of work that outlived the screen: the map reads again and shows `mesaj`, if any;
  // `comandaId` when it says that order stayed open, so that it goes once the order closes.
  dupaPlecare: (mesaj?: string, comandaId?: number) => void;
}

// The table an order stands on, as its header, tickets and messages name it.
type Loc = Pick<Masa, 'id' | 'nume' | 'zona'>;

const FARA_IMPRIMANTA = 'Imprimanta nu e configurată. Mergi la Administrare → Setări.';
const NOTA_SCHIMBATA = 'Nota s-a schimbat între timp. Verific-o și încasează din nou.';
const pretNecitit = (p: Produs) => `Prețul produsului ${p.nume} nu poate fi citit. Corectează-l în Administrare → Produse.`;
const NETRIMISE = ' Produsele netrimise nu au ajuns la bucătărie.';
const inregistrataDeAltul = (mod: ModPlata) => `Alt ecran a început încasarea comenzii (${mod}).`;

function nuMaiEDeschisa(masa: Loc, status: StareComanda['status'] | null, mod: ModPlata | null = null): string {
  if (status === 'inchisa') return `Comanda de la ${masa.nume} a fost deja încasată${mod === null ? '' : ` (${mod})`}.`;
  if (status === 'anulata') return `Comanda de la ${masa.nume} a fost anulată.`;
  return `Comanda de la ${masa.nume} nu mai e deschisă.`;
}

// Why a charge left its order open, as the bill panel says it.
function deCeNeincasata(r: Exclude<RezultatIncasare, { fel: 'inchisa' | 'nedeschisa' }>): string {
  switch (r.fel) {
    case 'inregistrata':
      return inregistrataDeAltul(r.inregistrat);
    case 'schimbata':
      return NOTA_SCHIMBATA;
    case 'eroareBaza':
      return r.text;
    case 'eroareBon':
      return 'Bon fiscal: ' + r.text;
    case 'nestiut':
      return `${INTREBARE_BON} Încasează din nou și spune dacă bonul a ieșit.`;
    case 'eroareInchidere':
      return r.bon
        ? `Bonul fiscal a fost trimis, dar comanda nu s-a închis: ${r.text}. Încasează din nou doar ca să închizi comanda: bonul nu se mai trimite.`
        : `Comanda nu s-a închis: ${r.text}. Încearcă din nou.`;
  }
}

const neincasata = (masa: Loc, motiv: string) => `Comanda de la ${masa.nume} nu s-a încasat. ${motiv}`;

// What the map is told of a charge that ended after its screen was left: nothing when it closed
// the order (the map shows the table free), else what became of the order.
function dupaIncasarePlecata(masa: Loc, r: RezultatIncasare): string | undefined {
  if (r.fel === 'inchisa') return undefined;
  if (r.fel === 'nedeschisa') return nuMaiEDeschisa(masa, r.status, r.mod);
  return neincasata(masa, deCeNeincasata(r));
}

// A line change the order refused: it is no longer open, or a charge is recorded on it.
const REFUZATA = new Error('refuzată');

const totalLinii = (linii: readonly LinieComanda[]) => linii.reduce((s, l) => s + l.pret_unitar_bani * l.cantitate, 0);

export function PosEcran({ masa, mese, categorii, produse, onInapoi, dupaPlecare }: Props) {
  const [categorieAleasa, setCategorieAleasa] = useState<number | null>(() => categorii[0]?.id ?? null);
  const [comandaId, setComandaId] = useState<number | null>(null);
  // The lines as last read, and the changes tapped since that the read does not show yet:
  // the bill draws both, so a tap shows its unit at once.
  const [linii, setLinii] = useState<LinieComanda[]>([]);
  const [peDrum, setPeDrum] = useState<readonly SchimbareLinie[]>([]);
  const [plataAfisata, setPlataAfisata] = useState(false);
  const [mesaj, setMesaj] = useState<string | null>(null);
  const [mutareAfisata, setMutareAfisata] = useState(false);
  // The host asked whether the recorded receipt came out of the register.
  const [intrebare, setIntrebare] = useState(false);
  // The line the last tap added to or took from, to keep it in view.
  const [atinsa, setAtinsa] = useState<LinieAtinsa | null>(null);
  const { garzi, acum, aplica } = useGarzi();
  // The table the order is on as last read: another screen may have moved it.
  const [loc, setLoc] = useState<Loc>(() => ({ id: masa.id, nume: masa.nume, zona: masa.zona }));
  const locAcum = useRef(loc);
  const [mutataDeAltul, setMutataDeAltul] = useState(false);
  // Set once the order and whether a charge is recorded on it are known; from then on every change
  // and every read of its lines goes through it.
  const coada = useRef<CoadaLinii | null>(null);

  // A screen already closed must not move the root away from whatever it shows now.
  function inchideEcranul(pentruHarta?: string) {
    if (aplica(paraseste)) onInapoi(pentruHarta);
  }

  // Every read of the order tells the table it stands on: moved by another screen, the header,
  // the messages and the map name the new one, and the screen says that it was moved.
  function peMasa(stare: Pick<StareComanda, 'masa_id' | 'nume_masa' | 'zona_masa'>) {
    if (!acum().deschis || stare.masa_id === locAcum.current.id) return;
    locAcum.current = { id: stare.masa_id, nume: stare.nume_masa, zona: stare.zona_masa };
    setLoc(locAcum.current);
    setMutataDeAltul(true);
  }

  // The order as stored now, followed by the screen: its table, and the charge recorded on it,
  // found at the opening or by a refused change or charge. A recorded receipt may have reached
  // the connector, so the bill stays as it is (the bill panel says so for as long as it is final);
  // a record taken back makes it an ordinary bill again.
  async function citesteComanda(id: number): Promise<StareComanda | undefined> {
    const stare = await stareComanda(id);
    if (stare !== undefined) peMasa(stare);
    if (stare?.status === 'deschisa' && acum().deschis) aplica(bonEmis(stare.mod_plata));
    return stare;
  }

  // A change refused by the order: the screen follows the order as it is stored now. `adaos`
  // says what the refused action did not do.
  async function urmeazaComanda(id: number, adaos = '') {
    let stare: StareComanda | undefined;
    try {
      stare = await citesteComanda(id);
    } catch (e) {
      if (acum().deschis) setMesaj(textEroare(e));
      return;
    }
    if (!acum().deschis) return;
    if (stare?.status !== 'deschisa') {
      inchideEcranul(nuMaiEDeschisa(locAcum.current, stare?.status ?? null, stare?.mod_incasat ?? null) + adaos);
    }
  }

  // A refused change is followed by `urmeazaComanda`: an action that meets it says nothing of
  // its own.
  const esteRefuz = (e: unknown) => e === REFUZATA;

  useEffect(() => {
    void (async () => {
      const id = await comandaDeschisa(masa.id);
      if (!acum().deschis) return;
      // An order with a charge recorded keeps its bill as it is, after a restart too.
      await citesteComanda(id);
      if (!acum().deschis) return;
      const c: CoadaLinii = new CoadaLinii({
        stocheaza: async (s) => {
          // The tap's unit is on the screen first; its calls come after that frame.
          await atingeriDesenate();
          let primita = true;
          if (s.fel === 'adauga') primita = await adaugaProdus(id, s.produs);
          else if (s.linie.id > 0) primita = await scadeLinie(s.linie);
          else {
            // "−" on a line drawn before it was stored: by now it is, under its own id.
            const stocata = aceeasiLinie(await liniiComanda(id), s.linie);
            if (stocata) primita = await scadeLinie(stocata);
          }
          if (!primita) throw REFUZATA;
        },
        // Shown where the staff look; the lines read after it show the bill as stored.
        laEsec: (e) => {
          if (!acum().deschis) return;
          if (esteRefuz(e)) void urmeazaComanda(id);
          else setMesaj(textEroare(e));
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
    const { produs_id, pret_unitar_bani } =
      schimbare.fel === 'adauga' ? { produs_id: schimbare.produs.id, pret_unitar_bani: schimbare.produs.pret_bani } : schimbare.linie;
    setAtinsa((a) => ({ produs_id, pret_unitar_bani, nr: (a?.nr ?? 0) + 1 }));
    dupaAtingere();
    void coada.current.pune(schimbare);
  }

  // A price that cannot be read is never put on a bill.
  const adaugaInNota = (produs: Produs) =>
    numarFinit(produs.pret_bani) ? modificaLinii({ fel: 'adauga', produs }) : setMesaj(pretNecitit(produs));
  const scadeDinNota = (linie: LinieComanda) => modificaLinii({ fel: 'scade', linie });

  async function tipareste(lucru: (c: CoadaLinii, id: number) => Promise<void>) {
    const c = coada.current;
    if (comandaId === null || c === null || !aplica(incepeTiparirea)) return;
    setMesaj(null);
    try {
      await lucru(c, comandaId);
    } catch (e) {
      if (!esteRefuz(e)) setMesaj(textEroare(e));
    } finally {
      aplica(terminaTiparirea);
    }
  }

  // The order as stored now, with the table and zone it is on, for a ticket or a refused move. An
  // order no longer open stops the action: the screen follows it to the map, saying `adaos`.
  async function totDeschisa(id: number, adaos = ''): Promise<StareComanda> {
    const stocata = await citesteComanda(id);
    if (stocata?.status === 'deschisa') return stocata;
    await urmeazaComanda(id, adaos);
    throw REFUZATA;
  }

  // The address under the first of `chei` that holds one; without any, the screen says so.
  async function adresaImprimanta(...chei: string[]): Promise<string | undefined> {
    const setari = await citesteSetari();
    const adresa = chei.map((k) => setari[k]).find(Boolean);
    if (!adresa) setMesaj(FARA_IMPRIMANTA);
    return adresa;
  }

  // Nothing is printed from a drawn line: the tickets take the lines read back once the changes
  // tapped before them are stored, and a change that failed is on neither.
  function trimiteLaBucatarie() {
    if (neTrimise === 0) return;
    void tipareste(async (c, id) => {
      // Only the units printed count as sent: anything added while the ticket prints waits
      // for the next one.
      const deTrimis = (await c.asteaptaTot()).filter((l) => l.cantitate > l.cantitate_trimisa);
      if (deTrimis.length === 0) return;
      const unde = await totDeschisa(id, NETRIMISE);
      const adresa = await adresaImprimanta(CHEIE_IMPRIMANTA_BUCATARIE);
      if (!adresa) return;
      const articole = deTrimis.map((l) => ({ id: l.id, nume: l.nume_produs, cantitate: l.cantitate - l.cantitate_trimisa }));
      await trimiteLaImprimanta(adresa, bonBucatarie(unde.nume_masa, unde.zona_masa, articole));
      const marcate = await marcheazaTrimise(articole.map(({ id, cantitate }) => ({ id, cantitate })));
      // Closed or cancelled while the ticket printed: the screen follows the order.
      if (!marcate) void urmeazaComanda(id);
      await c.asteaptaTot();
    });
  }

  function tiparesteNota() {
    if (aratate.length === 0) return;
    void tipareste(async (c, id) => {
      const deTiparit = await c.asteaptaTot();
      if (deTiparit.length === 0) return;
      const unde = await totDeschisa(id);
      const articole = deTiparit.map((l) => ({ nume: l.nume_produs, cantitate: l.cantitate, pret_unitar_bani: l.pret_unitar_bani }));
      const adresa = await adresaImprimanta(CHEIE_IMPRIMANTA_NOTE, CHEIE_IMPRIMANTA_BUCATARIE);
      if (!adresa) return;
      await trimiteLaImprimanta(adresa, notaDePlata(unde.nume_masa, articole, totalLinii(deTiparit)));
    });
  }

  // A charge runs once: from the tap to its end the payment, product and minus buttons take
  // no tap. It waits for the changes tapped before it; one that failed stops it, so that the
  // staff see the bill as stored before they tap again. The record, the receipt file and the
  // close are `incaseazaComanda`'s; a final bill is charged in its recorded mode, on its lines.
  // `bonIesit`: the staff's answer to the question about the recorded receipt.
  async function incaseaza(mod: ModPlata, bonIesit?: boolean) {
    const c = coada.current;
    if (comandaId === null || c === null || aratate.length === 0 || !aplica(incepeIncasarea)) return;
    const id = comandaId;
    const laAtingere = aratate;
    setMesaj(null);
    setIntrebare(false);
    try {
      try {
        await c.asteaptaTot();
      } catch (e) {
        if (!acum().deschis) return dupaPlecare(neincasata(locAcum.current, esteRefuz(e) ? NOTA_SCHIMBATA : textEroare(e)), id);
        if (!esteRefuz(e)) setMesaj(textEroare(e));
        setPlataAfisata(false);
        return;
      }
      const final = acum().bonEmis;
      const r = await incaseazaComanda(id, final ?? mod, laAtingere, final !== null, peMasa, bonIesit);
      if (!acum().deschis) {
        const ramasa = r.fel !== 'inchisa' && r.fel !== 'nedeschisa';
        return dupaPlecare(dupaIncasarePlecata(locAcum.current, r), ramasa ? id : undefined);
      }
      if (r.fel === 'inchisa') return inchideEcranul();
      if (r.fel === 'nedeschisa') return inchideEcranul(nuMaiEDeschisa(locAcum.current, r.status, r.mod));
      // Still open: the bill is final while a charge is recorded on it, and the screen says why.
      if (r.inregistrat !== undefined) aplica(bonEmis(r.inregistrat));
      if (r.fel === 'nestiut') return setIntrebare(true);
      setMesaj(deCeNeincasata(r));
      if (r.fel === 'schimbata' || r.fel === 'eroareBaza' || r.fel === 'eroareBon') setPlataAfisata(false);
      // The bill is drawn again from the lines as stored.
      if (r.fel === 'inregistrata' || r.fel === 'schimbata') void c.asteaptaTot().catch(() => {});
    } finally {
      // Refused once the screen is gone: a completed charge keeps its guard.
      aplica(opresteIncasarea);
    }
  }

  // The lines go with the order: the changes on their way are stored first. A move refused says
  // why: the order is no longer open (the screen follows it to the map), a charge is recorded on
  // it (its receipt names this table), or the table was deactivated or taken meanwhile.
  async function mutaMasa(tinta: Masa) {
    const c = coada.current;
    if (comandaId === null || c === null || acum().bonEmis !== null) return;
    try {
      if ((await c.asteaptaTot()).length === 0) return;
      if (!(await mutaComanda(comandaId, tinta.id))) {
        const stare = await totDeschisa(comandaId);
        const masaTinta = stare.mod_plata === null ? await stareMasa(tinta.id) : undefined;
        if (stare.mod_plata !== null) setMesaj(inregistrataDeAltul(stare.mod_plata));
        else if (!masaTinta?.activ) setMesaj(tinta.nume + ' nu mai e activă.');
        else setMesaj(tinta.nume + ' e ocupată.');
        setMutareAfisata(false);
        return;
      }
    } catch (e) {
      if (!esteRefuz(e) && acum().deschis) setMesaj(textEroare(e));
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
      <BaraInapoi titlu={loc.nume} onInapoi={() => void inapoiLaMese()}>
        <span class="subtitlu">{loc.zona}</span>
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
          mutataLa={mutataDeAltul ? loc.nume : null}
          ocupat={garzi.tiparire}
          seIncaseaza={garzi.incasare}
          liniiBlocate={liniiBlocate(garzi)}
          mutareAfisata={mutareAfisata}
          plataAfisata={plataAfisata}
          modFinal={garzi.bonEmis}
          atinsa={atinsa}
          meseLibere={mese.filter((m) => m.id !== loc.id && m.comanda_deschisa_id === null)}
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
      {intrebare && <IntrebareBon ocupat={garzi.incasare} onRaspuns={(iesit) => void incaseaza(garzi.bonEmis ?? 'numerar', iesit)} />}
    </div>
  );
}
