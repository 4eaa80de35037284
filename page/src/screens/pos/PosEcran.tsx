import { useEffect, useRef, useState } from 'preact/hooks';
import {
  CHEIE_IMPRIMANTA_BUCATARIE,
  CHEIE_IMPRIMANTA_NOTE,
  adaugaProdus,
  anuleazaComandaGoala,
  citesteSetari,
  comandaDeschisa,
  liniiComanda,
  listaMeseActive,
  marcheazaTrimise,
  mutaComanda,
  scadeLinie,
  stareComanda,
  stareMasa,
} from '../../data';
import type { Categorie, LinieComanda, Masa, ModPlata, Produs, StareComanda } from '../../data';
import { INTREBARE_BON, bonBucatarie, notaDePlata, trimiteLaImprimanta } from '../../tickets';
import { BaraInapoi } from '../comune/BaraInapoi';
import { citesteLista, type Lista } from '../comune/citesteLista';
import { esec } from '../comune/mesaje';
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
import { textNestocate } from './nestocate';
import { textEroare } from '../comune/textEroare';
import { numarFinit } from '../../format';

interface Props {
  masa: Masa;
  // The map's tables as last read: where each order stood when this table was tapped.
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
const RETRASA = 'Alt ecran a retras încasarea începută: bonul fiscal nu s-a emis. Verifică nota și încasează din nou.';
const inactiva = (nume: string) => `${nume} nu mai e activă.`;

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
    case 'retrasa':
      return RETRASA;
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
// The opening stopped: the screen is gone, or the table takes no order.
const FARA_COMANDA = new Error('fără comandă');

// The rows of a list that pass `filtru`; a list still loading or that failed stays as it is.
const libere = (l: Lista<Masa>, filtru: (m: Masa) => boolean): Lista<Masa> => (Array.isArray(l) ? l.filter(filtru) : l);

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
  // "← Mese" waiting for the opening or the taps on their way before it leaves.
  const [pleaca, setPleaca] = useState(false);
  // The host asked whether the recorded receipt came out of the register.
  const [intrebare, setIntrebare] = useState(false);
  // The line the last tap added to or took from, to keep it in view.
  const [atinsa, setAtinsa] = useState<LinieAtinsa | null>(null);
  const { garzi, acum, aplica } = useGarzi();
  // The table the order is on as last read: another screen may have moved it.
  const [loc, setLoc] = useState<Loc>(() => ({ id: masa.id, nume: masa.nume, zona: masa.zona }));
  const locAcum = useRef(loc);
  const [mutataDeAltul, setMutataDeAltul] = useState(false);
  // The free tables a move can take, read as stored each time the move panel opens; and the ones a
  // move refused as inactive since.
  const [meseMutare, setMeseMutare] = useState<Lista<Masa>>(null);
  const citireMutare = useRef(0);
  const inactiveRefuzate = useRef(new Set<number>());
  // The line changes the failure message names, while it is the message shown.
  const nestocate = useRef<{ text: string; schimbari: SchimbareLinie[] } | null>(null);
  // The order: opened when the screen opens, and again by the next change after an opening that
  // failed. Null once an opening has failed, until then.
  const deschidere = useRef<Promise<number> | null>(null);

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

  // Opens the table's order. A table deactivated since the map was read takes none: the screen
  // goes back to the map, which reads again.
  async function deschide(): Promise<number> {
    if (!acum().deschis) throw FARA_COMANDA;
    const id = await comandaDeschisa(masa.id);
    if (id === null) {
      inchideEcranul(inactiva(masa.nume));
      throw FARA_COMANDA;
    }
    if (!acum().deschis) throw FARA_COMANDA;
    // An order with a charge recorded keeps its bill as it is, after a restart too.
    await citesteComanda(id);
    if (!acum().deschis) throw FARA_COMANDA;
    setComandaId(id);
    void spuneCeSaMutat(id);
    return id;
  }

  // The map showed this table's order elsewhere, or another order on it: another window moved
  // an order since, and the screen says where.
  async function spuneCeSaMutat(id: number) {
    if (mese.some((m) => m.id !== masa.id && m.comanda_deschisa_id === id)) return setMutataDeAltul(true);
    const vazuta = masa.comanda_deschisa_id;
    if (vazuta === null || vazuta === id) return;
    const stare = await stareComanda(vazuta).catch(() => undefined);
    if (acum().deschis && stare?.status === 'deschisa' && stare.masa_id !== masa.id) {
      setMesaj(`Comanda de la ${masa.nume} a fost mutată la ${stare.nume_masa}.`);
    }
  }

  function comanda(): Promise<number> {
    if (deschidere.current === null) {
      const p = deschide();
      deschidere.current = p;
      p.catch(() => {
        if (deschidere.current === p) deschidere.current = null;
      });
    }
    return deschidere.current;
  }

  // A change that did not reach the database names its product; the failures of a burst add up
  // in one message for as long as it is shown.
  function spuneNestocata(s: SchimbareLinie, e: unknown) {
    const motiv = textEroare(e);
    setMesaj((m) => {
      const inainte = nestocate.current !== null && nestocate.current.text === m ? nestocate.current.schimbari : [];
      const schimbari = [...inainte, s];
      nestocate.current = { text: textNestocate(schimbari, motiv), schimbari };
      return nestocate.current.text;
    });
  }

