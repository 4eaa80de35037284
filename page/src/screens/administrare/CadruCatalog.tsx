import type { ComponentChildren } from 'preact';
import { Formular } from '../comune/Formular';
import { MesajForm } from '../comune/MesajForm';
import { RandCatalog } from '../comune/RandCatalog';
import type { Catalog, Formular as ValoriFormular, RandActivabil } from './useCatalog';

interface Props<R extends RandActivabil, F extends { nume: string }> {
  catalog: Catalog<R, F>;
  // The add button's text, and the form's heading for a new row and for an edited one.
  eticheta: string;
  titluri: readonly [nou: string, editare: string];
  // The fields of the open form.
  campuri: (form: ValoriFormular<F>) => ComponentChildren;
  randuri: readonly R[];
  // The items a list row shows before its buttons.
  rand: (rand: R) => ComponentChildren;
}

// The frame of a catalogue tab: the add button, the form while open (else the message line, where
// a refusal or a failure without a form shows), the list of every row.
export function CadruCatalog<R extends RandActivabil, F extends { nume: string }>({
  catalog: t,
  eticheta,
  titluri,
  campuri,
  randuri,
  rand,
}: Props<R, F>) {
  const f = t.form;
  return (
    <div class="admin-tab">
      <div class="admin-actiuni">
        <button class="btn-adauga" onClick={t.adauga}>
          {eticheta}
        </button>
      </div>
      {f ? (
        <Formular
          titlu={f.id === undefined ? titluri[0] : titluri[1]}
          mesaj={t.mesaj}
          nr={t.nrForm}
          onSalveaza={t.salveazaFormular}
          onRenunta={t.renunta}
        >
          {campuri(f)}
        </Formular>
      ) : (
        <MesajForm mesaj={t.mesaj} />
      )}
      <div class="admin-lista">
        {randuri.map((r) => (
          <RandCatalog key={r.id} activ={r.activ} onEditeaza={() => t.editeaza(r)} onComuta={() => t.comutaActiv(r)}>
            {rand(r)}
          </RandCatalog>
        ))}
      </div>
    </div>
  );
}
