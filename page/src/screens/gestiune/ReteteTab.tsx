import { useEffect, useState } from 'preact/hooks';
import { listaIngrediente, listaProduseActive, listaReteta, seteazaReteta } from '../../data';
import type { Ingredient, LinieReteta, Produs } from '../../data';
import { cantitateScurta, citesteCantitate } from '../../format';
import { Camp } from '../comune/Camp';
import { CampText } from '../comune/CampText';
import { AlegeIngredient } from './AlegeIngredient';
import type { CoadaScrieri } from '../comune/coadaScrieri';
import { scrieCuMesaj } from '../comune/scriereCuMesaj';

// The chosen product and the recipe lines shown, kept together: lines are shown only when they
// are the answer for the product chosen last, whatever order the reads answer in.
interface Reteta {
  produs: number | null;
  linii: LinieReteta[] | null;
}

// The recipe of one product: the quantity of each ingredient in one sold piece.
export function ReteteTab({ scrieri }: { scrieri: CoadaScrieri }) {
  const [produse, setProduse] = useState<Produs[]>([]);
  const [ingrediente, setIngrediente] = useState<Ingredient[]>([]);
  const [reteta, setReteta] = useState<Reteta>({ produs: null, linii: null });
  const [ingredientAles, setIngredientAles] = useState<number | null>(null);
  const [cantitate, setCantitate] = useState('');
  const [mesaj, setMesaj] = useState<string | null>(null);

  useEffect(() => {
    scrieri.dupaScrieri(async () => setProduse(await listaProduseActive()));
    scrieri.dupaScrieri(async () => setIngrediente((await listaIngrediente()).filter((i) => i.activ === 1)));
  }, []);

  async function citesteReteta(produs: number) {
    const linii = await listaReteta(produs);
    setReteta((r) => (r.produs === produs ? { produs, linii } : r));
  }

  function alegeProdus(produs: number | null) {
    setReteta({ produs, linii: null });
    if (produs === null) return;
    scrieri.dupaScrieri(() => citesteReteta(produs));
  }

  function adaugaInReteta() {
    const produs = reteta.produs;
    if (produs === null || ingredientAles === null) return;
    const ingredient = ingredientAles;
    const cant = citesteCantitate(cantitate);
    if (cant === null || cant <= 0) return setMesaj('Cantitate invalidă (ex. 0,250 pentru 250 de grame).');
    scrieCuMesaj(scrieri, 'adauga in reteta', setMesaj, async () => {
      await seteazaReteta(produs, ingredient, cant);
      setIngredientAles(null);
      setCantitate('');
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
              <option value="">alege…</option>
              {produse.map((p) => (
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
              <AlegeIngredient ingrediente={ingrediente} ales={ingredientAles} onAlege={setIngredientAles} />
              <CampText
                eticheta="Cantitate / buc"
                inputMode="decimal"
                placeholder="0,250"
                valoare={cantitate}
                onText={setCantitate}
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
