export { BonEscPos, ESC, GS } from './BonEscPos';
export { LATIME_LINIE, tabelDiacritice, faraDiacritice, dataOraBon, sumaBon, randDouaColoane } from './text';
export { bonBucatarie, notaDePlata, bonTest, type ArticolBucatarie, type ArticolNota } from './bonuri';
export { trimiteLaImprimanta } from './imprimanta';
export { textBonFiscal, scrieBonFiscal, nuVaFiPus, nuSeStie, INTREBARE_BON } from './bonFiscal';
