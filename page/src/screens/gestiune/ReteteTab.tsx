import { Fragment } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { listaProduseActive, listaReteta, seteazaReteta } from '../../data';
import type { Ingredient, LinieReteta, Produs } from '../../data';
import { cantitateScurta, citesteCantitate, dincoloDeLimita } from '../../format';
import { Camp } from '../comune/Camp';
import { CampText } from '../comune/CampText';
import { EsecCitire } from '../comune/EsecCitire';
import { MesajForm } from '../comune/MesajForm';
import { StareLista } from '../comune/StareLista';
import { AlegeIngredient, ingredienteActive } from './AlegeIngredient';
import type { CoadaScrieri } from '../comune/coadaScrieri';
import { esec, nuSaSalvat } from '../comune/mesaje';
import { scrieCuMesaj, type Loc } from '../comune/scriereCuMesaj';
import { citesteLista, esteEsec, randuri, type Lista } from '../comune/citesteLista';
import { useMontat, useTab } from '../comune/useTab';
import { LIMITA_CANTITATE } from './limitaStoc';

// The chosen product and the recipe lines shown, kept together: lines are shown only when they
// are the answer for the product chosen last, whatever order the reads answer in. With them the
// add row, so that an add that ends empties it only while it still shows what that add stored.
interface Reteta {
  produs: number | null;
  linii: Lista<LinieReteta>;
  ingredient: number | null;
  cantitate: string;
}

const INVALIDA = 'Cantitate invalidă (ex. 0,250 pentru 250 de grame).';

// Each add gets its own number, and its own place in the screen's queue.
let adaugari = 0;

const cheieLinie = (l: LinieReteta) => `retete:scoate:${l.produs_id}:${l.ingredient_id}`;

