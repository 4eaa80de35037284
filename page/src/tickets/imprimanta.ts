// Hands a finished ticket to the host, which sends it to the printer over one connection.
import { invoke } from '../data/invoke';

// The address goes as typed: the host checks it and answers the text to show.
export async function trimiteLaImprimanta(adresa: string, date: number[]): Promise<void> {
  await invoke('tipareste_raw', { adresa, date });
}
