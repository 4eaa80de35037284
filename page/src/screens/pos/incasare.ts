// The charge of one order, from the record to the close; the order screen runs it, and so does
// anything else that finishes an order as the screen would. With a receipt folder set, the order
// is first recorded as being charged, by a statement that takes only an open order without a
// record whose stored lines are the ones shown; from then on its lines take no change, and the
// record stands until the order closes (unless its folder does not exist): every attempt, on any screen, writes the same file (the
// name keeps the time of the record) into the folder it began in, with the same lines, mode and
// table, and the host places a name once, so the connector gets one receipt. The close takes the
// order only under that record. Without a folder, the close itself takes only the lines shown.
import {
  CHEIE_FOLDER_BON_FISCAL,
  citesteSetari,
  inchideComanda,
  inregistreazaIncasarea,
  liniiComanda,
  retrageIncasarea,
  stareComanda,
} from '../../data';
import type { LinieAratata, ModPlata, StareComanda } from '../../data';
import { scrieBonFiscal } from '../../tickets';
import { textEroare } from '../comune/textEroare';

export type RezultatIncasare =
  // Closed by this attempt: with a folder set, its receipt is in it.
  | { fel: 'inchisa' }
  // Closed or cancelled by someone else, `mod` the mode of a close: nothing more was written.
  | { fel: 'nedeschisa'; status: 'inchisa' | 'anulata' | null; mod: ModPlata | null }
  // Another screen recorded a charge meanwhile, in `mod`: the bill is final and nothing was written.
  | { fel: 'inregistrata'; mod: ModPlata }
  // The stored lines are not those shown: nothing was recorded, written or closed.
  | { fel: 'schimbata' }
  // A read or write of the database failed before any receipt file: `text` says which. `mod` is
  // the charge recorded on the order, if one is known to be.
  | { fel: 'eroareBaza'; text: string; mod: ModPlata | null }
  // The receipt file could not be written: the record stands, to be finished in `mod`, unless
  // its folder does not exist (then `mod` is null and nothing stays recorded).
  | { fel: 'eroareBon'; text: string; mod: ModPlata | null }
  // The close failed; `bon` when the receipt is in the folder, so that a retry only closes.
  | { fel: 'eroareInchidere'; text: string; mod: ModPlata | null; bon: boolean };

// The host's own text for a receipt folder that does not exist.
const FOLDER_LIPSA = 'Folderul nu există: ';
const DIN_NOU = ' Comanda a rămas deschisă; încearcă din nou.';
const eroareBaza = (ce: string, e: unknown, mod: ModPlata | null = null): RezultatIncasare => ({
  fel: 'eroareBaza',
  text: `${ce}: ${textEroare(e)}.${DIN_NOU}`,
  mod,
});

// What a charge that changed nothing meets: the order as stored now.
function dupaRefuz(stare: StareComanda | undefined, facuta: boolean, aratate: readonly LinieAratata[] | null): RezultatIncasare {
  if (stare === undefined) return { fel: 'nedeschisa', status: null, mod: null };
  if (stare.status !== 'deschisa') return { fel: 'nedeschisa', status: stare.status, mod: stare.mod_incasat };
  if (stare.mod_plata !== null && !facuta && aratate !== null) return { fel: 'inregistrata', mod: stare.mod_plata };
  return { fel: 'schimbata' };
}

// Charges order `comandaId` in `mod`. `aratate` are the lines the staff saw when they tapped: a
// charge goes ahead only on those same stored lines. Null when the bill is already final (a
// recorded charge is finished, in its own mode) or when no screen shows it.
export async function incaseazaComanda(
  comandaId: number,
  mod: ModPlata,
  aratate: readonly LinieAratata[] | null,
): Promise<RezultatIncasare> {
  let folder: string | undefined;
  try {
    folder = (await citesteSetari())[CHEIE_FOLDER_BON_FISCAL] || undefined;
  } catch (e) {
    return eroareBaza('Nu pot citi setările', e);
  }
  let facuta = false;
  if (folder !== undefined) {
    try {
      // Finished with no screen showing it: on the lines as stored, as a screen would show them.
      const deInregistrat = aratate ?? (await liniiComanda(comandaId));
      facuta = await inregistreazaIncasarea(comandaId, mod, String(Date.now()), folder, deInregistrat);
    } catch (e) {
      return eroareBaza('Încasarea nu s-a putut înregistra', e);
    }
  }
  let stare: StareComanda | undefined;
  try {
    stare = await stareComanda(comandaId);
  } catch (e) {
    return eroareBaza('Nu pot citi comanda', e, facuta ? mod : null);
  }
  // Refused: no longer open, not recorded though a folder is set, or recorded by another screen
  // while this one showed a bill that was not final.
  if (stare?.status !== 'deschisa' || (stare.mod_plata === null ? folder !== undefined : !facuta && aratate !== null)) {
    return dupaRefuz(stare, facuta, aratate);
  }
  const inregistrata = stare.mod_plata;

  // Recorded: the receipt goes where it began, as it began; a record of an older version takes
  // the folder set now. Its lines are the ones the close will total: they take no change.
  const folderBon = inregistrata === null ? undefined : (stare.folder_bon ?? folder);
  if (inregistrata !== null && folderBon !== undefined && stare.moment_bon !== null) {
    let linii;
    try {
      linii = await liniiComanda(comandaId);
    } catch (e) {
      return eroareBaza('Nu pot citi comanda', e, inregistrata);
    }
    try {
      await scrieBonFiscal(folderBon, comandaId, stare.masa_bon ?? stare.nume_masa, linii, inregistrata, stare.moment_bon);
    } catch (e) {
      const text = textEroare(e);
      // Nothing can be placed in a folder that does not exist, and every attempt of this record
      // writes there: the record this attempt made goes, and the next charge may take another
      // folder and mode. Any other failure leaves the record to be finished where it began.
      const retrasa =
        facuta && text.startsWith(FOLDER_LIPSA) && (await retrageIncasarea(comandaId, stare.inregistrare!).catch(() => false));
      return { fel: 'eroareBon', text, mod: retrasa ? null : inregistrata };
    }
  }
  const bon = folderBon !== undefined;
  try {
    const inchisa = await inchideComanda(
      comandaId,
      inregistrata ?? mod,
      inregistrata === null ? { aratate } : { inregistrare: stare.inregistrare },
    );
    if (inchisa) return { fel: 'inchisa' };
  } catch (e) {
    return { fel: 'eroareInchidere', text: textEroare(e), mod: inregistrata, bon };
  }
  let dupa: StareComanda | undefined;
  try {
    dupa = await stareComanda(comandaId);
  } catch (e) {
    return { fel: 'eroareInchidere', text: textEroare(e), mod: inregistrata, bon };
  }
  return dupaRefuz(dupa, facuta || inregistrata !== null, aratate);
}
