// Orders and their lines: opening, adding and removing units, marking units sent to the
// kitchen, moving, cancelling and closing an order with its stock deduction.
import { deschideBaza } from './baza';
import type { ArticolTrimis, LinieComanda, ModPlata, Produs, StareComanda } from './tipuri';

// The lines a screen showed, as the text `liniileSunt` compares: one [product, unit price,
// quantity] per line. A product has one line per price in an order, so these name the lines.
export type LinieAratata = Pick<LinieComanda, 'produs_id' | 'pret_unitar_bani' | 'cantitate'>;
const caText = (linii: readonly LinieAratata[]) => JSON.stringify(linii.map((l) => [l.produs_id, l.pret_unitar_bani, l.cantitate]));

// The stored lines of order $1 are exactly those of the text `p`, none more, none fewer.
const liniileSunt = (p: string) => `(SELECT COUNT(*) FROM comenzi_linii WHERE comanda_id = $1) = json_array_length(${p})
       AND NOT EXISTS (SELECT 1 FROM comenzi_linii l WHERE l.comanda_id = $1 AND NOT EXISTS (
             SELECT 1 FROM json_each(${p}) a
              WHERE a.value ->> 0 = l.produs_id AND a.value ->> 1 = l.pret_unitar_bani AND a.value ->> 2 = l.cantitate))`;

// Which open order a close takes: with a record ($3, the record's text as stored), only under that
// record, in its mode ($2); without one, only an order nobody recorded and, when the lines shown
// are given ($4), only while they are the stored lines.
const DE_INCHIS = `status = 'deschisa' AND CASE WHEN $3 IS NULL
         THEN mod_plata IS NULL AND ($4 IS NULL OR (${liniileSunt('$4')}))
         ELSE mod_plata = $2 AND inchisa_la = $3 END`;

const SQL_INCHIDE = `UPDATE comenzi
     SET status = 'inchisa',
         inchisa_la = datetime('now', 'localtime'),
         mod_plata = $2,
         total_bani = COALESCE((SELECT SUM(pret_unitar_bani * cantitate)
                                FROM comenzi_linii WHERE comanda_id = $1), 0)
     WHERE id = $1 AND ${DE_INCHIS}`;

// The consumption of an order by its recipes as they stand: one row per ingredient.
const SQL_CONSUM = `SELECT r.ingredient_id, SUM(r.cantitate * l.cantitate) AS consum
     FROM comenzi_linii l
     JOIN retete r ON r.produs_id = l.produs_id
     WHERE l.comanda_id = $1
     GROUP BY r.ingredient_id`;

// The stock is taken only from an order that the close in the same step takes.
const DACA_SE_INCHIDE = `EXISTS (SELECT 1 FROM comenzi WHERE id = $1 AND ${DE_INCHIS})`;

// 9e999 reads as infinity: a stock or a consumption that is not a finite number (a recipe's huge
// quantity) is not stored; the charge goes through without it.
const SQL_SCADE_CONSUM = `UPDATE ingrediente SET stoc = stoc - c.consum
     FROM (${SQL_CONSUM}) AS c
     WHERE ingrediente.id = c.ingredient_id AND ABS(ingrediente.stoc - c.consum) < 9e999 AND ${DACA_SE_INCHIDE}`;

const SQL_MISCARI_CONSUM = `INSERT INTO miscari_stoc (ingredient_id, tip, cantitate, referinta)
     SELECT ingredient_id, 'consum', -consum, $5 FROM (${SQL_CONSUM})
     WHERE ABS(consum) < 9e999 AND ${DACA_SE_INCHIDE}
     ORDER BY ingredient_id`;

const SQL_MARCHEAZA = `UPDATE comenzi_linii SET cantitate_trimisa = MIN(cantitate, cantitate_trimisa + $1)
     WHERE id = $2 AND comanda_id IN (SELECT id FROM comenzi WHERE status = 'deschisa')`;

const SQL_ANULEAZA_GOALA = `UPDATE comenzi SET status = 'anulata', inchisa_la = datetime('now', 'localtime')
     WHERE id = $1 AND status = 'deschisa'
       AND NOT EXISTS (SELECT 1 FROM comenzi_linii WHERE comanda_id = $1)`;

