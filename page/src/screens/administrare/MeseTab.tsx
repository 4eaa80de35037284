import { useState } from 'preact/hooks';
import { activeazaMasa, actualizeazaMasa, listaMese, salveazaMasa } from '../../data';
import type { DateMasa, Masa } from '../../data';
import { CadruCatalog } from './CadruCatalog';
import { CampPozitie } from './CampPozitie';
import { CampText } from '../comune/CampText';
import type { CoadaScrieri } from '../comune/coadaScrieri';
import { citesteLista, type Lista } from '../comune/citesteLista';
import { citestePozitie, POZITIE_INVALIDA, pozitieText } from './conversii';
import { numeCurat } from '../../caractereControl';
import { useCatalog } from './useCatalog';

export interface FormMasa {
  nume: string;
  zona: string;
  // Null while an edited row's unreadable position is not replaced (see `pozitieText`).
  pozitie: string | null;
}

export const masaNoua: Readonly<FormMasa> = { nume: '', zona: 'Salon', pozitie: '0' };

function verifica(f: FormMasa): string | null {
  if (numeCurat(f.nume) === '') return 'Numele mesei e obligatoriu.';
  if (numeCurat(f.zona) === '') return 'Zona e obligatorie (ex. Salon, Terasă).';
  if (citestePozitie(f.pozitie) === null) return POZITIE_INVALIDA;
  return null;
}

// „name" — a low double quote before the name, a straight one after it.
const refuzDezactivare = (m: Masa) =>
  '\u201e' + m.nume + '"' + ' are o comandă deschisă — încaseaz-o înainte s-o dezactivezi.';

export function MeseTab({ coada }: { coada: CoadaScrieri }) {
  const [mese, setMese] = useState<Lista<Masa>>(null);

  const t = useCatalog<Masa, FormMasa, DateMasa>({
    tab: 'mese',
    denumire: ['masa', 'mesei'],
    coada,
    citeste: (salvat) => citesteLista(listaMese, setMese, salvat),
    nou: masaNoua,
    texte: (m) => ({ nume: m.nume, zona: m.zona, pozitie: pozitieText(m.pozitie) }),
    coloane: [
      ['nume', 'nume'],
      ['zona', 'zona'],
      ['pozitie', 'pozitie'],
    ],
    verifica,
    date: (f) => ({ nume: numeCurat(f.nume), zona: numeCurat(f.zona), pozitie: citestePozitie(f.pozitie)! }),
    insereaza: salveazaMasa,
    actualizeaza: actualizeazaMasa,
    activeaza: activeazaMasa,
    refuz: refuzDezactivare,
  });

  return (
    <CadruCatalog
      catalog={t}
      eticheta="+ Adaugă masă"
      titluri={['Masă nouă', 'Editează masă']}
      campuri={(f) => (
        <>
          <CampText eticheta="Denumire" valoare={f.nume} stocat={f.stocate?.nume} onText={(v) => t.schimba('nume', v)} />
          <CampText
            eticheta="Zonă"
            placeholder="Salon / Terasă / Bar"
            valoare={f.zona}
            stocat={f.stocate?.zona}
            onText={(v) => t.schimba('zona', v)}
          />
          <CampPozitie valoare={f.pozitie} stocat={f.stocate?.pozitie} onText={(v) => t.schimba('pozitie', v)} />
        </>
      )}
      randuri={mese}
      rand={(m) => (
        <>
          <span class="rand-nume">{m.nume}</span>
          <span class="rand-detaliu">{m.zona}</span>
          {m.comanda_deschisa_id !== null && <span class="rand-detaliu">comandă deschisă</span>}
        </>
      )}
    />
  );
}
