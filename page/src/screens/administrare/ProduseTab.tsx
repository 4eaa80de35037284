import { useState } from 'preact/hooks';
import { activeazaProdus, actualizeazaProdus, listaCategorii, listaProduse, salveazaProdus } from '../../data';
import type { Categorie, DateProdus, Produs } from '../../data';
import { formatLei, formatSuma, parseazaLei } from '../../format';
import { CadruCatalog } from './CadruCatalog';
import { CampPozitie } from './CampPozitie';
import { Camp } from '../comune/Camp';
import { CampText } from '../comune/CampText';
import type { CoadaScrieri } from '../comune/coadaScrieri';
import { citesteLista, esteEsec, randuri, type Lista } from '../comune/citesteLista';
import { EsecCitire } from '../comune/EsecCitire';
import { citestePozitie, POZITIE_INVALIDA, pozitieText } from './conversii';
import { numeCurat } from '../../caractereControl';
import { useCatalog } from './useCatalog';

export interface FormProdus {
  nume: string;
  // The empty text until a category is chosen.
  categorie_id: number | '';
  pret: string;
  cota_tva: number;
  // Null while an edited row's unreadable position is not replaced (see `pozitieText`).
  pozitie: string | null;
}

export const produsNou: Readonly<FormProdus> = { nume: '', categorie_id: '', pret: '', cota_tva: 11, pozitie: '0' };

function verifica(f: FormProdus): string | null {
  if (numeCurat(f.nume) === '') return 'Numele produsului e obligatoriu.';
  if (f.categorie_id === '') return 'Alege o categorie.';
  const pret = parseazaLei(f.pret);
  if (pret === null || pret <= 0) return 'Preț invalid. Exemplu: 32,50';
  if (citestePozitie(f.pozitie) === null) return POZITIE_INVALIDA;
  return null;
}

// The field "Categorie": the active categories, "se încarcă…" until they are read; in its place,
// a read that failed.
function AlegeCategorie({
  categorii,
  ales,
  stocat,
  onAlege,
  onReincearca,
}: {
  categorii: Lista<Categorie>;
  ales: number | '';
  stocat?: string;
  onAlege: (id: number) => void;
  onReincearca: () => void;
}) {
  if (esteEsec(categorii)) return <EsecCitire esec={categorii} eticheta="Categorie" onReincearca={onReincearca} />;
  const toate = randuri(categorii);
  // An edited product keeps its category even when that one is no longer offered.
  const aleasaInactiva = ales === '' ? undefined : toate.find((c) => c.id === ales && c.activ !== 1);
  return (
    <Camp eticheta="Categorie" stocat={stocat}>
      <select value={String(ales)} onChange={(e) => onAlege(Number(e.currentTarget.value))}>
        <option value="" disabled>
          {categorii === null ? 'se încarcă…' : 'alege…'}
        </option>
        {toate
          .filter((c) => c.activ === 1)
          .map((c) => (
            <option key={c.id} value={String(c.id)}>
              {c.nume}
            </option>
          ))}
        {aleasaInactiva && <option value={String(aleasaInactiva.id)}>{aleasaInactiva.nume} (inactivă)</option>}
      </select>
    </Camp>
  );
}

export function ProduseTab({ coada }: { coada: CoadaScrieri }) {
  const [produse, setProduse] = useState<Lista<Produs>>(null);
  const [categorii, setCategorii] = useState<Lista<Categorie>>(null);

  const numeCategorie = (id: number) => randuri(categorii).find((c) => c.id === id)?.nume ?? '?';

  const t = useCatalog<Produs, FormProdus, DateProdus>({
    tab: 'produse',
    denumire: ['produsul', 'produsului'],
    coada,
    // Products first; the categories only once they are read.
    citeste: async (salvat) => {
      if (await citesteLista(listaProduse, setProduse, salvat)) await citesteLista(listaCategorii, setCategorii, salvat);
    },
    nou: produsNou,
    texte: (p) => ({
      nume: p.nume,
      categorie_id: p.categorie_id,
      pret: formatSuma(p.pret_bani),
      cota_tva: p.cota_tva,
      pozitie: pozitieText(p.pozitie),
    }),
    coloane: [
      ['nume', 'nume'],
      ['categorie_id', 'categorie_id'],
      ['pret_bani', 'pret'],
      ['cota_tva', 'cota_tva'],
      ['pozitie', 'pozitie'],
    ],
    // The choices by what they show.
    arata: (camp, p) => (camp === 'categorie_id' ? numeCategorie(p.categorie_id) : camp === 'cota_tva' ? `${p.cota_tva}%` : undefined),
    verifica,
    date: (f) => ({
      nume: numeCurat(f.nume),
      categorie_id: f.categorie_id as number,
      pret_bani: parseazaLei(f.pret)!,
      cota_tva: f.cota_tva,
      pozitie: citestePozitie(f.pozitie)!,
    }),
    insereaza: salveazaProdus,
    actualizeaza: actualizeazaProdus,
    activeaza: activeazaProdus,
  });

  const toate = randuri(categorii);
  const esecCategorii = esteEsec(categorii) ? categorii : null;

  return (
    <CadruCatalog
      catalog={t}
      eticheta="+ Adaugă produs"
      titluri={['Produs nou', 'Editează produs']}
      campuri={(f) => (
        <>
          <CampText eticheta="Denumire" valoare={f.nume} stocat={f.stocate?.nume} onText={(v) => t.schimba('nume', v)} />
          <AlegeCategorie
            categorii={categorii}
            ales={f.categorie_id}
            stocat={f.stocate?.categorie_id}
            onAlege={(id) => t.schimba('categorie_id', id)}
            onReincearca={t.reincearca}
          />
          <CampText
            eticheta="Preț (lei, cu TVA)"
            inputMode="decimal"
            placeholder="32,50"
            valoare={f.pret}
            stocat={f.stocate?.pret}
            onText={(v) => t.schimba('pret', v)}
          />
          <Camp eticheta="Cotă TVA" stocat={f.stocate?.cota_tva}>
            <select value={String(f.cota_tva)} onChange={(e) => t.schimba('cota_tva', Number(e.currentTarget.value))}>
              <option value="11">11% — alimente</option>
              <option value="21">21% — băuturi</option>
            </select>
          </Camp>
          <CampPozitie valoare={f.pozitie} stocat={f.stocate?.pozitie} onText={(v) => t.schimba('pozitie', v)} />
        </>
      )}
      randuri={produse}
      deasupraListei={esecCategorii && <EsecCitire esec={esecCategorii} onReincearca={t.reincearca} />}
      rand={(p) => (
        <>
          <span class="rand-nume">{p.nume}</span>
          <span class="rand-detaliu">{toate.find((c) => c.id === p.categorie_id)?.nume ?? '?'}</span>
          <span class="rand-detaliu">TVA {p.cota_tva}%</span>
          <span class="rand-suma">{formatLei(p.pret_bani)}</span>
        </>
      )}
    />
  );
}
