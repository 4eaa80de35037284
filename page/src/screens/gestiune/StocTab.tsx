import { useEffect, useState } from 'preact/hooks';
import { activeazaIngredient, ajusteazaStoc, listaIngrediente, salveazaIngredient } from '../../data';
import type { Ingredient } from '../../data';
import { cantitateTreiZecimale, citesteCantitate } from '../../format';
import { FormularAjustare } from './FormularAjustare';
import { FormularIngredient } from './FormularIngredient';
import { RandCatalog } from '../comune/RandCatalog';
import type { CoadaScrieri } from '../comune/coadaScrieri';
import { scrieCuMesaj } from '../comune/scriereCuMesaj';
import { citesteLista, SE_INCARCA, type Lista } from '../comune/citesteLista';
import { numeCurat } from '../../caractereControl';
import { LIMITA_STOC } from './limitaStoc';

// Each opening of a form gets its own number: a write ends by closing the form it came from,
// never one opened after its tap.
let deschideri = 0;

interface FormIngredient {
  nr: number;
  id?: number;
  nume: string;
  um: string;
}

interface FormAjustare {
  nr: number;
  ingredient: Ingredient;
}

const CANTITATE_INVALIDA = 'Cantitate invalidă. Folosește + pentru plus de stoc, - pentru scădere.';

// The ingredients with their stock, the ingredient form and the adjustment form, which are
// independent: both can be open at once.
export function StocTab({ scrieri }: { scrieri: CoadaScrieri }) {
  const [ingrediente, setIngrediente] = useState<Lista<Ingredient>>(null);
  const [formIngredient, setFormIngredient] = useState<FormIngredient | null>(null);
  const [formAjustare, setFormAjustare] = useState<FormAjustare | null>(null);
  const [mesaj, setMesaj] = useState<string | null>(null);

  const reincarca = () => citesteLista(listaIngrediente, setIngrediente);

  useEffect(() => {
    scrieri.citeste(reincarca);
  }, []);

  function deschideIngredient(form: Omit<FormIngredient, 'nr'>) {
    setMesaj(null);
    setFormIngredient({ nr: ++deschideri, ...form });
  }

  function deschideAjustare(ingredient: Ingredient) {
    setMesaj(null);
    setFormAjustare({ nr: ++deschideri, ingredient });
  }

  function salveazaFormular(form: FormIngredient, numeScris: string, umScris: string) {
    const nume = numeCurat(numeScris);
    const um = umScris.trim();
    if (nume === '') return setMesaj('Numele ingredientului e obligatoriu.');
    if (um === '') return setMesaj('Unitatea de măsură e obligatorie (kg, l, buc).');
    scrieCuMesaj(scrieri, `ingredient ${form.nr}`, setMesaj, async () => {
      await salveazaIngredient({ nume, um }, form.id);
      setFormIngredient((f) => (f?.nr === form.nr ? null : f));
      await reincarca();
    });
  }

  // Refused as well when the stock, as stored, would leave the bound of a stock or, beyond it,
  // move further away.
  function aplicaAjustare(form: FormAjustare, text: string) {
    const cantitate = citesteCantitate(text);
    if (cantitate === null || cantitate === 0) return setMesaj(CANTITATE_INVALIDA);
    scrieCuMesaj(scrieri, `ajustare ${form.nr}`, setMesaj, async () => {
      if (!(await ajusteazaStoc(form.ingredient.id, cantitate, 'ajustare manuala (inventar)'))) {
        return setMesaj(LIMITA_STOC);
      }
      setFormAjustare((f) => (f?.nr === form.nr ? null : f));
      await reincarca();
    });
  }

  function comutaActiv(ing: Ingredient) {
    scrieCuMesaj(scrieri, `activ ${ing.id}`, setMesaj, async () => {
      await activeazaIngredient(ing.id, ing.activ === 0);
      await reincarca();
    });
  }

  return (
    <div class="admin-tab">
      <div class="admin-actiuni">
        <button class="btn-adauga" onClick={() => deschideIngredient({ nume: '', um: 'kg' })}>
          + Adaugă ingredient
        </button>
      </div>
      {mesaj !== null && <p class="form-eroare">{mesaj}</p>}
      {formIngredient && (
        <FormularIngredient
          key={formIngredient.nr}
          nr={formIngredient.nr}
          nou={formIngredient.id === undefined}
          nume={formIngredient.nume}
          um={formIngredient.um}
          onSalveaza={(nume, um) => salveazaFormular(formIngredient, nume, um)}
          onRenunta={() => setFormIngredient(null)}
        />
      )}
      {formAjustare && (
        <FormularAjustare
          key={formAjustare.nr}
          nr={formAjustare.nr}
          ingredient={formAjustare.ingredient}
          onAplica={(text) => aplicaAjustare(formAjustare, text)}
          onRenunta={() => setFormAjustare(null)}
        />
      )}
      <div class="admin-lista">
        {ingrediente === null && <p class="setari-explicatie">{SE_INCARCA}</p>}
        {ingrediente?.map((ing) => (
          <RandCatalog
            key={ing.id}
            activ={ing.activ}
            onEditeaza={() => deschideIngredient({ id: ing.id, nume: ing.nume, um: ing.um })}
            onComuta={() => comutaActiv(ing)}
          >
            <span class="rand-nume">{ing.nume}</span>
            <span class={ing.stoc !== null && ing.stoc < 0 ? 'rand-detaliu stoc-negativ' : 'rand-detaliu'}>
              {cantitateTreiZecimale(ing.stoc)} {ing.um}
            </span>
            <button class="btn-mic" onClick={() => deschideAjustare(ing)}>
              Ajustează
            </button>
          </RandCatalog>
        ))}
      </div>
    </div>
  );
}
