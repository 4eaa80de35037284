import { useEffect, useRef, useState } from 'preact/hooks';
import { listaProduseActive, listaReteta, seteazaReteta } from '../../data';
import type { Ingredient, LinieReteta, Produs } from '../../data';
import { cantitateScurta, citesteCantitate } from '../../format';
import { Camp } from '../comune/Camp';
import { CampText } from '../comune/CampText';
import { AlegeIngredient, ingredienteActive } from './AlegeIngredient';
import type { CoadaScrieri } from '../comune/coadaScrieri';
import { scrieCuMesaj } from '../comune/scriereCuMesaj';
import { citesteLista, type Lista } from '../comune/citesteLista';

// The chosen product and the recipe lines shown, kept together: lines are shown only when they
// are the answer for the product chosen last, whatever order the reads answer in. With them the
// add row, so that an add that ends empties it only while it still shows what that add stored.
interface Reteta {
  produs: number | null;
  linii: LinieReteta[] | null;
  ingredient: number | null;
  cantitate: string;
}

// Each add gets its own number, and its own place in the screen's queue.
let adaugari = 0;

// The recipe of one product: the quantity of each ingredient in one sold piece.
export function ReteteTab({ scrieri }: { scrieri: CoadaScrieri }) {
  const [produse, setProduse] = useState<Lista<Produs>>(null);
  const [ingrediente, setIngrediente] = useState<Lista<Ingredient>>(null);
  const [reteta, setReteta] = useState<Reteta>({ produs: null, linii: null, ingredient: null, cantitate: '' });
  const [mesaj, setMesaj] = useState<string | null>(null);
  // The quantity of the last add queued for a product and an ingredient ("produs ingredient"),
  // until it ends: a tap that repeats it is stored by that add; any other tap is queued after it.
  const deStocat = useRef(new Map<string, { cantitate: number; nr: number }>());

  useEffect(() => {
    scrieri.citeste(() => citesteLista(listaProduseActive, setProduse));
    scrieri.citeste(() => citesteLista(ingredienteActive, setIngrediente));
  }, []);

  async function citesteReteta(produs: number) {
    const linii = await listaReteta(produs);
    setReteta((r) => (r.produs === produs ? { ...r, linii } : r));
  }

  function alegeProdus(produs: number | null) {
    setReteta((r) => ({ ...r, produs, linii: null }));
    if (produs === null) return;
    scrieri.citeste(() => citesteReteta(produs));
  }

  function adaugaInReteta() {
    const { produs, ingredient, cantitate: text } = reteta;
    if (produs === null || ingredient === null) return;
    const cantitate = citesteCantitate(text);
    if (cantitate === null || cantitate <= 0) return setMesaj('Cantitate invalidă (ex. 0,250 pentru 250 de grame).');
    const pereche = `${produs} ${ingredient}`;
    if (deStocat.current.get(pereche)?.cantitate === cantitate) return;
    const nr = ++adaugari;
    deStocat.current.set(pereche, { cantitate, nr });
    scrieCuMesaj(scrieri, `adauga in reteta ${nr}`, setMesaj, async () => {
      try {
        await seteazaReteta(produs, ingredient, cantitate);
      } finally {
        if (deStocat.current.get(pereche)?.nr === nr) deStocat.current.delete(pereche);
      }
      setReteta((r) =>
        r.produs === produs && r.ingredient === ingredient && r.cantitate === text ? { ...r, ingredient: null, cantitate: '' } : r,
      );
      await citesteReteta(produs);
    });
  }

  function scoateDinReteta(linie: LinieReteta) {
    scrieCuMesaj(scrieri, `scoate ${linie.produs_id} ${linie.ingredient_id}`, setMesaj, async () => {
      await seteazaReteta(linie.produs_id, linie.ingredient_id, 0);
      await citesteReteta(linie.produs_id);
    });
  }

  return (
    <div class="admin-tab">
      <div class="admin-form">
        <h3>Rețeta produsului</h3>
        <p class="setari-explicatie">
          La fiecare vânzare, ingredientele din rețetă se scad automat din stoc (descărcare de gestiune). Cantitățile
          sunt per o bucată vândută.
        </p>
        {mesaj !== null && <p class="form-eroare">{mesaj}</p>}
        <div class="form-randuri">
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
        </div>
        {reteta.produs !== null && (
          <>
            <div class="admin-lista" style={{ marginTop: 12 }}>
              {reteta.linii?.length === 0 && <p class="setari-explicatie">Produsul nu are încă rețetă.</p>}
              {reteta.linii?.map((l) => (
                <div key={l.id} class="admin-rand">
                  <span class="rand-nume">{l.nume_ingredient}</span>
                  <span class="rand-detaliu">
                    {cantitateScurta(l.cantitate)} {l.um} / buc
                  </span>
                  <button class="btn-mic btn-mic-secundar" onClick={() => scoateDinReteta(l)}>
                    Scoate
                  </button>
                </div>
              ))}
            </div>
            <div class="form-randuri" style={{ marginTop: 12 }}>
              <AlegeIngredient
                ingrediente={ingrediente}
                ales={reteta.ingredient}
                onAlege={(ingredient) => setReteta((r) => ({ ...r, ingredient }))}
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
              <button class="btn-salveaza" onClick={adaugaInReteta}>
                Adaugă în rețetă
              </button>
            </div>
          </>
        )}
      </div>
    </div>
  );
}
