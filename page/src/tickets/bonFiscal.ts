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
): Promise<void> {
  const nume = `bon_${moment}_${comandaId}.txt`;
  await invoke('scrie_fisier', { folder, nume, continut: textBonFiscal(comandaId, numeMasa, linii, modPlata) });
}

// The host's answers for a receipt that was not placed and whose name never will be: the folder
// missing, a name refused, or a write that failed with nothing placed. Any other failure leaves
// the name's fate unknown, and a later attempt may still place it.
const NEPUS = ['Folderul nu există: ', 'Nume de fișier invalid.', 'Nu pot scrie fișierul: '];
export const nuVaFiPus = (text: string): boolean => NEPUS.some((p) => text.startsWith(p));
