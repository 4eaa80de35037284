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
  const acum = useRef({ campuri, seSalveaza });
  acum.current = { campuri, seSalveaza };

  // Fields not yet filled from the stored settings would be saved empty over them: the save
  // waits for the read, and a failed read says why and can be tried again.
  function citesteSetarile() {
    setCitire('asteapta');
    coada.inOrdine(null, async () => {
      try {
        const citite = dinSetari(await citesteSetari());
        stocate.current = citite;
        t.schimba('setari', () => citite);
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
    trimiteCuMesaj(
      coada,
      BON_TEST,
      t.locMesaj('setari'),
      async () => {
        // The window stops drawing while the printer is called: show "Se tipărește…" first.
        await dupaDesenare();
        await trimiteLaImprimanta(adresa, bonTest());
        t.seteazaMesaj('setari', 'Bonul de test a fost trimis — verifică imprimanta.');
      },
      `bonul de test către ${adresa}`,
    );
  }

  // The keys changed since the read, trimmed, an empty one too, as one step; the fields keep
  // showing what was typed. Then the settings are read again: a field left as it was read shows
  // what is stored now.
  function salveazaToateSetarile() {
    if (citire !== 'citite' || seSalveaza) return;
    const citite = stocate.current;
    const schimbate = SECTIUNI.map(({ cheie }) => [cheie, taie(campuri[cheie])] as const).filter(([cheie, v]) => v !== citite[cheie]);
    deScris.current = { ...citite, ...Object.fromEntries(schimbate) };
    t.scrie('setari', {
      ce: 'setările',
      scrie: async () => {
        if (schimbate.length > 0) await salveazaSetari(schimbate);
      },
      gata: (valori) => ({ valori, mesaj: SALVATE }),
      apoi: async () => {
        try {
          const proaspete = dinSetari(await citesteSetari());
          t.schimba('setari', (c) => {
            const nou = { ...c };
            for (const { cheie } of SECTIUNI) if (c[cheie] === citite[cheie]) nou[cheie] = proaspete[cheie];
            return nou;
          });
          stocate.current = proaspete;
        } catch (e) {
          stocate.current = deScris.current;
          t.seteazaMesaj('setari', `Salvat: setările. Nu s-au putut citi din nou: ${textEroare(e)}`);
          setCitire('esuata');
        }
      },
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