// A new order only on an active table without one, decided as stored when it is written.
const SQL_COMANDA_NOUA = `INSERT INTO comenzi (masa_id) SELECT $1
     WHERE EXISTS (SELECT 1 FROM mese WHERE id = $1 AND activ = 1)
       AND NOT EXISTS (SELECT 1 FROM comenzi WHERE masa_id = $1 AND status = 'deschisa')`;

// The table's open order, and whether the table takes a new one.
const SQL_COMANDA_MESEI = `SELECT (SELECT id FROM comenzi WHERE masa_id = $1 AND status = 'deschisa' LIMIT 1) AS id,
            EXISTS (SELECT 1 FROM mese WHERE id = $1 AND activ = 1) AS activa`;

export async function liniiComanda(comandaId: number): Promise<LinieComanda[]> {
  const db = await deschideBaza();
  return db.select<LinieComanda>(
    'SELECT id, comanda_id, produs_id, nume_produs, pret_unitar_bani, cota_tva, cantitate, cantitate_trimisa FROM comenzi_linii WHERE comanda_id = $1 ORDER BY id',
    [comandaId],
  );
}

// One open order per table: an order opened by another instance between the read and the
// insert makes the insert add nothing, and the next read finds that order. A table that holds an
// open order answers it whatever its state; an inactive one without any answers null, and none is
// created on it.
export async function comandaDeschisa(masaId: number): Promise<number | null> {
  const db = await deschideBaza();
  for (;;) {
    const [{ id, activa }] = await db.select<{ id: number | null; activa: number }>(SQL_COMANDA_MESEI, [masaId]);
    if (id !== null) return id;
    if (activa !== 1) return null;
    const { rowsAffected, lastInsertId } = await db.execute(SQL_COMANDA_NOUA, [masaId]);
    if (rowsAffected > 0) return lastInsertId;
  }
}

// An order takes line changes and a charge only while it is open and no charge is recorded on it.
const FARA_INCASARE = "status = 'deschisa' AND mod_plata IS NULL";
const DESCHISA_FARA_INCASARE = `EXISTS (SELECT 1 FROM comenzi WHERE id = $1 AND ${FARA_INCASARE})`;

// While the order is open, `mod_plata` and `inchisa_la` are both null until a charge is recorded:
// then they hold the receipt's mode and the record, a JSON object of what the receipt began with
// ("moment": the time of the first attempt, whole milliseconds since 1970 as text, which names its
// file on every attempt; "folder": the receipt folder; "masa": the table's name). A record of an
// older version is the bare moment. The close overwrites `inchisa_la` with its own time. Only the
// lines the screen showed ($5) are recorded, so a record is never made on lines nobody saw.
const SQL_INREGISTREAZA = `UPDATE comenzi
     SET mod_plata = $2,
         inchisa_la = json_object('moment', $3, 'folder', $4, 'masa', (SELECT nume FROM mese WHERE id = comenzi.masa_id))
     WHERE id = $1 AND ${FARA_INCASARE} AND json_array_length($5) > 0 AND ${liniileSunt('$5')}`;

// Records the order as being charged in `modPlata`, before its receipt file is written into
// `folder`; true when this call recorded it, false (writing nothing) when the order is not open,
// is already recorded, or its stored lines are not `aratate`.
export async function inregistreazaIncasarea(
  comandaId: number,
  modPlata: ModPlata,
  moment: string,
  folder: string,
  aratate: readonly LinieAratata[],
): Promise<boolean> {
  const db = await deschideBaza();
  return (await db.execute(SQL_INREGISTREAZA, [comandaId, modPlata, moment, folder, caText(aratate)])).rowsAffected > 0;
}

const SQL_RETRAGE = `UPDATE comenzi SET mod_plata = NULL, inchisa_la = NULL
     WHERE id = $1 AND status = 'deschisa' AND mod_plata IS NOT NULL AND inchisa_la = $2`;

// Takes back the record `inregistrare` (as stored), for a receipt that can be shown never to
// have been placed; true when it was still there to take.
export async function retrageIncasarea(comandaId: number, inregistrare: string): Promise<boolean> {
  const db = await deschideBaza();
  return (await db.execute(SQL_RETRAGE, [comandaId, inregistrare])).rowsAffected > 0;
}

// A field of the record while the order is open and recorded; a record of an older version is
// the bare moment, which `vechi` reads.
const dinInregistrare = (camp: string, vechi = 'NULL') =>
  `CASE WHEN c.status = 'deschisa' AND c.mod_plata IS NOT NULL THEN
     CASE WHEN c.inchisa_la LIKE '{%' THEN c.inchisa_la ->> '$.${camp}' ELSE ${vechi} END END`;

