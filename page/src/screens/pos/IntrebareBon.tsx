import { INTREBARE_BON } from '../../tickets';

interface Props {
  // The answer is on its way: neither button takes a tap.
  ocupat: boolean;
  onRaspuns: (iesit: boolean) => void;
}

// Asked when only the register can tell whether the order's receipt reached it. The answer is
// final for that receipt: it came out, and the order closes as charged; it did not, and the sale
// is charged again.
export function IntrebareBon({ ocupat, onRaspuns }: Props) {
  return (
    <div class="intrebare-bon" role="alertdialog" aria-busy={ocupat}>
      <p class="intrebare-bon-text">{INTREBARE_BON}</p>
      <div class="intrebare-bon-butoane">
        <button class="btn-plata" disabled={ocupat} onClick={() => onRaspuns(true)}>
          Bonul a ieșit
        </button>
        <button class="btn-plata" disabled={ocupat} onClick={() => onRaspuns(false)}>
          Bonul nu a ieșit
        </button>
      </div>
    </div>
  );
}
