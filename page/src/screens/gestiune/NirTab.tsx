import { useEffect, useState } from 'preact/hooks';
import { listaIngrediente, salveazaNir } from '../../data';
import type { Ingredient } from '../../data';
import { CampText } from '../comune/CampText';
import { AlegeIngredient } from './AlegeIngredient';
import { liniiNir, randNirGol, type RandNir } from './randuriNir';
import type { CoadaScrieri } from '../comune/coadaScrieri';
import { scrieCuMesaj } from '../comune/scriereCuMesaj';

const RANDURI_INVALIDE = 'Verifică rândurile: ingredient, cantitate pozitivă și preț valid.';

// A goods receipt: its number, its supplier and rows of ingredient, quantity and unit price.
// Rows are only added; a row left empty is skipped when the receipt is stored.
export function NirTab({ scrieri }: { scrieri: CoadaScrieri }) {
  const [ingrediente, setIngrediente] = useState<Ingredient[]>([]);
  const [numar, setNumar] = useState('');
  const [furnizor, setFurnizor] = useState('');
  const [randuri, setRanduri] = useState<RandNir[]>([randNirGol]);
  const [mesaj, setMesaj] = useState<string | null>(null);

  useEffect(() => {
    scrieri.dupaScrieri(async () => setIngrediente((await listaIngrediente()).filter((i) => i.activ === 1)));
  }, []);

  function schimbaRand(index: number, schimbare: Partial<RandNir>) {
    setRanduri((rs) => rs.map((r, i) => (i === index ? { ...r, ...schimbare } : r)));
  }

  function inregistreazaNir() {
    const nr = numar.trim();
    const furn = furnizor.trim();
    if (nr === '') return setMesaj('Numărul NIR / facturii e obligatoriu.');
    if (furn === '') return setMesaj('Furnizorul e obligatoriu.');
    const linii = liniiNir(randuri);
    if (linii === null) return setMesaj(RANDURI_INVALIDE);
    if (linii.length === 0) return setMesaj('Adaugă cel puțin un rând.');
    scrieCuMesaj(scrieri, 'nir', setMesaj, async () => {
      // Refused as well when a stock, as stored, would leave the range of a stock.
      if (!(await salveazaNir(nr, furn, linii))) return setMesaj(RANDURI_INVALIDE);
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
          <div key={i} class="form-randuri" style={{ marginTop: 10 }}>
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
