// The bill as it will read once the changes still on their way are stored, so that a tap shows
// its unit in the frame it lands in. The changes are drawn as the statements will apply them: a
// unit more on the first line of the product at its price, or a new line at the end; a unit less
// on a line (an unsent unit before a sent one), the line gone at its last unit. A line that is
// not stored yet has a negative id until the lines are read back.
import type { LinieComanda } from '../../data';
import type { SchimbareLinie } from './coadaLinii';

// The line `linie` stands for among `linii`: itself once stored; while only drawn, the line
// its product's unit will have gone to by the time a change after it is stored.
export function aceeasiLinie(linii: readonly LinieComanda[], linie: LinieComanda): LinieComanda | undefined {
  return linie.id > 0
    ? linii.find((l) => l.id === linie.id)
    : linii.find((l) => l.produs_id === linie.produs_id && l.pret_unitar_bani === linie.pret_unitar_bani);
}

export function cuSchimbarile(
  linii: readonly LinieComanda[],
  schimbari: readonly SchimbareLinie[],
  comandaId: number,
): LinieComanda[] {
  const rezultat = [...linii];
  let noi = 0;
  for (const s of schimbari) {
    if (s.fel === 'adauga') {
      const { id, nume, pret_bani, cota_tva } = s.produs;
      const i = rezultat.findIndex((l) => l.produs_id === id && l.pret_unitar_bani === pret_bani);
      if (i >= 0) {
        rezultat[i] = { ...rezultat[i], cantitate: rezultat[i].cantitate + 1 };
      } else {
        rezultat.push({
          id: -++noi,
          comanda_id: comandaId,
          produs_id: id,
          nume_produs: nume,
          pret_unitar_bani: pret_bani,
          cota_tva,
          cantitate: 1,
          cantitate_trimisa: 0,
        });
      }
      continue;
    }
    const linie = aceeasiLinie(rezultat, s.linie);
    if (!linie) continue;
    const i = rezultat.indexOf(linie);
    if (linie.cantitate > 1) {
      const cantitate = linie.cantitate - 1;
      rezultat[i] = { ...linie, cantitate, cantitate_trimisa: Math.min(linie.cantitate_trimisa, cantitate) };
    } else {
      rezultat.splice(i, 1);
    }
  }
  return rezultat;
}