// The order as stored now, with the table and zone it is on; undefined for an id no order has.
export async function stareComanda(comandaId: number): Promise<StareComanda | undefined> {
  const db = await deschideBaza();
  const [rand] = await db.select<StareComanda>(
    `SELECT c.status, CASE WHEN c.status = 'deschisa' THEN c.mod_plata END AS mod_plata,
            CASE WHEN c.status = 'inchisa' THEN c.mod_plata END AS mod_incasat,
            CASE WHEN c.status = 'deschisa' AND c.mod_plata IS NOT NULL THEN c.inchisa_la END AS inregistrare,
            ${dinInregistrare('moment', 'c.inchisa_la')} AS moment_bon,
            ${dinInregistrare('folder')} AS folder_bon,
            ${dinInregistrare('masa')} AS masa_bon,
            c.masa_id, m.nume AS nume_masa, m.zona AS zona_masa
       FROM comenzi c JOIN mese m ON m.id = c.masa_id WHERE c.id = $1`,
    [comandaId],
  );
  return rand;
}

// Whether the order still takes line changes: open, with no charge recorded.
async function primesteLinii(comandaId: number): Promise<boolean> {
  const db = await deschideBaza();
  return (await db.select(`SELECT 1 FROM comenzi WHERE id = $1 AND ${FARA_INCASARE}`, [comandaId])).length > 0;
}

// The order's line for a product at a price, if it has one.
const SQL_UNA_IN_PLUS = `UPDATE comenzi_linii SET cantitate = cantitate + 1
     WHERE id = (SELECT id FROM comenzi_linii
                 WHERE comanda_id = $1 AND produs_id = $2 AND pret_unitar_bani = $3
                 ORDER BY id LIMIT 1)
       AND ${DESCHISA_FARA_INCASARE}`;

const SQL_LINIE_NOUA = `INSERT INTO comenzi_linii (comanda_id, produs_id, nume_produs, pret_unitar_bani, cota_tva)
     SELECT $1, $2, $3, $4, $5
     WHERE NOT EXISTS (SELECT 1 FROM comenzi_linii
                       WHERE comanda_id = $1 AND produs_id = $2 AND pret_unitar_bani = $4)
       AND ${DESCHISA_FARA_INCASARE}`;

const LINIA_PRIMESTE = `comanda_id IN (SELECT id FROM comenzi WHERE ${FARA_INCASARE})`;

// An unsent unit goes before a sent one.
const SQL_UNA_IN_MINUS = `UPDATE comenzi_linii
     SET cantitate = cantitate - 1, cantitate_trimisa = MIN(cantitate_trimisa, cantitate - 1)
     WHERE id = $1 AND cantitate > 1 AND ${LINIA_PRIMESTE}`;

const SQL_STERGE_LINIE = `DELETE FROM comenzi_linii WHERE id = $1 AND cantitate <= 1 AND ${LINIA_PRIMESTE}`;

// Each statement decides on the lines as stored when it runs. Between the two, another
// instance may have stored the same line; the insert then adds nothing and the raise runs again.
// False, with nothing written, when the order no longer takes changes (see `primesteLinii`).
export async function adaugaProdus(
  comandaId: number,
  produs: Pick<Produs, 'id' | 'nume' | 'pret_bani' | 'cota_tva'>,
): Promise<boolean> {
  const db = await deschideBaza();
  const { id, nume, pret_bani, cota_tva } = produs;
  for (;;) {
    if ((await db.execute(SQL_UNA_IN_PLUS, [comandaId, id, pret_bani])).rowsAffected > 0) return true;
    if ((await db.execute(SQL_LINIE_NOUA, [comandaId, id, nume, pret_bani, cota_tva])).rowsAffected > 0) return true;
    if (!(await primesteLinii(comandaId))) return false;
  }
}

// Decides on the stored quantity: a unit less while more than one is left, else the line goes.
// Neither statement can leave a line at 0 or below. False, with nothing written, when the order
// no longer takes changes; a line already gone from an order that does is not a refusal.
export async function scadeLinie(linie: Pick<LinieComanda, 'id' | 'comanda_id'>): Promise<boolean> {
  const db = await deschideBaza();
  if ((await db.execute(SQL_UNA_IN_MINUS, [linie.id])).rowsAffected > 0) return true;
  if ((await db.execute(SQL_STERGE_LINIE, [linie.id])).rowsAffected > 0) return true;
  return primesteLinii(linie.comanda_id);
}

