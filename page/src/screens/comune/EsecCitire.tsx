import type { ComponentChildren } from 'preact';
import { salvatFaraLista } from './mesaje';
import { MesajForm } from './MesajForm';
import type { EsecLista } from './citesteLista';

// A read that failed, in place of what it would have shown: the host's text and "Reîncearcă".
export function EsecCitire({
  esec,
  eticheta,
  onReincearca,
}: {
  esec: EsecLista;
  // The field's label, for a choice whose options could not be read.
  eticheta?: ComponentChildren;
  onReincearca: () => void;
}) {
  return (
    <div class="citire-esuata">
      {eticheta}
      <MesajForm mesaj={esec.salvat === undefined ? esec.eroare : salvatFaraLista(esec.salvat, esec.eroare)} />
      <button class="btn-mic" onClick={onReincearca}>
        Reîncearcă
      </button>
    </div>
  );
}
