import { useState } from 'preact/hooks';
import { activeazaProdus, listaCategorii, listaProduse, salveazaProdus } from '../../data';
import type { Categorie, Produs } from '../../data';
import { formatLei, formatSuma, parseazaLei } from '../../format';
import { CadruCatalog } from './CadruCatalog';
import { Camp } from '../comune/Camp';
import { CampText } from '../comune/CampText';
import type { CoadaScrieri } from '../comune/coadaScrieri';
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

export function ProduseTab({ coada }: { coada: CoadaScrieri }) {
  const [produse, setProduse] = useState<Produs[]>([]);
  const [categorii, setCategorii] = useState<Categorie[]>([]);

  const t = useCatalog<Produs, FormProdus>({
    tab: 'produse',
    denumire: ['produsul', 'produsului'],
    coada,
    citeste: async () => {
      setProduse(await listaProduse());
      setCategorii(await listaCategorii());
    },
    nou: produsNou,
    deEditat: (p) => ({
      id: p.id,
      nume: p.nume,
      categorie_id: p.categorie_id,
      pret: formatSuma(p.pret_bani),
      cota_tva: p.cota_tva,
      pozitie: pozitieText(p.pozitie),
    }),
    verifica,
    salveaza: (f) =>
      salveazaProdus(
        {
          nume: numeCurat(f.nume),
          categorie_id: f.categorie_id as number,
          pret_bani: parseazaLei(f.pret)!,
          cota_tva: f.cota_tva,
          pozitie: citestePozitie(f.pozitie)!,
        },
        f.id,
      ),
    activeaza: activeazaProdus,
  });

  const active = categorii.filter((c) => c.activ === 1);

  return (
    <CadruCatalog
      catalog={t}
      eticheta="+ Adaugă produs"
      titluri={['Produs nou', 'Editează produs']}
      campuri={(f) => {
        // An edited product keeps its category even when that one is no longer offered.
        const aleasaInactiva =
          f.categorie_id === '' ? undefined : categorii.find((c) => c.id === f.categorie_id && c.activ !== 1);
        return (
          <>
            <CampText eticheta="Denumire" valoare={f.nume} onText={(v) => t.schimba('nume', v)} />
            <Camp eticheta="Categorie">
              <select
                value={String(f.categorie_id)}
                onChange={(e) => t.schimba('categorie_id', Number(e.currentTarget.value))}
              >
                <option value="" disabled>
                  alege…
                </option>
                {active.map((c) => (
                  <option key={c.id} value={String(c.id)}>
                    {c.nume}
                  </option>
                ))}
                {aleasaInactiva && <option value={String(aleasaInactiva.id)}>{aleasaInactiva.nume} (inactivă)</option>}
              </select>
            </Camp>
            <CampText
              eticheta="Preț (lei, cu TVA)"
              inputMode="decimal"
              placeholder="32,50"
              valoare={f.pret}
              onText={(v) => t.schimba('pret', v)}
            />
            <Camp eticheta="Cotă TVA">
              <select value={String(f.cota_tva)} onChange={(e) => t.schimba('cota_tva', Number(e.currentTarget.value))}>
                <option value="11">11% — alimente</option>
                <option value="21">21% — băuturi</option>
              </select>
            </Camp>
            <CampText eticheta="Poziție" inputMode="numeric" valoare={f.pozitie ?? ''} onText={(v) => t.schimba('pozitie', v)} />
          </>
        );
      }}
      randuri={produse}
      rand={(p) => (
        <>
          <span class="rand-nume">{p.nume}</span>
          <span class="rand-detaliu">{categorii.find((c) => c.id === p.categorie_id)?.nume ?? '?'}</span>
          <span class="rand-detaliu">TVA {p.cota_tva}%</span>
          <span class="rand-suma">{formatLei(p.pret_bani)}</span>
        </>
      )}
    />
  );
}