// Counts as sent exactly the units a kitchen ticket printed, all lines in one step: units added
// to a line while the ticket printed stay unsent, and a line lowered meanwhile is never marked
// above its quantity. Only an open order's lines are marked: false when none was, the order
// closed or cancelled meanwhile (or its lines all taken off).
export async function marcheazaTrimise(linii: ArticolTrimis[]): Promise<boolean> {
  const db = await deschideBaza();
  if (linii.length === 0) return true;
  return (await db.executeImpreuna(linii.map((l) => [SQL_MARCHEAZA, [l.cantitate, l.id]] as const))).rowsAffected > 0;
}

// Which close: under the record as read (`inregistrare`), or without one on the lines shown.
export interface ConditieInchidere {
  inregistrare?: string | null;
  aratate?: readonly LinieAratata[] | null;
}

// The close and its stock deduction are one step: all of it or nothing, and only on the order
// the condition takes, so a retry after a failure deducts once, and after a close, never. True
// when this call closed the order; false, with nothing written, when the order is not open,
// holds another record than `inregistrare` or its lines are no longer those shown.
export async function inchideComanda(comandaId: number, modPlata: ModPlata, conditie: ConditieInchidere = {}): Promise<boolean> {
  const db = await deschideBaza();
  const { inregistrare = null, aratate = null } = conditie;
  const valori = [comandaId, modPlata, inregistrare, aratate === null ? null : caText(aratate), `comanda #${comandaId}`];
  // Every statement of the step decides by the same condition; the close is last, as it ends it.
  const { rowsAffected } = await db.executeImpreuna([
    [SQL_SCADE_CONSUM, valori],
    [SQL_MISCARI_CONSUM, valori],
    [SQL_INCHIDE, valori],
  ]);
  return rowsAffected > 0;
}

// Takes the table only while it is active and has no other open order, and moves only an order
// still open with no charge recorded (its receipt names the table it was recorded on), in the one
// statement that writes: a move, an opening or a deactivation by another instance between a read
// and the write cannot leave two open orders on one table, nor one on a table the map hides.
// False, with nothing written, when any of these fails.
const SQL_MUTA = `UPDATE comenzi SET masa_id = $1
     WHERE id = $2 AND ${FARA_INCASARE}
       AND EXISTS (SELECT 1 FROM mese WHERE id = $1 AND activ = 1)
       AND NOT EXISTS (SELECT 1 FROM comenzi WHERE masa_id = $1 AND status = 'deschisa' AND id != $2)`;

export async function mutaComanda(comandaId: number, masaId: number): Promise<boolean> {
  const db = await deschideBaza();
  return (await db.execute(SQL_MUTA, [masaId, comandaId])).rowsAffected > 0;
}

export async function anuleazaComandaGoala(comandaId: number): Promise<void> {
  const db = await deschideBaza();
  await db.execute(SQL_ANULEAZA_GOALA, [comandaId]);
}

// What a move onto table `masaId` meets as stored now: whether it is active and holds an open
// order; undefined for an id no table has.
export async function stareMasa(masaId: number): Promise<{ activ: boolean; ocupata: boolean } | undefined> {
  const db = await deschideBaza();
  const [rand] = await db.select<{ activ: number; ocupata: number }>(
    `SELECT activ = 1 AS activ, EXISTS (SELECT 1 FROM comenzi WHERE masa_id = mese.id AND status = 'deschisa') AS ocupata
       FROM mese WHERE id = $1`,
    [masaId],
  );
  return rand && { activ: rand.activ === 1, ocupata: rand.ocupata === 1 };
}

// Whether the stored lines `linii` are exactly those a screen showed, as `liniileSunt` compares
// them in SQL: a product has one line per price, so sorted texts compare the two sets.
export function suntAratate(linii: readonly LinieAratata[], aratate: readonly LinieAratata[]): boolean {
  const sortat = (l: readonly LinieAratata[]) => caText([...l].sort((a, b) => a.produs_id - b.produs_id || a.pret_unitar_bani - b.pret_unitar_bani));
  return sortat(linii) === sortat(aratate);
}
