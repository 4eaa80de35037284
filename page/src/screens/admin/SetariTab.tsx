import { useEffect, useState } from 'preact/hooks';
import {
  CHEIE_FOLDER_BON_FISCAL,
  CHEIE_IMPRIMANTA_BUCATARIE,
  CHEIE_IMPRIMANTA_NOTE,
  citesteSetari,
  salveazaSetare,
} from '../../data';
import { bonTest, trimiteLaImprimanta } from '../../tickets';
import { dupaDesenare } from '../dupaDesenare';
import { textEroare } from '../textEroare';
import type { CoadaScrieri } from './coadaScrieri';
import { taie } from './conversii';
import { MesajForm } from './MesajForm';
import { SectiuneSetare } from './SectiuneSetare';

// One test ticket at a time, from either button.
const BON_TEST = 'setari:bon-test';

export function SetariTab({ coada }: { coada: CoadaScrieri }) {
  const [bucatarie, setBucatarie] = useState('');
  const [note, setNote] = useState('');
  const [folder, setFolder] = useState('');
  const [mesaj, setMesaj] = useState<string | null>(null);
  const seTipareste = coada.ocupat(BON_TEST);

  useEffect(() => {
    coada.inOrdine(null, async () => {
      const setari = await citesteSetari();
      setBucatarie(setari[CHEIE_IMPRIMANTA_BUCATARIE] ?? '');
      setNote(setari[CHEIE_IMPRIMANTA_NOTE] ?? '');
      setFolder(setari[CHEIE_FOLDER_BON_FISCAL] ?? '');
    });
  }, []);

  // The address as typed in the button's own section, saved or not.
  function trimiteBonTest(text: string) {
    const adresa = taie(text);
    if (adresa === '') {
      setMesaj('Completează adresa imprimantei întâi.');
      return;
    }
    coada.singur(BON_TEST, async () => {
      setMesaj(null);
      // The window stops drawing while the printer is called: show "Se tipărește…" first.
      await dupaDesenare();
      try {
        await trimiteLaImprimanta(adresa, bonTest());
        setMesaj('Bonul de test a fost trimis — verifică imprimanta.');
      } catch (e) {
        setMesaj(textEroare(e));
      }
    });
  }

  function salveazaToateSetarile() {
    const valori = [
      [CHEIE_IMPRIMANTA_BUCATARIE, taie(bucatarie)],
      [CHEIE_IMPRIMANTA_NOTE, taie(note)],
      [CHEIE_FOLDER_BON_FISCAL, taie(folder)],
    ];
    coada.inOrdine('setari:salveaza', async () => {
      for (const [cheie, valoare] of valori) await salveazaSetare(cheie, valoare);
      setMesaj('Setările au fost salvate.');
    });
  }

  return (
    <div class="admin-tab">
      <MesajForm mesaj={mesaj} />
      <SectiuneSetare
        titlu="Imprimantă bucătărie"
        explicatie="Imprimantă termică de rețea (ESC/POS). Adresa e IP-ul imprimantei și portul — aproape toate modelele folosesc portul 9100."
        eticheta="Adresă (IP:port)"
        placeholder="192.168.1.50:9100"
        valoare={bucatarie}
        onText={setBucatarie}
        bonTest={{ seTipareste, onTrimite: () => trimiteBonTest(bucatarie) }}
      />
      <SectiuneSetare
        titlu="Imprimantă note de plată (opțional)"
        explicatie="Imprimanta de la bar/casă pentru nota informativă dată clientului. Dacă lipsește, notele ies pe imprimanta de bucătărie."
        eticheta="Adresă (IP:port)"
        placeholder="192.168.1.51:9100"
        valoare={note}
        onText={setNote}
        bonTest={{ seTipareste, onTrimite: () => trimiteBonTest(note) }}
      />
      <SectiuneSetare
        titlu="Casă de marcat (bon fiscal)"
        explicatie="La încasare, aplicația scrie un fișier-bon în folderul de mai jos, de unde îl preia conectorul casei de marcat (serviciul producătorului AMEF, ex. Datecs). Lasă gol dacă nu e configurat încă — încasarea merge și fără."
        eticheta="Folder bonuri fiscale"
        placeholder="C:\FiscalNet\In"
        valoare={folder}
        onText={setFolder}
      />
      <div class="form-butoane">
        <button class="btn-salveaza" onClick={salveazaToateSetarile}>
          Salvează toate setările
        </button>
      </div>
    </div>
  );
}
