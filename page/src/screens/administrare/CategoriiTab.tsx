import { useState } from 'preact/hooks';
import { activeazaCategorie, actualizeazaCategorie, listaCategorii, salveazaCategorie } from '../../data';
import type { Categorie, DateCategorie } from '../../data';
import { VALOARE_NECUNOSCUTA } from '../../format';
import { CadruCatalog } from './CadruCatalog';
import { CampPozitie } from './CampPozitie';
import { Camp } from '../comune/Camp';
import { CampText } from '../comune/CampText';
import type { CoadaScrieri } from '../comune/coadaScrieri';
import { citesteLista, type Lista } from '../comune/citesteLista';
import { citestePozitie, POZITIE_INVALIDA, pozitieText } from './conversii';
import { numeCurat } from '../../caractereControl';
import { useCatalog } from './useCatalog';

export interface FormCategorie {
  nume: string;
  // # and six hexadecimal digits, as the colour picker gives it.
  culoare: string;
  // Null while an edited row's unreadable position is not replaced (see `pozitieText`).
  pozitie: string | null;
}

export const categorieNoua: Readonly<FormCategorie> = { nume: '', culoare: '#2B6CB0', pozitie: '0' };

export function CategoriiTab({ coada }: { coada: CoadaScrieri }) {
  const [categorii, setCategorii] = useState<Lista<Categorie>>(null);

  const t = useCatalog<Categorie, FormCategorie, DateCategorie>({
    tab: 'categorii',
    denumire: ['categoria', 'categoriei'],
    coada,
    citeste: (salvat) => citesteLista(listaCategorii, setCategorii, salvat),
    nou: categorieNoua,
    texte: (c) => ({ nume: c.nume, culoare: c.culoare, pozitie: pozitieText(c.pozitie) }),
    coloane: [
      ['nume', 'nume'],
      ['culoare', 'culoare'],
      ['pozitie', 'pozitie'],
    ],
    verifica: (f) => {
      if (numeCurat(f.nume) === '') return 'Numele categoriei e obligatoriu.';
      return citestePozitie(f.pozitie) === null ? POZITIE_INVALIDA : null;
    },
    date: (f) => ({ nume: numeCurat(f.nume), culoare: f.culoare, pozitie: citestePozitie(f.pozitie)! }),
    insereaza: salveazaCategorie,
    actualizeaza: actualizeazaCategorie,
    activeaza: activeazaCategorie,
  });

  return (
    <CadruCatalog
      catalog={t}
      eticheta="+ Adaugă categorie"
      titluri={['Categorie nouă', 'Editează categorie']}
      campuri={(f) => (
        <>
          <CampText eticheta="Denumire" valoare={f.nume} stocat={f.stocate?.nume} onText={(v) => t.schimba('nume', v)} />
          <Camp eticheta="Culoare" stocat={f.stocate?.culoare}>
            <input type="color" value={f.culoare} onInput={(e) => t.schimba('culoare', e.currentTarget.value)} />
          </Camp>
          <CampPozitie valoare={f.pozitie} stocat={f.stocate?.pozitie} onText={(v) => t.schimba('pozitie', v)} />
        </>
      )}
      randuri={categorii}
      rand={(c) => (
        <>
          <span class="pastila-culoare" style={{ background: c.culoare }} />
          <span class="rand-nume">{c.nume}</span>
          <span class="rand-detaliu">poziția {pozitieText(c.pozitie) ?? VALOARE_NECUNOSCUTA}</span>
        </>
      )}
    />
  );
}
