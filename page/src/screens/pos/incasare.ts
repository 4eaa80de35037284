// The charge of one order, from the record to the close; the order screen runs it, and so does
// anything else that finishes an order as the screen would. With a receipt folder set, the order
// is first recorded as being charged, by a statement that takes only an open order without a
// record whose stored lines are the ones shown; from then on its lines take no change. Every
// attempt of that record, on any screen, writes the same file (the name keeps the time of the
// record) into the folder it began in, with the same lines, mode and table, and the host places a
// name at most once and keeps its fate beside the database. The record stands until the order
// closes, or until the host answers that its name will never be placed: then it is taken back,
// whoever made it, and the order is an ordinary open order again. When the host cannot tell
// whether the receipt reached the register, the record stands and the staff are asked; their
// answer is the name's fate: it came out, and the order closes; it did not, and the record is
// taken back and the order charged again, under a new name. The close takes the order only under
// that record. Without a folder, the close itself takes only the lines shown.
import {
  CHEIE_FOLDER_BON_FISCAL,
  citesteSetari,
  inchideComanda,
  inregistreazaIncasarea,
  liniiComanda,
  retrageIncasarea,
  stareComanda,
  suntAratate,
} from '../../data';
import type { LinieAratata, ModPlata, StareComanda } from '../../data';
import { nuSeStie, nuVaFiPus, scrieBonFiscal } from '../../tickets';
import { textEroare } from '../comune/textEroare';

// What a charge that left its order open knows of the charge recorded on it now: its mode, null
// when none stands, undefined when it cannot tell.
type Inregistrat = { inregistrat: ModPlata | null | undefined };

export type RezultatIncasare =
  // Closed by this attempt: with a folder set, its receipt is in it.
  | { fel: 'inchisa' }
  // Closed or cancelled by someone else, `mod` the mode of a close: nothing more was written.
  | { fel: 'nedeschisa'; status: 'inchisa' | 'anulata' | null; mod: ModPlata | null }
  // Another screen recorded a charge meanwhile, in `inregistrat`: nothing was written.
  | ({ fel: 'inregistrata' } & { inregistrat: ModPlata })
  // The record a final bill finishes was taken back meanwhile (its receipt was never placed): the
  // order is an ordinary open order again, and nothing was written.
  | ({ fel: 'retrasa' } & { inregistrat: null })
  // The stored lines, or the record a final bill finishes, are not those shown: nothing was
  // recorded, written or closed.
  | ({ fel: 'schimbata' } & Inregistrat)
  // A read or write of the database failed before any receipt file: `text` says which.
  | ({ fel: 'eroareBaza'; text: string } & Inregistrat)
  // The settings could not be read or the receipt file was not written. When its name will never
  // be placed the record was taken back (`inregistrat` null); otherwise it stands, to be finished.
  | ({ fel: 'eroareBon'; text: string } & Inregistrat)
  // Whether the recorded receipt reached the register cannot be known: the record stands, and the
  // staff are to say, with `bonIesit`.
  | { fel: 'nestiut'; inregistrat: ModPlata }
  // The close failed; `bon` when the receipt is in the folder, so that a retry only closes.
  | ({ fel: 'eroareInchidere'; text: string; bon: boolean } & Inregistrat);

const DIN_NOU = ' Comanda a rămas deschisă; încearcă din nou.';
const eroareBaza = (ce: string, e: unknown, inregistrat: ModPlata | null | undefined): RezultatIncasare => ({
  fel: 'eroareBaza',
  text: `${ce}: ${textEroare(e)}.${DIN_NOU}`,
  inregistrat,
});

// What a charge that changed nothing meets: the order as stored now.
function dupaRefuz(stare: StareComanda | undefined, inregistrataDeAltul: boolean): RezultatIncasare {
  if (stare === undefined) return { fel: 'nedeschisa', status: null, mod: null };
  if (stare.status !== 'deschisa') return { fel: 'nedeschisa', status: stare.status, mod: stare.mod_incasat };
  if (stare.mod_plata !== null && inregistrataDeAltul) return { fel: 'inregistrata', inregistrat: stare.mod_plata };
  return { fel: 'schimbata', inregistrat: stare.mod_plata };
}

