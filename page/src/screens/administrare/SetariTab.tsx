import { useEffect, useRef, useState } from 'preact/hooks';
import {
  CHEIE_FOLDER_BON_FISCAL,
  CHEIE_IMPRIMANTA_BUCATARIE,
  CHEIE_IMPRIMANTA_NOTE,
  citesteSetari,
  salveazaSetari,
} from '../../data';
import { bonTest, trimiteLaImprimanta } from '../../tickets';
import { dupaDesenare } from '../comune/dupaDesenare';
import type { CoadaScrieri } from '../comune/coadaScrieri';
import { trimiteCuMesaj } from '../comune/scriereCuMesaj';
import { esec } from '../comune/mesaje';
import { useTab } from '../comune/useTab';
import { taie } from './conversii';
import { MesajForm } from '../comune/MesajForm';
import { SectiuneSetare } from './SectiuneSetare';
import { textEroare } from '../comune/textEroare';

// The three sections, top to bottom, each with the key of its field; saved in this order.
const SECTIUNI = [
  {
    cheie: CHEIE_IMPRIMANTA_BUCATARIE,
    titlu: 'Imprimantă bucătărie',
    explicatie:
      'Imprimantă termică de rețea (ESC/POS). Adresa e IP-ul imprimantei și portul — aproape toate modelele folosesc portul 9100.',
    eticheta: 'Adresă (IP:port)',
    placeholder: '192.168.1.50:9100',
    imprimanta: true,
  },
  {
    cheie: CHEIE_IMPRIMANTA_NOTE,
    titlu: 'Imprimantă note de plată (opțional)',
    explicatie:
      'Imprimanta de la bar/casă pentru nota informativă dată clientului. Dacă lipsește, notele ies pe imprimanta de bucătărie.',
    eticheta: 'Adresă (IP:port)',
    placeholder: '192.168.1.51:9100',
    imprimanta: true,
  },
  {
    cheie: CHEIE_FOLDER_BON_FISCAL,
    titlu: 'Casă de marcat (bon fiscal)',
    explicatie:
      'La încasare, aplicația scrie un fișier-bon în folderul de mai jos, de unde îl preia conectorul casei de marcat (serviciul producătorului AMEF, ex. Datecs). Lasă gol dacă nu e configurat încă — încasarea merge și fără.',
    eticheta: 'Folder bonuri fiscale',
    placeholder: 'C:\\FiscalNet\\In',
    imprimanta: false,
  },
] as const;

type Campuri = Record<(typeof SECTIUNI)[number]['cheie'], string>;

const GOALE: Campuri = { [CHEIE_IMPRIMANTA_BUCATARIE]: '', [CHEIE_IMPRIMANTA_NOTE]: '', [CHEIE_FOLDER_BON_FISCAL]: '' };

// One test ticket at a time, from either button.
const BON_TEST = 'setari:bon-test';

const SALVATE = 'Setările au fost salvate.';

// The stored settings: being read (behind the writes queued before), read, or not read.
type Citire = 'asteapta' | 'citite' | 'esuata';

function dinSetari(setari: Record<string, string | undefined>): Campuri {
  const campuri = { ...GOALE };
  for (const { cheie } of SECTIUNI) campuri[cheie] = setari[cheie] ?? '';
  return campuri;
}

// The fields once the settings are read again: a field typed in since the last read (`citite`)
// keeps its text, and so counts as changed; the others show what is stored now.
function dupaCitire(campuri: Campuri, citite: Campuri, proaspete: Campuri): Campuri {
  const nou = { ...campuri };
  for (const { cheie } of SECTIUNI) if (campuri[cheie] === citite[cheie]) nou[cheie] = proaspete[cheie];
  return nou;
}

const titlu = (cheie: keyof Campuri) => `„${SECTIUNI.find((s) => s.cheie === cheie)!.titlu}”`;

