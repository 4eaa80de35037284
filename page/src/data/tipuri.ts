// Rows the data functions answer (keyed by column name, as the host converts them) and the
// records the screens pass to the save functions. Money is in whole bani; `activ` is 1 or 0.

export interface Categorie {
  id: number;
  nume: string;
  culoare: string;
  pozitie: number;
  activ: number;
}

export interface Produs {
  id: number;
  categorie_id: number;
  nume: string;
  pret_bani: number;
  cota_tva: number;
  pozitie: number;
  activ: number;
}

// A table with its open order: null and 0 when it is free.
export interface Masa {
  id: number;
  nume: string;
  zona: string;
  pozitie: number;
  activ: number;
  comanda_deschisa_id: number | null;
  total_deschis_bani: number;
}

export interface LinieComanda {
  id: number;
  comanda_id: number;
  produs_id: number;
  nume_produs: string;
  pret_unitar_bani: number;
  cota_tva: number;
  cantitate: number;
  cantitate_trimisa: number;
}

export type ModPlata = 'numerar' | 'card';

// An order as stored: while it is open, `mod_plata` and `moment_bon` are those of the charge
// recorded on it (both null when none is); once closed or cancelled, both are null.
export interface StareComanda {
  status: 'deschisa' | 'inchisa' | 'anulata';
  mod_plata: ModPlata | null;
  // The mode a closed order was charged in.
  mod_incasat: ModPlata | null;
  // While a charge is recorded: the record as stored, and what its receipt began with (the
  // folder and table are null for a record of an older version).
  inregistrare: string | null;
  moment_bon: string | null;
  folder_bon: string | null;
  masa_bon: string | null;
  // The table the order is on now.
  masa_id: number;
  nume_masa: string;
  zona_masa: string;
}

// Every row of `setari`, by key; a key without a row is absent.
export type Setari = Record<string, string>;

// The units of one line that a kitchen ticket printed.
export interface ArticolTrimis {
  id: number;
  cantitate: number;
}

// A stored quantity that is not a finite number (an older file, a row written around the
// screens) is answered as null.
export type CantitateStocata = number | null;

export interface Ingredient {
  id: number;
  nume: string;
  um: string;
  stoc: CantitateStocata;
  activ: number;
}

export interface LinieReteta {
  id: number;
  produs_id: number;
  ingredient_id: number;
  nume_ingredient: string;
  um: string;
  cantitate: CantitateStocata;
}

export type TipMiscare = 'intrare' | 'consum' | 'ajustare';

export interface MiscareStoc {
  id: number;
  ingredient_id: number;
  nume_ingredient: string;
  um: string;
  tip: TipMiscare;
  cantitate: CantitateStocata;
  referinta: string | null;
  data: string;
}

export interface SumarVanzari {
  total_bani: number;
  nr_note: number;
  numerar_bani: number;
  card_bani: number;
}

export interface VanzareProdus {
  nume_produs: string;
  bucati: number;
  suma_bani: number;
}

export interface DateCategorie {
  nume: string;
  culoare: string;
  pozitie: number;
}

export interface DateProdus {
  categorie_id: number;
  nume: string;
  pret_bani: number;
  cota_tva: number;
  pozitie: number;
}

export interface DateMasa {
  nume: string;
  zona: string;
  pozitie: number;
}

export interface DateIngredient {
  nume: string;
  um: string;
}

export interface LinieNir {
  ingredient_id: number;
  cantitate: number;
  pret_unitar_bani: number;
}

// What an edit changes, by column: the value its form read (null for a number that could not be
// read, which the host answers as null) and the value to store.
export type Schimbari<D> = { [K in keyof D]?: readonly [citit: D[K] | null, nou: D[K]] };

// An update's answer: written; or nothing written, another window having changed a column it
// writes since its form read it, with the row as stored now (none when no row has that id).
export type Actualizare<R> = { scris: true } | { scris: false; stocat: R | undefined };
