export { invoke } from './invoke';
export { ClientSql, URL_BAZA_DATE, type Instructiune, type RezultatExecute } from './clientSql';
export { bazaDate, deschideBaza } from './baza';
export type * from './tipuri';
export { listaCategoriiActive, listaProduseActive } from './catalog';
export { listaMeseActive } from './mese';
export {
  liniiComanda,
  comandaDeschisa,
  inregistreazaIncasarea,
  retrageIncasarea,
  stareComanda,
  adaugaProdus,
  scadeLinie,
  marcheazaTrimise,
  inchideComanda,
  mutaComanda,
  anuleazaComandaGoala,
  stareMasa,
  suntAratate,
  type ConditieInchidere,
  type LinieAratata,
} from './comenzi';
export {
  CHEIE_IMPRIMANTA_BUCATARIE,
  CHEIE_IMPRIMANTA_NOTE,
  CHEIE_FOLDER_BON_FISCAL,
  citesteSetari,
  salveazaSetare,
  salveazaSetari,
} from './setari';
export {
  listaCategorii,
  listaProduse,
  listaMese,
  salveazaCategorie,
  actualizeazaCategorie,
  activeazaCategorie,
  salveazaProdus,
  actualizeazaProdus,
  activeazaProdus,
  salveazaMasa,
  actualizeazaMasa,
  activeazaMasa,
} from './administrare';
export {
  listaIngrediente,
  salveazaIngredient,
  actualizeazaIngredient,
  activeazaIngredient,
  ajusteazaStoc,
  listaReteta,
  seteazaReteta,
  salveazaNir,
  listaMiscari,
} from './stoc';
export { sumarVanzari, vanzariPeProdus } from './rapoarte';
