import { useEffect, useState } from 'preact/hooks';
import { activeazaIngredient, actualizeazaIngredient, ajusteazaStoc, listaIngrediente, salveazaIngredient } from '../../data';
import type { DateIngredient, Ingredient } from '../../data';
import { cantitateScurta, cantitateTreiZecimale, citesteCantitate, dincoloDeLimita } from '../../format';
import { FormularAjustare } from './FormularAjustare';
import { FormularIngredient, type ValoriIngredient } from './FormularIngredient';
import { MesajForm } from '../comune/MesajForm';
import { RandCatalog } from '../comune/RandCatalog';
import { StareLista } from '../comune/StareLista';
import type { CoadaScrieri } from '../comune/coadaScrieri';
import { citesteLista, randuri, type Lista } from '../comune/citesteLista';
import { useTab } from '../comune/useTab';
import { deschideRand, scriereRand, type Editare } from '../comune/editare';
import { numeCurat } from '../../caractereControl';
import { LIMITA_CANTITATE, LIMITA_STOC } from './limitaStoc';

interface ValoriAjustare {
  // The ingredient's row as listed when the form was opened.
  ingredient: Ingredient;
  cantitate: string;
}

const EDITARE: Editare<Ingredient, DateIngredient, DateIngredient> = {
  coloane: [
    ['nume', 'nume'],
    ['um', 'um'],
  ],
  texte: (i) => ({ nume: i.nume, um: i.um }),
};

const CANTITATE_INVALIDA = 'Cantitate invalidă. Folosește + pentru plus de stoc, - pentru scădere.';

// The ingredients with their stock, the ingredient form and the adjustment form, which are
// independent: both can be open at once, each with its own message.
export function StocTab({ scrieri }: { scrieri: CoadaScrieri }) {
  const [ingrediente, setIngrediente] = useState<Lista<Ingredient>>(null);
  const t = useTab<{ ingredient: ValoriIngredient; ajustare: ValoriAjustare }>(scrieri);

  const reincarca = (salvat?: string) => citesteLista(listaIngrediente, setIngrediente, salvat);
  const reincearca = () => scrieri.citeste(() => reincarca());

  useEffect(reincearca, []);

  function salveazaFormular() {
    const form = t.form('ingredient');
    if (!form || t.ocupat('ingredient')) return;
    const nume = numeCurat(form.valori.nume);
    const um = form.valori.um.trim();
    if (nume === '') return t.seteazaMesaj('ingredient', 'Numele ingredientului e obligatoriu.');
    if (um === '') return t.seteazaMesaj('ingredient', 'Unitatea de măsură e obligatorie (kg, l, buc).');
    t.scrie(
      'ingredient',
      scriereRand(EDITARE, form.valori, {
        ce: `ingredientul ${nume}`,
        citit: `Ingredientul ${form.valori.citit?.texte.nume ?? ''}`,
        date: { nume, um },
        insereaza: salveazaIngredient,
        actualizeaza: actualizeazaIngredient,
        citeste: reincarca,
      }),
    );
  }

  // Refused as well when the stock, as stored, would leave the bound of a stock or, beyond it,
  // move further away.
  function aplicaAjustare() {
    const form = t.form('ajustare');
    if (!form || t.ocupat('ajustare')) return;
    const cantitate = citesteCantitate(form.valori.cantitate);
    if (cantitate === null || cantitate === 0) return t.seteazaMesaj('ajustare', CANTITATE_INVALIDA);
    if (dincoloDeLimita(cantitate)) return t.seteazaMesaj('ajustare', LIMITA_CANTITATE);
    const { ingredient } = form.valori;
    const ce = `ajustarea stocului de ${ingredient.nume} cu ${cantitate > 0 ? '+' : ''}${cantitateScurta(cantitate)} ${ingredient.um}`;
    t.scrie('ajustare', {
      ce,
      scrie: async () => {
        if (!(await ajusteazaStoc(ingredient.id, cantitate, 'ajustare manuala (inventar)'))) throw new Error(LIMITA_STOC);
      },
      apoi: () => reincarca(ce),
    });
  }

  const cheieRand = (ing: Ingredient) => `stoc:rand:${ing.id}`;

  function comutaActiv(ing: Ingredient) {
    const activ = ing.activ === 0;
    const ce = `${activ ? 'activarea' : 'dezactivarea'} ingredientului ${ing.nume}`;
    t.scrieRand(cheieRand(ing), ce, async () => {
      await activeazaIngredient(ing.id, activ);
      await reincarca(ce);
    });
  }

  const formIngredient = t.form('ingredient');
  const formAjustare = t.form('ajustare');
  // A form kept open after its adjustment shows the stock as read since.
  const deAjustat =
    formAjustare && (randuri(ingrediente).find((i) => i.id === formAjustare.valori.ingredient.id) ?? formAjustare.valori.ingredient);

  return (
    <div class="admin-tab">
      <div class="admin-actiuni">
        <button class="btn-adauga" onClick={() => t.deschide('ingredient', { nume: '', um: 'kg' })}>
          + Adaugă ingredient
        </button>
      </div>
      <MesajForm mesaj={t.mesaj} />
      {formIngredient && (
        <FormularIngredient
          key={formIngredient.nr}
          nr={formIngredient.nr}
          valori={formIngredient.valori}
          mesaj={formIngredient.mesaj}
          seSalveaza={t.ocupat('ingredient')}
          onSchimba={(schimbare) => t.schimba('ingredient', (v) => ({ ...v, ...schimbare }))}
          onSalveaza={salveazaFormular}
          onRenunta={() => t.renunta('ingredient')}
        />
      )}
      {formAjustare && deAjustat && (
        <FormularAjustare
          key={formAjustare.nr}
          nr={formAjustare.nr}
          ingredient={deAjustat}
          cantitate={formAjustare.valori.cantitate}
          mesaj={formAjustare.mesaj}
          seAplica={t.ocupat('ajustare')}
          onText={(cantitate) => t.schimba('ajustare', (v) => ({ ...v, cantitate }))}
          onAplica={aplicaAjustare}
          onRenunta={() => t.renunta('ajustare')}
        />
      )}
      <div class="admin-lista">
        <StareLista lista={ingrediente} onReincearca={reincearca}>
          {(rs) =>
            rs.map((ing) => (
              <RandCatalog
                key={ing.id}
                activ={ing.activ}
                onEditeaza={() => t.deschide('ingredient', deschideRand(EDITARE, ing))}
                onComuta={() => comutaActiv(ing)}
                seComuta={t.ocupatRand(cheieRand(ing))}
                mesaj={t.mesajRand(cheieRand(ing))}
              >
                <span class="rand-nume">{ing.nume}</span>
                <span class={ing.stoc !== null && ing.stoc < 0 ? 'rand-detaliu stoc-negativ' : 'rand-detaliu'}>
                  {cantitateTreiZecimale(ing.stoc)} {ing.um}
                </span>
                <button class="btn-mic" onClick={() => t.deschide('ajustare', { ingredient: ing, cantitate: '' })}>
                  Ajustează
                </button>
              </RandCatalog>
            ))
          }
        </StareLista>
      </div>
    </div>
  );
}
