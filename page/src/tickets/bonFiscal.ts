// The receipt file that the fiscal register's connector picks up from the receipt folder.
import { faraCaractereControl } from '../caractereControl';
import { invoke } from '../data/invoke';
import type { LinieComanda, ModPlata } from '../data/tipuri';

type LinieBon = Pick<LinieComanda, 'nume_produs' | 'cantitate' | 'pret_unitar_bani' | 'cota_tva'>;

// Texts go as stored, diacritics kept, a control character as a blank: a name never breaks its
// line. Each line ends with a line feed, the last one too.
export function textBonFiscal(comandaId: number, numeMasa: string, linii: LinieBon[], modPlata: ModPlata): string {
  const total = linii.reduce((suma, l) => suma + l.pret_unitar_bani * l.cantitate, 0);
  const randuri = [
    '[BON]',
    `comanda=${comandaId}`,
    `masa=${faraCaractereControl(numeMasa)}`,
    `mod_plata=${modPlata}`,
    ...linii.map((l) => `articol=${faraCaractereControl(l.nume_produs)}|${l.cantitate}|${l.pret_unitar_bani}|${l.cota_tva}`),
    `total=${total}`,
    '[SFARSIT]',
  ];
  return randuri.join('\n') + '\n';
}

export async function scrieBonFiscal(
  folder: string,
  comandaId: number,
  numeMasa: string,
  linii: LinieBon[],
  modPlata: ModPlata,
  // The time the order's charge was recorded: every attempt of that record writes the same name,
  // which the host places at most once, so a retry never hands the connector a second receipt.
  moment: string,
  // The staff's answer, once the host asked whether this name's receipt came out of the register
  // (`nuSeStie`): it becomes the name's fate, and nothing is written.
  bonIesit?: boolean,
): Promise<void> {
  const nume = `bon_${moment}_${comandaId}.txt`;
  const continut = textBonFiscal(comandaId, numeMasa, linii, modPlata);
  await invoke('scrie_fisier', bonIesit === undefined ? { folder, nume, continut } : { folder, nume, continut, bon_iesit: bonIesit });
}

// The host's answers for a receipt that was not placed and whose name never will be: the folder
// missing, a name refused, a write that failed with nothing placed, or the staff's word that it
// did not come out. Any other failure leaves the name's fate unknown, and a later attempt may
// still place it.
const NEPUS = ['Folderul nu există: ', 'Nume de fișier invalid.', 'Nu pot scrie fișierul: ', 'Bonul fiscal nu a ieșit la casa de marcat.'];
export const nuVaFiPus = (text: string): boolean => NEPUS.some((p) => text.startsWith(p));

// The host's answer when only the register can tell whether the name's receipt reached it: the
// host writes nothing for it until the staff say, through `bonIesit`.
export const INTREBARE_BON = 'Nu se știe dacă bonul fiscal a ajuns la casa de marcat. Verifică pe casa de marcat.';
export const nuSeStie = (text: string): boolean => text.startsWith('Nu se știe dacă bonul fiscal a ajuns la casa de marcat');