// The keys whose save stopped because another window changed them meanwhile.
function refuzate(chei: readonly (keyof Campuri)[], salvate: boolean): string {
  const [subiect, verb] = chei.length === 1 ? ['Setarea', 's-a schimbat'] : ['Setările', 's-au schimbat'];
  const nesalvat = chei.length === 1 ? 'nu s-a salvat' : 'nu s-au salvat';
  const rest = salvate ? ' Celelalte au fost salvate.' : '';
  return `${subiect} ${chei.map(titlu).join(', ')} ${verb} pe alt ecran între timp, așa că ${nesalvat}. Verifică și salvează din nou.${rest}`;
}

// What a save found: whether every key changed was written, and the settings read back after it
// (or why they could not be).
interface Salvare {
  toate: boolean;
  proaspete: Campuri | null;
  eroare: string;
  refuzate: (keyof Campuri)[];
}

interface Props {
  coada: CoadaScrieri;
  // Tells on the screen, or on the map once it is left, what was not saved.
  spune: (text: string) => void;
}

export function SetariTab({ coada, spune }: Props) {
  const t = useTab<{ setari: Campuri }>(coada, { setari: GOALE });
  const form = t.form('setari')!;
  const campuri = form.valori;
  const [citire, setCitire] = useState<Citire>('asteapta');
  const seTipareste = coada.ocupat(BON_TEST);
  const seSalveaza = t.ocupat('setari');
  // The settings as stored when last read, and what a save on its way stores: a save writes only
  // the keys changed since the read, so that another window's change to another key stays.
  const stocate = useRef<Campuri>(GOALE);
  const deScris = useRef<Campuri>(GOALE);
  // Beside a field whose save stopped on it, what another window stored there.
  const [peAltEcran, setPeAltEcran] = useState<Partial<Campuri>>({});
  const acum = useRef({ campuri, seSalveaza });
  acum.current = { campuri, seSalveaza };

  // Fields not yet filled from the stored settings would be saved empty over them: the save
  // waits for the read, and a failed read says why and can be tried again.
  function citesteSetarile() {
    setCitire('asteapta');
    coada.inOrdine(null, async () => {
      try {
        const citite = dinSetari(await citesteSetari());
        const inainte = stocate.current;
        stocate.current = citite;
        t.schimba('setari', (c) => dupaCitire(c, inainte, citite));
        setCitire('citite');
      } catch (e) {
        t.seteazaMesaj('setari', textEroare(e));
        setCitire('esuata');
      }
    });
  }

  useEffect(() => {
    citesteSetarile();
    // What is left typed and not saved is said where the staff go.
    return () => {
      const { campuri: ramase, seSalveaza: peDrum } = acum.current;
      const fata = peDrum ? deScris.current : stocate.current;
      const nesalvate = SECTIUNI.filter(({ cheie }) => taie(ramase[cheie]) !== fata[cheie]).map((s) => `„${s.titlu}”`);
      if (nesalvate.length > 0) spune(esec(`setările ${nesalvate.join(', ')}`, 'ai ieșit fără să le salvezi'));
    };
  }, []);

  function reincearca() {
    t.seteazaMesaj('setari', null);
    citesteSetarile();
  }

  // The saved message goes once a field shows something else.
  function scrieCamp(cheie: keyof Campuri, text: string) {
    t.schimba('setari', (c) => ({ ...c, [cheie]: text }));
    if (form.mesaj === SALVATE) t.seteazaMesaj('setari', null);
  }

  // The address as typed in the button's own section, saved or not.
  function trimiteBonTest(text: string) {
    const adresa = taie(text);
    if (adresa === '') return t.seteazaMesaj('setari', 'Completează adresa imprimantei întâi.');
    trimiteCuMesaj(coada, BON_TEST, t.locMesaj('setari'), async () => {
      // The window stops drawing while the printer is called: show "Se tipărește…" first.
      await dupaDesenare();
      await trimiteLaImprimanta(adresa, bonTest());
      t.seteazaMesaj('setari', 'Bonul de test a fost trimis — verifică imprimanta.');
    });
  }

  // The keys changed since the read, trimmed, an empty one too, as one step, each only where it
  // still holds what was read; the fields keep showing what was typed. Then the settings are read
  // again: a field left as it was read shows what is stored now, and a key another window changed
  // meanwhile is said, with the value stored beside its field.
  function salveazaToateSetarile() {
    if (citire !== 'citite' || seSalveaza) return;
    const citite = stocate.current;
    const schimbate = SECTIUNI.map(({ cheie }) => [cheie, citite[cheie], taie(campuri[cheie])] as const).filter(
      ([, vechi, nou]) => nou !== vechi,
    );
    deScris.current = { ...citite, ...Object.fromEntries(schimbate.map(([cheie, , nou]) => [cheie, nou])) };
    setPeAltEcran({});
    const campuriDupa = (valori: Campuri, r: Salvare) => (r.proaspete ? dupaCitire(valori, citite, r.proaspete) : valori);
    t.scrie('setari', {
      ce: 'setările',
      scrie: async (): Promise<Salvare> => {
        const toate = await salveazaSetari(schimbate);
        try {
          const proaspete = dinSetari(await citesteSetari());
          stocate.current = proaspete;
          const nescrise = toate ? [] : schimbate.filter(([cheie, , nou]) => proaspete[cheie] !== nou);
          setPeAltEcran(Object.fromEntries(nescrise.map(([cheie]) => [cheie, proaspete[cheie]])));
          return { toate, proaspete, eroare: '', refuzate: nescrise.map(([cheie]) => cheie) };
        } catch (e) {
          // Not known to be stored, a key typed stays changed for the next save.
          stocate.current = toate ? deScris.current : citite;
          setCitire('esuata');
          return { toate, proaspete: null, eroare: textEroare(e), refuzate: [] };
        }
      },
      gata: (valori, r) => ({
        valori: campuriDupa(valori, r),
        mesaj: r.proaspete ? SALVATE : `Salvat: setările. Nu s-au putut citi din nou: ${r.eroare}`,
      }),
      refuz: (r) => {
        if (r.refuzate.length > 0) {
          const mesaj = refuzate(r.refuzate, r.refuzate.length < schimbate.length);
          return { mesaj, motiv: mesaj };
        }
        if (r.toate || r.proaspete) return null;
        const mesaj = `Nu toate setările s-au salvat: unele s-au schimbat pe alt ecran între timp. Nu s-au putut citi din nou: ${r.eroare}`;
        return { mesaj, motiv: mesaj };
      },
      pastreaza: campuriDupa,
    });
  }

  return (
    <div class="admin-tab">
      <MesajForm mesaj={form.mesaj} />
      {SECTIUNI.map(({ cheie, titlu, explicatie, eticheta, placeholder, imprimanta }) => (
        <SectiuneSetare
          key={cheie}
          titlu={titlu}
          explicatie={explicatie}
          eticheta={eticheta}
          placeholder={placeholder}
          valoare={campuri[cheie]}
          stocat={peAltEcran[cheie]}
          onText={(text) => scrieCamp(cheie, text)}
          bonTest={imprimanta ? { seTipareste, onTrimite: () => trimiteBonTest(campuri[cheie]) } : undefined}
        />
      ))}
      <div class="form-butoane">
        <button class="btn-salveaza" disabled={citire !== 'citite' || seSalveaza} onClick={salveazaToateSetarile}>
          {citire === 'asteapta' ? 'Se citesc setările…' : seSalveaza ? 'Se salvează…' : 'Salvează toate setările'}
        </button>
        {citire === 'esuata' && (
          <button class="btn-renunta" onClick={reincearca}>
            Reîncearcă
          </button>
        )}
      </div>
    </div>
  );
}
