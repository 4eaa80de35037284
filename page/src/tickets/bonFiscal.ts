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
  // The time the order's charge was first recorded: every attempt writes the same name, so a
  // retry replaces a file the connector has not taken yet instead of adding one.
  moment: string,
): Promise<void> {
  const nume = `bon_${moment}_${comandaId}.txt`;
  await invoke('scrie_fisier', { folder, nume, continut: textBonFiscal(comandaId, numeMasa, linii, modPlata) });
}
