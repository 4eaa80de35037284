import { useEffect, useState } from 'preact/hooks';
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
import { scrieCuMesaj, trimiteCuMesaj } from '../comune/scriereCuMesaj';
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

// The stored settings: being read (behind the writes queued before), read, or not read.
type Citire = 'asteapta' | 'citite' | 'esuata';

export function SetariTab({ coada }: { coada: CoadaScrieri }) {
  const [campuri, setCampuri] = useState<Campuri>(GOALE);
  const [mesaj, setMesaj] = useState<string | null>(null);
  const [citire, setCitire] = useState<Citire>('asteapta');
  const seTipareste = coada.ocupat(BON_TEST);

  // Fields not yet filled from the stored settings would be saved empty over them: the save
  // waits for the read, and a failed read says why and can be tried again.
  function citesteSetarile() {
    setCitire('asteapta');
    coada.inOrdine(null, async () => {
      try {
        const setari = await citesteSetari();
        const citite = { ...GOALE };
        for (const { cheie } of SECTIUNI) citite[cheie] = setari[cheie] ?? '';
        setCampuri(citite);
        setCitire('citite');
      } catch (e) {
        setMesaj(textEroare(e));
        setCitire('esuata');
      }
    });
  }

  useEffect(citesteSetarile, []);

  function reincearca() {
    setMesaj(null);
    citesteSetarile();
  }

  // The address as typed in the button's own section, saved or not.
  function trimiteBonTest(text: string) {
    const adresa = taie(text);
    if (adresa === '') {
      setMesaj('Completează adresa imprimantei întâi.');
      return;
    }
    trimiteCuMesaj(coada, BON_TEST, setMesaj, async () => {
      // The window stops drawing while the printer is called: show "Se tipărește…" first.
      await dupaDesenare();
      await trimiteLaImprimanta(adresa, bonTest());
      setMesaj('Bonul de test a fost trimis — verifică imprimanta.');
    });
  }

  // Every key, an empty one too, trimmed, as one step; the fields keep showing what was typed.
  function salveazaToateSetarile() {
    if (citire !== 'citite') return;
    const valori = SECTIUNI.map(({ cheie }) => [cheie, taie(campuri[cheie])] as const);
    scrieCuMesaj(
      coada,
      'setari:salveaza',
      setMesaj,
      async () => {
        await salveazaSetari(valori);
        setMesaj('Setările au fost salvate.');
      },
      'setările',
    );
  }

  return (
    <div class="admin-tab">
      <MesajForm mesaj={mesaj} />
      {SECTIUNI.map(({ cheie, titlu, explicatie, eticheta, placeholder, imprimanta }) => (
        <SectiuneSetare
          key={cheie}
          titlu={titlu}
          explicatie={explicatie}
          eticheta={eticheta}
          placeholder={placeholder}
          valoare={campuri[cheie]}
          onText={(text) => setCampuri((c) => ({ ...c, [cheie]: text }))}
          bonTest={imprimanta ? { seTipareste, onTrimite: () => trimiteBonTest(campuri[cheie]) } : undefined}
        />
      ))}
      <div class="form-butoane">
        <button class="btn-salveaza" disabled={citire !== 'citite'} onClick={salveazaToateSetarile}>
          {citire === 'asteapta' ? 'Se citesc setările…' : 'Salvează toate setările'}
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
