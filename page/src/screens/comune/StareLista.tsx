import type { ComponentChildren } from 'preact';
import { EsecCitire } from './EsecCitire';
import { esteEsec, SE_INCARCA, type Lista } from './citesteLista';

// The rows of a list, or what stands in their place: "Se încarcă…" until the first answer, the
// failure of the last read with "Reîncearcă", or the note of an empty list.
export function StareLista<T>({
  lista,
  gol,
  onReincearca,
  children,
}: {
  lista: Lista<T>;
  gol?: string;
  onReincearca: () => void;
  children: (randuri: T[]) => ComponentChildren;
}) {
  if (lista === null) return <p class="setari-explicatie">{SE_INCARCA}</p>;
  if (esteEsec(lista)) return <EsecCitire esec={lista} onReincearca={onReincearca} />;
  if (lista.length === 0 && gol !== undefined) return <p class="setari-explicatie">{gol}</p>;
  return <>{children(lista)}</>;
}
