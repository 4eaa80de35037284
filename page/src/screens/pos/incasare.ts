// The charge of one order, from the record to the close; the order screen runs it, and so does
// anything else that finishes an order as the screen would. With a receipt folder set, the order
// is first recorded as being charged, by a statement that only an open order without a record
// and with lines takes; from then on its lines take no change, and every attempt writes the same
// file (the name keeps the time of the record) with the same lines, mode and table, then closes.
// A receipt file that could not be written takes back the record this attempt made.
import {
  CHEIE_FOLDER_BON_FISCAL,
  citesteSetari,
  inchideComanda,
  inregistreazaIncasarea,
  liniiComanda,
  retrageIncasarea,
  stareComanda,
} from '../../data';
import type { LinieComanda, ModPlata } from '../../data';
import { scrieBonFiscal } from '../../tickets';
import { textEroare } from '../comune/textEroare';

export type RezultatIncasare =
  // Closed: with a folder set, its receipt file is in it.
  | { fel: 'inchisa' }
  // Closed or cancelled by someone else: nothing was written.
  | { fel: 'nedeschisa'; status: 'inchisa' | 'anulata' | null }
  // Another opening recorded a charge meanwhile, in `mod`: the bill is final and nothing was written.
  | { fel: 'inregistrata'; mod: ModPlata }
  // The stored lines are not those shown: nothing stays recorded and nothing was written.
  | { fel: 'schimbata' }
  // The record or the receipt file failed: no receipt is due from this attempt. `mod` is the
  // charge still recorded, if one stays (one this attempt did not make, or could not take back).
  | { fel: 'eroareBon'; text: string; mod: ModPlata | null }
  // The receipt file is written (when one is due) but the close failed: the record stays.
  | { fel: 'eroareInchidere'; text: string; mod: ModPlata | null };

type LinieAratata = Pick<LinieComanda, 'produs_id' | 'pret_unitar_bani' | 'cantitate'>;

const aceleasiLinii = (a: readonly LinieAratata[], b: readonly LinieAratata[]) =>
  a.length === b.length &&
  a.every((l, i) => l.produs_id === b[i].produs_id && l.pret_unitar_bani === b[i].pret_unitar_bani && l.cantitate === b[i].cantitate);

// Charges order `comandaId` in `mod`. `aratate` are the lines the staff saw when they tapped:
// a charge this attempt records goes ahead only on those same stored lines. Null when the bill
// is already final (a recorded charge is finished, in its own mode) or when no screen shows it.
export async function incaseazaComanda(
  comandaId: number,
  mod: ModPlata,
  aratate: readonly LinieAratata[] | null,
): Promise<RezultatIncasare> {
  let facuta: { mod: ModPlata; moment: string } | null = null;
  let inregistrata: ModPlata | null = null;
  let folder: string | undefined;
  try {
    folder = (await citesteSetari())[CHEIE_FOLDER_BON_FISCAL] || undefined;
    if (folder !== undefined) {
      const moment = String(Date.now());
      if (await inregistreazaIncasarea(comandaId, mod, moment)) facuta = { mod, moment };
    }
    const stare = await stareComanda(comandaId);
    if (stare === undefined) return { fel: 'nedeschisa', status: null };
    if (stare.status !== 'deschisa') return { fel: 'nedeschisa', status: stare.status };
    inregistrata = stare.mod_plata;
    if (facuta === null && inregistrata !== null && aratate !== null) return { fel: 'inregistrata', mod: inregistrata };
    // Open, without a record, refused the record: it has no line left.
    if (folder !== undefined && inregistrata === null) return { fel: 'schimbata' };
    if (folder !== undefined && inregistrata !== null && stare.moment_bon !== null) {
      // Recorded, so these lines are the ones the close will total.
      const linii = await liniiComanda(comandaId);
      if (facuta !== null && aratate !== null && !aceleasiLinii(linii, aratate)) {
        await retrageIncasarea(comandaId, facuta.mod, facuta.moment);
        return { fel: 'schimbata' };
      }
      await scrieBonFiscal(folder, comandaId, stare.nume_masa, linii, inregistrata, stare.moment_bon);
    }
  } catch (e) {
    if (facuta !== null) {
      const { mod: m, moment } = facuta;
      const retrasa = await retrageIncasarea(comandaId, m, moment).then(
        () => true,
        () => false,
      );
      inregistrata = retrasa ? null : m;
    }
    return { fel: 'eroareBon', text: textEroare(e), mod: inregistrata };
  }
  try {
    await inchideComanda(comandaId, inregistrata ?? mod);
  } catch (e) {
    return { fel: 'eroareInchidere', text: textEroare(e), mod: inregistrata };
  }
  return { fel: 'inchisa' };
}
