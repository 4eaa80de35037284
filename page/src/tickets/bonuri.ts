// The three printed tickets: the kitchen ticket, the guest's bill and the printer test.
import { BonEscPos } from './BonEscPos';
import { dataOraBon, randDouaColoane, sumaBon } from './text';

// A name that is missing (null) prints as an empty one.
type Nume = string | null;

// The units of one line that the kitchen has not received yet.
export interface ArticolBucatarie {
  nume: Nume;
  cantitate: number;
}

export interface ArticolNota {
  nume: Nume;
  cantitate: number;
  pret_unitar_bani: number;
}

const text = (nume: Nume) => nume ?? '';

export function bonBucatarie(numeMasa: Nume, zona: Nume, articole: ArticolBucatarie[]): number[] {
  const bon = new BonEscPos()
    .init()
    .aliniere(1)
    .marimeDubla(true)
    .bold(true)
    .linie('COMANDA')
    .marimeDubla(false)
    .bold(false)
    .linie(`${text(numeMasa)} — ${text(zona)}`)
    .linie(dataOraBon())
    .aliniere(0)
    .separator()
    .marimeDubla(true);
  // Double size holds 16 characters a line; the printer wraps a longer name itself.
  for (const a of articole) bon.linie(`${a.cantitate}x ${text(a.nume)}`);
  return bon.marimeDubla(false).separator().taie().bytes();
}

// The total is the caller's, as the order screen shows it; the rows are not added up here.
export function notaDePlata(numeMasa: Nume, articole: ArticolNota[], totalBani: number): number[] {
  const bon = new BonEscPos()
    .init()
    .aliniere(1)
    .bold(true)
    .linie('NOTA DE PLATA')
    .bold(false)
    .linie(text(numeMasa))
    .linie(dataOraBon())
    .aliniere(0)
    .separator();
  for (const a of articole) {
    bon.linie(randDouaColoane(`${a.cantitate}x ${text(a.nume)}`, sumaBon(a.cantitate * a.pret_unitar_bani)));
  }
  const linieTotal = randDouaColoane('TOTAL', sumaBon(totalBani)).trim().replace(/\s+/, ' ');
  return bon
    .separator()
    .bold(true)
    .marimeDubla(true)
    .linie(linieTotal)
    .marimeDubla(false)
    .bold(false)
    .linie()
    .aliniere(1)
    .linie('Nu tine loc de bon fiscal.')
    .taie()
    .bytes();
}

export function bonTest(): number[] {
  return new BonEscPos()
    .init()
    .aliniere(1)
    .bold(true)
    .linie('Meruva POS')
    .bold(false)
    .linie('Bon de test — imprimanta functioneaza.')
    .linie(dataOraBon())
    .taie()
    .bytes();
}
