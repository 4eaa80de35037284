import { useEffect, useState } from 'preact/hooks';
import { salveazaNir } from '../../data';
import type { Ingredient } from '../../data';
import { CampText } from '../comune/CampText';
import { AlegeIngredient, ingredienteActive } from './AlegeIngredient';
import { liniiNir, randNirGol, type RandNir } from './randuriNir';
import type { CoadaScrieri } from '../comune/coadaScrieri';
import { scrieCuMesaj } from '../comune/scriereCuMesaj';
import { citesteLista, type Lista } from '../comune/citesteLista';
import { numeCurat } from '../../caractereControl';
import { LIMITA_STOC } from './limitaStoc';

const RANDURI_INVALIDE = 'Verifică rândurile: ingredient, cantitate pozitivă și preț valid.';

// A goods receipt: its number, its supplier and rows of ingredient, quantity and unit price.
// Rows are only added; a row left empty is skipped when the receipt is stored.
export function NirTab({ scrieri }: { scrieri: CoadaScrieri }) {
  const [ingrediente, setIngrediente] = useState<Lista<Ingredient>>(null);
  const [numar, setNumar] = useState('');
  const [furnizor, setFurnizor] = useState('');
  const [randuri, setRanduri] = useState<RandNir[]>([randNirGol]);
  const [mesaj, setMesaj] = useState<string | null>(null);

  useEffect(() => {
    scrieri.citeste(() => citesteLista(ingredienteActive, setIngrediente));
  }, []);

  function schimbaRand(index: number, schimbare: Partial<RandNir>) {
    setRanduri((rs) => rs.map((r, i) => (i === index ? { ...r, ...schimbare } : r)));
  }

  function inregistreazaNir() {
    const nr = numeCurat(numar);
    const furn = numeCurat(furnizor);
    if (nr === '') return setMesaj('Numărul NIR / facturii e obligatoriu.');
    if (furn === '') return setMesaj('Furnizorul e obligatoriu.');
    const linii = liniiNir(randuri);
    if (linii === null) return setMesaj(RANDURI_INVALIDE);
    if (linii.length === 0) return setMesaj('Adaugă cel puțin un rând.');
    scrieCuMesaj(scrieri, 'nir', setMesaj, async () => {
      // Refused as well when a stock, as stored, would leave the bound of a stock or, beyond it,
      // move further away: also when another page's write has moved it since.
      if (!(await salveazaNir(nr, furn, linii))) return setMesaj(LIMITA_STOC);
      setNumar('');
      setFurnizor('');
      setRanduri([randNirGol]);
      setMesaj('NIR salvat — stocurile au fost actualizate.');
    });
  }

  return (
    <div class="admin-tab">
      <div class="admin-form">
        <h3>Recepție marfă (NIR)</h3>
        {mesaj !== null && <p class="form-eroare">{mesaj}</p>}
        <div class="form-randuri">
          <CampText eticheta="Nr. NIR / factură" valoare={numar} onText={setNumar} />
          <CampText eticheta="Furnizor" valoare={furnizor} onText={setFurnizor} />
        </div>
        {randuri.map((r, i) => (
          <div key={i} class="form-randuri nir-rand" style={{ marginTop: 10 }}>
            <AlegeIngredient
              ingrediente={ingrediente}
              ales={r.ingredient_id}
              onAlege={(id) => schimbaRand(i, { ingredient_id: id })}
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
          <button class="btn-renunta" onClick={() => setRanduri((rs) => [...rs, randNirGol])}>
            + Rând nou
          </button>
          <button class="btn-salveaza" onClick={inregistreazaNir}>
            Salvează NIR
          </button>
        </div>
      </div>
    </div>
  );
}
