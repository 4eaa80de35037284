import { useEffect, useState } from 'preact/hooks';
import { salveazaNir } from '../../data';
import type { Ingredient } from '../../data';
import { CampText } from '../comune/CampText';
import { MesajForm } from '../comune/MesajForm';
import { AlegeIngredient, ingredienteActive } from './AlegeIngredient';
import { liniiNir, randNirGol, type RandNir } from './randuriNir';
import type { CoadaScrieri } from '../comune/coadaScrieri';
import { citesteLista, type Lista } from '../comune/citesteLista';
import { useTab } from '../comune/useTab';
import { numeCurat } from '../../caractereControl';
import { LIMITA_STOC } from './limitaStoc';

interface ValoriNir {
  numar: string;
  furnizor: string;
  randuri: RandNir[];
}

const NIR_GOL: ValoriNir = { numar: '', furnizor: '', randuri: [randNirGol] };

// A goods receipt: its number, its supplier and rows of ingredient, quantity and unit price.
// Rows are only added; a row left empty is skipped when the receipt is stored.
export function NirTab({ scrieri }: { scrieri: CoadaScrieri }) {
  const [ingrediente, setIngrediente] = useState<Lista<Ingredient>>(null);
  const t = useTab<{ nir: ValoriNir }>(scrieri, { nir: NIR_GOL });
  const form = t.form('nir')!;
  const { numar, furnizor, randuri } = form.valori;
  const seSalveaza = t.ocupat('nir');
  const citesteIngrediente = () => scrieri.citeste(() => citesteLista(ingredienteActive, setIngrediente));

  useEffect(citesteIngrediente, []);

  const schimba = (schimbare: Partial<ValoriNir>) => t.schimba('nir', (v) => ({ ...v, ...schimbare }));

  function schimbaRand(index: number, schimbare: Partial<RandNir>) {
    t.schimba('nir', (v) => ({ ...v, randuri: v.randuri.map((r, i) => (i === index ? { ...r, ...schimbare } : r)) }));
  }

  function inregistreazaNir() {
    if (seSalveaza) return;
    const refuza = (mesaj: string) => t.seteazaMesaj('nir', mesaj);
    const nr = numeCurat(numar);
    const furn = numeCurat(furnizor);
    if (nr === '') return refuza('Numărul NIR / facturii e obligatoriu.');
    if (furn === '') return refuza('Furnizorul e obligatoriu.');
    const linii = liniiNir(randuri);
    if (typeof linii === 'string') return refuza(linii);
    if (linii.length === 0) return refuza('Adaugă cel puțin un rând.');
    // Emptied once stored while it still holds that receipt; one typed meanwhile stays, to be
    // stored by its own tap.
    t.scrie('nir', {
      ce: `NIR ${nr}`,
      scrie: async () => {
        // Refused as well when a stock, as stored, would leave the bound of a stock or, beyond
        // it, move further away: also when another page's write has moved it since.
        if (!(await salveazaNir(nr, furn, linii))) throw new Error(LIMITA_STOC);
      },
      gata: () => ({ valori: NIR_GOL, mesaj: 'NIR salvat — stocurile au fost actualizate.' }),
      // Its tab, opened again, is empty: told where the staff are, the receipt is not entered twice.
      spusDupa: () => `NIR salvat: ${nr}`,
    });
  }

  return (
    <div class="admin-tab">
      <div class="admin-form">
        <h3>Recepție marfă (NIR)</h3>
        <MesajForm mesaj={form.mesaj} />
        <div class="form-randuri">
          <CampText eticheta="Nr. NIR / factură" valoare={numar} onText={(numar) => schimba({ numar })} />
          <CampText eticheta="Furnizor" valoare={furnizor} onText={(furnizor) => schimba({ furnizor })} />
        </div>
        {randuri.map((r, i) => (
          <div key={i} class="form-randuri nir-rand" style={{ marginTop: 10 }}>
            <AlegeIngredient
              ingrediente={ingrediente}
              ales={r.ingredient_id}
              onAlege={(id) => schimbaRand(i, { ingredient_id: id })}
              onReincearca={citesteIngrediente}
            />
            <CampText
              eticheta="Cantitate"
              inputMode="decimal"
              valoare={r.cantitate}
              onText={(cantitate) => schimbaRand(i, { cantitate })}
            />
            <CampText
              eticheta="Preț unitar (lei, opțional)"
              inputMode="decimal"
              valoare={r.pret}
              onText={(pret) => schimbaRand(i, { pret })}
            />
          </div>
        ))}
        <div class="form-butoane">
          <button class="btn-renunta" onClick={() => t.schimba('nir', (v) => ({ ...v, randuri: [...v.randuri, randNirGol] }))}>
            + Rând nou
          </button>
          <button class="btn-salveaza" disabled={seSalveaza} onClick={inregistreazaNir}>
            {seSalveaza ? 'Se salvează…' : 'Salvează NIR'}
          </button>
        </div>
      </div>
    </div>
  );
}