  // Every change and every read of the lines goes through it, from the first tap: a tap made
  // while the order is being opened waits for it, and lands in tap order.
  const coada = useRef<CoadaLinii | null>(null);
  coada.current ??= new CoadaLinii({
    stocheaza: async (s) => {
      const id = await comanda();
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
    laEsec: (e, s) => {
      if (!acum().deschis || e === FARA_COMANDA) return;
      if (esteRefuz(e)) void comanda().then((id) => urmeazaComanda(id));
      else spuneNestocata(s, e);
    },
    // Each read follows the table the order stands on. A charge recorded meanwhile is learnt by the
    // change or the charge it refuses, so that a tap never finishes a record nobody was shown.
    // Without an order there is nothing to read: the changes that waited for it said why.
    citeste: async () => {
      const id = await comanda().catch(() => Promise.reject(FARA_COMANDA));
      const randuri = await liniiComanda(id);
      const stare = await stareComanda(id);
      if (stare !== undefined) peMasa(stare);
      return randuri;
    },
    // A change that failed just before already says why; the bill then shows the last read.
    laEsecCitire: (e) => {
      if (!acum().deschis || e === FARA_COMANDA) return;
      setMesaj((m) => (m !== null && m === nestocate.current?.text ? m : esec('Nota nu s-a putut citi', textEroare(e))));
    },
    laLinii: (randuri) => acum().deschis && setLinii(randuri),
    laAsteptare: () => acum().deschis && setPeDrum(coada.current!.inAsteptare),
  });

  useEffect(() => {
    void comanda()
      .then(
        () => coada.current!.asteaptaTot(),
        (e: unknown) => {
          if (e !== FARA_COMANDA && acum().deschis) setMesaj(esec(`Comanda de la ${masa.nume} nu s-a deschis`, textEroare(e)));
        },
      )
      .catch(() => {});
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
      if (r.fel === 'schimbata' || r.fel === 'retrasa' || r.fel === 'eroareBaza' || r.fel === 'eroareBon') setPlataAfisata(false);
      // The bill is drawn again from the lines as stored.
      if (r.fel === 'inregistrata' || r.fel === 'schimbata' || r.fel === 'retrasa') void c.asteaptaTot().catch(() => {});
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
    // During this screen's charge the order stays where its receipt names it.
    if (comandaId === null || c === null || acum().bonEmis !== null || acum().incasare) return;
    try {
      if ((await c.asteaptaTot()).length === 0) return;
      if (!(await mutaComanda(comandaId, tinta.id))) {
        const stare = await totDeschisa(comandaId);
        const masaTinta = stare.mod_plata === null ? await stareMasa(tinta.id) : undefined;
        if (stare.mod_plata !== null) setMesaj(inregistrataDeAltul(stare.mod_plata));
        else if (!masaTinta?.activ) {
          inactiveRefuzate.current.add(tinta.id);
          setMesaj(inactiva(tinta.nume));
        }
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

  // The move panel offers the tables active and free as stored when it opens.
  function arataMutarea() {
    setMutareAfisata(true);
    const nr = ++citireMutare.current;
    setMeseMutare(null);
    void citesteLista(listaMeseActive, (l) => nr === citireMutare.current && setMeseMutare(l));
  }

  // An order left empty is cancelled. While it is being opened, or with taps on their way, the
  // screen waits for them: an opening still running would otherwise leave an empty open order
  // behind, and a tap its line in a cancelled order.
  async function inapoiLaMese() {
    if (pleaca) return;
    const c = coada.current!;
    let id = comandaId;
    setPleaca(true);
    try {
      let goala = aratate.length === 0;
      if (id === null || c.inAsteptare.length > 0) {
        // An opening that failed left no order to cancel.
        id = deschidere.current === null ? null : await deschidere.current.catch(() => null);
        if (id !== null) goala = (await c.asteaptaTot()).length === 0;
      }
      if (id === null || !goala) return inchideEcranul();
    } catch {
      // A change that failed on its way has told its own failure.
      return setPleaca(false);
    }
    try {
      await anuleazaComandaGoala(id);
    } catch (e) {
      if (acum().deschis) setMesaj(esec('Comanda goală nu s-a anulat', textEroare(e)));
      return setPleaca(false);
    }
    inchideEcranul();
  }

  const aratate = cuSchimbarile(linii, peDrum, comandaId ?? 0);
  const total = totalLinii(aratate);
  const neTrimise = aratate.reduce((s, l) => s + l.cantitate - l.cantitate_trimisa, 0);
  const meseMutabile = libere(
    meseMutare,
    (m) => m.activ === 1 && m.id !== loc.id && m.comanda_deschisa_id === null && !inactiveRefuzate.current.has(m.id),
  );

  return (
    <div class="pos-ecran">
      <BaraInapoi titlu={loc.nume} onInapoi={() => void inapoiLaMese()} asteapta={pleaca ? 'Se salvează…' : null}>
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
          comandaCunoscuta={comandaId !== null}
          ocupat={garzi.tiparire}
          seIncaseaza={garzi.incasare}
          liniiBlocate={liniiBlocate(garzi)}
          mutareAfisata={mutareAfisata}
          plataAfisata={plataAfisata}
          modFinal={garzi.bonEmis}
          atinsa={atinsa}
          meseLibere={meseMutabile}
          onScade={scadeDinNota}
          onTiparesteNota={tiparesteNota}
          onArataMutare={arataMutarea}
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