// The recipe of one product: the quantity of each ingredient in one sold piece.
export function ReteteTab({ scrieri }: { scrieri: CoadaScrieri }) {
  const [produse, setProduse] = useState<Lista<Produs>>(null);
  const [ingrediente, setIngrediente] = useState<Lista<Ingredient>>(null);
  const [reteta, setReteta] = useState<Reteta>({ produs: null, linii: null, ingredient: null, cantitate: '' });
  const [mesaj, setMesaj] = useState<string | null>(null);
  // The messages beside the recipe lines.
  const t = useTab<object>(scrieri);
  const montat = useMontat();
  const desenata = useRef(reteta);
  desenata.current = reteta;
  // The quantity of the last add queued for a product and an ingredient ("produs ingredient"),
  // until it ends: a tap that repeats it is stored by that add, and the button says so; any other
  // tap is queued after it.
  const deStocat = useRef(new Map<string, { cantitate: number; nr: number }>());

  const citesteProduse = () => scrieri.citeste(() => citesteLista(listaProduseActive, setProduse));
  const citesteIngrediente = () => scrieri.citeste(() => citesteLista(ingredienteActive, setIngrediente));

  useEffect(() => {
    citesteProduse();
    citesteIngrediente();
  }, []);

  const citesteReteta = (produs: number, salvat?: string) =>
    citesteLista(
      () => listaReteta(produs),
      (linii) => setReteta((r) => (r.produs === produs ? { ...r, linii } : r)),
      salvat,
    );

  function alegeProdus(produs: number | null) {
    setReteta((r) => ({ ...r, produs, linii: null }));
    if (produs !== null) scrieri.citeste(() => citesteReteta(produs));
  }

  const numeProdus = (id: number) => randuri(produse).find((p) => p.id === id)?.nume ?? `#${id}`;
  const pereche = (produs: number, ingredient: number) => `${produs} ${ingredient}`;

  function adaugaInReteta() {
    const { produs, ingredient, cantitate: text } = reteta;
    if (produs === null || ingredient === null) return;
    const cantitate = citesteCantitate(text);
    if (cantitate === null || cantitate <= 0) return setMesaj(INVALIDA);
    if (dincoloDeLimita(cantitate)) return setMesaj(LIMITA_CANTITATE);
    const cheie = pereche(produs, ingredient);
    if (deStocat.current.get(cheie)?.cantitate === cantitate) return;
    const nr = ++adaugari;
    deStocat.current.set(cheie, { cantitate, nr });
    const ing = randuri(ingrediente).find((i) => i.id === ingredient);
    const ce = `linia ${ing?.nume} ${cantitateScurta(cantitate)} ${ing?.um} / buc din rețeta ${numeProdus(produs)}`;
    const acelasi = (r: Reteta) => r.produs === produs && r.ingredient === ingredient && r.cantitate === text;
    // Its failure names it once the add row holds something else.
    const loc: Loc = (m) => {
      if (!montat()) return false;
      setMesaj(m === null || acelasi(desenata.current) ? m : nuSaSalvat([esec(ce, m)]));
      return true;
    };
    scrieCuMesaj(
      scrieri,
      `retete:adauga:${nr}`,
      loc,
      async () => {
        try {
          await seteazaReteta(produs, ingredient, cantitate);
        } finally {
          if (deStocat.current.get(cheie)?.nr === nr) deStocat.current.delete(cheie);
        }
        setReteta((r) => (acelasi(r) ? { ...r, ingredient: null, cantitate: '' } : r));
        await citesteReteta(produs, ce);
      },
      ce,
      // The product's line for that ingredient, whatever its quantity.
      `retete:${cheie}`,
    );
  }

  function scoateDinReteta(linie: LinieReteta) {
    const ce = `scoaterea ${linie.nume_ingredient} din rețeta ${numeProdus(linie.produs_id)}`;
    t.scrieRand(cheieLinie(linie), ce, async () => {
      await seteazaReteta(linie.produs_id, linie.ingredient_id, 0);
      await citesteReteta(linie.produs_id, ce);
    });
  }

  const cantitateScrisa = citesteCantitate(reteta.cantitate);
  const seAdauga =
    reteta.produs !== null &&
    reteta.ingredient !== null &&
    cantitateScrisa !== null &&
    deStocat.current.get(pereche(reteta.produs, reteta.ingredient))?.cantitate === cantitateScrisa;

  return (
    <div class="admin-tab">
      <div class="admin-form">
        <h3>Rețeta produsului</h3>
        <p class="setari-explicatie">
          La fiecare vânzare, ingredientele din rețetă se scad automat din stoc (descărcare de gestiune). Cantitățile
          sunt per o bucată vândută.
        </p>
        <MesajForm mesaj={mesaj} />
        <div class="form-randuri">
          {esteEsec(produse) ? (
            <EsecCitire esec={produse} eticheta="Produs" onReincearca={citesteProduse} />
          ) : (
            <Camp eticheta="Produs">
              <select
                value={reteta.produs === null ? '' : String(reteta.produs)}
                onChange={(e) => alegeProdus(e.currentTarget.value === '' ? null : Number(e.currentTarget.value))}
              >
                <option value="">{produse === null ? 'se încarcă…' : 'alege…'}</option>
                {produse?.map((p) => (
                  <option key={p.id} value={String(p.id)}>
                    {p.nume}
                  </option>
                ))}
              </select>
            </Camp>
          )}
        </div>
        {reteta.produs !== null && (
          <>
            <div class="admin-lista" style={{ marginTop: 12 }}>
              <StareLista
                lista={reteta.linii}
                gol="Produsul nu are încă rețetă."
                onReincearca={() => reteta.produs !== null && alegeProdus(reteta.produs)}
              >
                {(linii) =>
                  linii.map((l) => (
                    <Fragment key={l.id}>
                      <div class="admin-rand">
                        <span class="rand-nume">{l.nume_ingredient}</span>
                        <span class="rand-detaliu">
                          {cantitateScurta(l.cantitate)} {l.um} / buc
                        </span>
                        <button
                          class="btn-mic btn-mic-secundar"
                          disabled={t.ocupatRand(cheieLinie(l))}
                          onClick={() => scoateDinReteta(l)}
                        >
                          {t.ocupatRand(cheieLinie(l)) ? 'Se scoate…' : 'Scoate'}
                        </button>
                      </div>
                      <MesajForm mesaj={t.mesajRand(cheieLinie(l))} />
                    </Fragment>
                  ))
                }
              </StareLista>
            </div>
            <div class="form-randuri" style={{ marginTop: 12 }}>
              <AlegeIngredient
                ingrediente={ingrediente}
                ales={reteta.ingredient}
                onAlege={(ingredient) => setReteta((r) => ({ ...r, ingredient }))}
                onReincearca={citesteIngrediente}
              />
              <CampText
                eticheta="Cantitate / buc"
                inputMode="decimal"
                placeholder="0,250"
                valoare={reteta.cantitate}
                onText={(cantitate) => setReteta((r) => ({ ...r, cantitate }))}
              />
            </div>
            <div class="form-butoane">
              <button class="btn-salveaza" disabled={seAdauga} onClick={adaugaInReteta}>
                {seAdauga ? 'Se adaugă…' : 'Adaugă în rețetă'}
              </button>
            </div>
          </>
        )}
      </div>
    </div>
  );
}
