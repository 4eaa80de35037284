import type { ComponentChildren } from 'preact';
import { Formular } from '../comune/Formular';
import { MesajForm } from '../comune/MesajForm';
import { RandCatalog } from '../comune/RandCatalog';
import { StareLista } from '../comune/StareLista';
import type { Lista } from '../comune/citesteLista';
import type { Catalog, Formular as ValoriFormular, RandActivabil } from './useCatalog';

interface Props<R extends RandActivabil, F extends { nume: string }, D> {
  catalog: Catalog<R, F, D>;
  // The add button's text, and the form's heading for a new row and for an edited one.
  eticheta: string;
  titluri: readonly [nou: string, editare: string];
  // The fields of the open form.
  campuri: (form: ValoriFormular<F, D>) => ComponentChildren;
  randuri: Lista<R>;
  // What the list shows above its rows (a second read's failure).
  deasupraListei?: ComponentChildren;
  // The items a list row shows before its buttons.
  rand: (rand: R) => ComponentChildren;
}

// The frame of a catalogue tab: the add button, the tab's line (the message of a form closed with
// "Renunță"), the form while open, the list of every row, each with the outcome of its last change.
export function CadruCatalog<R extends RandActivabil, F extends { nume: string }, D>({
  catalog: t,
  eticheta,
  titluri,
  campuri,
  randuri,
  deasupraListei,
  rand,
}: Props<R, F, D>) {
  const f = t.form;
  return (
    <div class="admin-tab">
      <div class="admin-actiuni">
        <button class="btn-adauga" onClick={t.adauga}>
          {eticheta}
        </button>
      </div>
      <MesajForm mesaj={t.mesaj} />
      {f && (
        <Formular
          titlu={f.id === undefined ? titluri[0] : titluri[1]}
          mesaj={t.mesajForm}
          nr={t.nrForm}
          ocupat={t.seSalveaza ? 'Se salvează…' : null}
          onSalveaza={t.salveazaFormular}
          onRenunta={t.renunta}
        >
          {campuri(f)}
        </Formular>
      )}
      <div class="admin-lista">
        {deasupraListei}
        <StareLista lista={randuri} onReincearca={t.reincearca}>
          {(rs) =>
            rs.map((r) => (
              <RandCatalog
                key={r.id}
                activ={r.activ}
                onEditeaza={() => t.editeaza(r)}
                onComuta={() => t.comutaActiv(r)}
                seComuta={t.seComuta(r)}
                mesaj={t.mesajRand(r)}
              >
                {rand(r)}
              </RandCatalog>
            ))
          }
        </StareLista>
      </div>
    </div>
  );
}