// Charges order `comandaId` in `mod`. `aratate` are the lines the staff saw when they tapped: a
// charge goes ahead only on those same stored lines; null when no screen shows the order (a
// record that stands is then finished in its own mode). `final`: the screen shows the bill as
// final, in `mod`; it finishes the record that stands and never makes one. `laStare` sees every
// read of the order, so that a screen follows the table it is on. `bonIesit`: the staff's answer,
// after 'nestiut', for the record that stands.
export async function incaseazaComanda(
  comandaId: number,
  mod: ModPlata,
  aratate: readonly LinieAratata[] | null,
  final = false,
  laStare: (stare: StareComanda) => void = () => {},
  bonIesit?: boolean,
): Promise<RezultatIncasare> {
  const citesteStarea = async () => {
    const stare = await stareComanda(comandaId);
    if (stare !== undefined) laStare(stare);
    return stare;
  };
  // A final bill whose record was taken back meanwhile is told so while its lines are still the
  // ones shown; with lines changed since, it is a bill that changed.
  const refuz = async (s: StareComanda | undefined, deAltul: boolean): Promise<RezultatIncasare> => {
    const r = dupaRefuz(s, deAltul);
    if (r.fel !== 'schimbata' || r.inregistrat !== null || !final || aratate === null) return r;
    const linii = await liniiComanda(comandaId).catch(() => null);
    return linii !== null && suntAratate(linii, aratate) ? { fel: 'retrasa', inregistrat: null } : r;
  };
  let folder: string | undefined;
  try {
    folder = (await citesteSetari())[CHEIE_FOLDER_BON_FISCAL] || undefined;
  } catch (e) {
    return { fel: 'eroareBon', text: textEroare(e), inregistrat: undefined };
  }
  let facuta = false;
  if (folder !== undefined && !final) {
    try {
      // Finished with no screen showing it: on the lines as stored, as a screen would show them.
      const deInregistrat = aratate ?? (await liniiComanda(comandaId));
      facuta = await inregistreazaIncasarea(comandaId, mod, String(Date.now()), folder, deInregistrat);
    } catch (e) {
      return eroareBaza('Încasarea nu s-a putut înregistra', e, undefined);
    }
  }
  let stare: StareComanda | undefined;
  try {
    stare = await citesteStarea();
  } catch (e) {
    return eroareBaza('Nu pot citi comanda', e, facuta ? mod : undefined);
  }
  const inregistrata = stare?.status === 'deschisa' ? stare.mod_plata : null;
  // Refused: no longer open; no record though a folder is set or the bill shown is final (it was
  // taken back); recorded by another screen while this one showed a bill that was not final; or
  // recorded in another mode than the final bill shows.
  if (
    stare?.status !== 'deschisa' ||
    (inregistrata === null ? folder !== undefined || final : final ? inregistrata !== mod : !facuta && aratate !== null)
  ) {
    return refuz(stare, inregistrata !== null);
  }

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
    // A bill is charged only on the lines it shows, whoever made the record it finishes.
    if (aratate !== null && !suntAratate(linii, aratate)) return { fel: 'schimbata', inregistrat: inregistrata };
    try {
      await scrieBonFiscal(folderBon, comandaId, stare.masa_bon ?? stare.nume_masa, linii, inregistrata, stare.moment_bon, bonIesit);
    } catch (e) {
      const text = textEroare(e);
      if (nuSeStie(text)) return { fel: 'nestiut', inregistrat: inregistrata };
      // Its name will never be placed, so no attempt of this record can ever close the order:
      // the record goes, and the next charge records a new name in the folder set then. Any other
      // failure leaves the record to be finished where it began.
      if (!nuVaFiPus(text)) return { fel: 'eroareBon', text, inregistrat: inregistrata };
      const retrasa = await retrageIncasarea(comandaId, stare.inregistrare!).catch(() => false);
      // The staff said its receipt did not come out: the sale is charged now, as it was meant to
      // be, on the same lines and in the same mode.
      if (retrasa && bonIesit === false) return incaseazaComanda(comandaId, inregistrata, aratate, false, laStare);
      return { fel: 'eroareBon', text, inregistrat: retrasa ? null : undefined };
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
    return { fel: 'eroareInchidere', text: textEroare(e), inregistrat: inregistrata, bon };
  }
  let dupa: StareComanda | undefined;
  try {
    dupa = await citesteStarea();
  } catch (e) {
    return { fel: 'eroareInchidere', text: textEroare(e), inregistrat: undefined, bon };
  }
  // Closed without a record: whoever recorded meanwhile did it. Under a record: another record
  // now stands, so this one was taken back.
  return refuz(dupa, true);
}
