// Orders and their lines: opening, adding and removing units, marking units sent to the
// kitchen, moving, cancelling and closing an order with its stock deduction.
import { deschideBaza } from './baza';
import type { ArticolTrimis, LinieComanda, ModPlata, Produs } from './tipuri';

// Closes only an order still open, so a repeated close changes nothing.
const SQL_INCHIDE = `UPDATE comenzi
     SET status = 'inchisa',
         inchisa_la = datetime('now', 'localtime'),
         mod_plata = $2,
         total_bani = COALESCE((SELECT SUM(pret_unitar_bani * cantitate)
                                FROM comenzi_linii WHERE comanda_id = $1), 0)
     WHERE id = $1 AND status = 'deschisa'`;

// The consumption of an order by its recipes as they stand: one row per ingredient.
const SQL_CONSUM = `SELECT r.ingredient_id, SUM(r.cantitate * l.cantitate) AS consum
     FROM comenzi_linii l
     JOIN retete r ON r.produs_id = l.produs_id
     WHERE l.comanda_id = $1
     GROUP BY r.ingredient_id`;

// The stock is taken only from an order still open, in the step that closes it.
const DACA_DESCHISA = "EXISTS (SELECT 1 FROM comenzi WHERE id = $1 AND status = 'deschisa')";

// 9e999 reads as infinity: a stock or a consumption that is not a finite number (a recipe's huge
// quantity) is not stored; the charge goes through without it.
const SQL_SCADE_CONSUM = `UPDATE ingrediente SET stoc = stoc - c.consum
     FROM (${SQL_CONSUM}) AS c
     WHERE ingrediente.id = c.ingredient_id AND ABS(ingrediente.stoc - c.consum) < 9e999 AND ${DACA_DESCHISA}`;

const SQL_MISCARI_CONSUM = `INSERT INTO miscari_stoc (ingredient_id, tip, cantitate, referinta)
     SELECT ingredient_id, 'consum', -consum, $2 FROM (${SQL_CONSUM})
     WHERE ABS(consum) < 9e999 AND ${DACA_DESCHISA}
     ORDER BY ingredient_id`;

const SQL_MARCHEAZA = 'UPDATE comenzi_linii SET cantitate_trimisa = MIN(cantitate, cantitate_trimisa + $1) WHERE id = $2';

const SQL_ANULEAZA_GOALA = `UPDATE comenzi SET status = 'anulata', inchisa_la = datetime('now', 'localtime')
     WHERE id = $1 AND status = 'deschisa'
       AND NOT EXISTS (SELECT 1 FROM comenzi_linii WHERE comanda_id = $1)`;

const SQL_COMANDA_NOUA = `INSERT INTO comenzi (masa_id) SELECT $1
     WHERE NOT EXISTS (SELECT 1 FROM comenzi WHERE masa_id = $1 AND status = 'deschisa')`;

export async function liniiComanda(comandaId: number): Promise<LinieComanda[]> {
  const db = await deschideBaza();
  return db.select<LinieComanda>(
    'SELECT id, comanda_id, produs_id, nume_produs, pret_unitar_bani, cota_tva, cantitate, cantitate_trimisa FROM comenzi_linii WHERE comanda_id = $1 ORDER BY id',
    [comandaId],
  );
}

// One open order per table: an order opened by another instance between the read and the
// insert makes the insert add nothing, and the next read finds that order.
export async function comandaDeschisa(masaId: number): Promise<number> {
  const db = await deschideBaza();
  for (;;) {
    const [deschisa] = await db.select<{ id: number }>(
      "SELECT id FROM comenzi WHERE masa_id = $1 AND status = 'deschisa' LIMIT 1",
      [masaId],
    );
    if (deschisa) return deschisa.id;
    const { rowsAffected, lastInsertId } = await db.execute(SQL_COMANDA_NOUA, [masaId]);
    if (rowsAffected > 0) return lastInsertId;
  }
}

// Recorded on the still-open order as soon as its receipt file is written: from then on its
// bill is final, on any later opening and after a restart, and its close takes this mode.
export async function inregistreazaBonEmis(comandaId: number, modPlata: ModPlata): Promise<void> {
  const db = await deschideBaza();
  await db.execute("UPDATE comenzi SET mod_plata = $2 WHERE id = $1 AND status = 'deschisa'", [comandaId, modPlata]);
}

// The payment mode of the receipt already written for an open order; null when none was.
export async function modBonEmis(comandaId: number): Promise<ModPlata | null> {
  const db = await deschideBaza();
  const [rand] = await db.select<{ mod_plata: ModPlata | null }>(
    "SELECT mod_plata FROM comenzi WHERE id = $1 AND status = 'deschisa'",
    [comandaId],
  );
  return rand?.mod_plata ?? null;
}

// The order's line for a product at a price, if it has one.
const SQL_UNA_IN_PLUS = `UPDATE comenzi_linii SET cantitate = cantitate + 1
     WHERE id = (SELECT id FROM comenzi_linii
                 WHERE comanda_id = $1 AND produs_id = $2 AND pret_unitar_bani = $3
                 ORDER BY id LIMIT 1)`;

const SQL_LINIE_NOUA = `INSERT INTO comenzi_linii (comanda_id, produs_id, nume_produs, pret_unitar_bani, cota_tva)
     SELECT $1, $2, $3, $4, $5
     WHERE NOT EXISTS (SELECT 1 FROM comenzi_linii
                       WHERE comanda_id = $1 AND produs_id = $2 AND pret_unitar_bani = $4)`;

// An unsent unit goes before a sent one.
const SQL_UNA_IN_MINUS = `UPDATE comenzi_linii
     SET cantitate = cantitate - 1, cantitate_trimisa = MIN(cantitate_trimisa, cantitate - 1)
     WHERE id = $1 AND cantitate > 1`;

// Each statement decides on the lines as stored when it runs. Between the two, another
// instance may have stored the same line; the insert then adds nothing and the raise runs again.
export async function adaugaProdus(
  comandaId: number,
  produs: Pick<Produs, 'id' | 'nume' | 'pret_bani' | 'cota_tva'>,
): Promise<void> {
  const db = await deschideBaza();
  const { id, nume, pret_bani, cota_tva } = produs;
  do {
    const { rowsAffected } = await db.execute(SQL_UNA_IN_PLUS, [comandaId, id, pret_bani]);
    if (rowsAffected > 0) return;
  } while ((await db.execute(SQL_LINIE_NOUA, [comandaId, id, nume, pret_bani, cota_tva])).rowsAffected === 0);
}

// Decides on the stored quantity: a unit less while more than one is left, else the line goes.
// Neither statement can leave a line at 0 or below.
export async function scadeLinie(linie: Pick<LinieComanda, 'id'>): Promise<void> {
  const db = await deschideBaza();
  const { rowsAffected } = await db.execute(SQL_UNA_IN_MINUS, [linie.id]);
  if (rowsAffected === 0) await db.execute('DELETE FROM comenzi_linii WHERE id = $1 AND cantitate <= 1', [linie.id]);
}

// Counts as sent exactly the units a kitchen ticket printed, all lines in one step: units added
// to a line while the ticket printed stay unsent, and a line lowered meanwhile is never marked
// above its quantity.
export async function marcheazaTrimise(linii: ArticolTrimis[]): Promise<void> {
  const db = await deschideBaza();
  if (linii.length === 0) return;
  await db.executeImpreuna(linii.map((l) => [SQL_MARCHEAZA, [l.cantitate, l.id]] as const));
}

const pasiDescarcare = (comandaId: number) =>
  [
    [SQL_SCADE_CONSUM, [comandaId]],
    [SQL_MISCARI_CONSUM, [comandaId, `comanda #${comandaId}`]],
  ] as const;

// The close and its stock deduction are one step: all of it or nothing. Only an order still open
// is closed and deducted, so a retry after a failure deducts once, and after a close, never.
export async function inchideComanda(comandaId: number, modPlata: ModPlata): Promise<void> {
  const db = await deschideBaza();
  await db.executeImpreuna([...pasiDescarcare(comandaId), [SQL_INCHIDE, [comandaId, modPlata]] as const]);
}

// The deduction of an order still open, stock and movements together. `inchideComanda` runs the
// same statements in the step of the close; on its own this leaves the order open.
export async function descarcaGestiune(comandaId: number): Promise<void> {
  const db = await deschideBaza();
  await db.executeImpreuna(pasiDescarcare(comandaId));
}

export async function mutaComanda(comandaId: number, masaId: number): Promise<boolean> {
  const db = await deschideBaza();
  const [alta] = await db.select<{ id: number }>(
    "SELECT id FROM comenzi WHERE masa_id = $1 AND status = 'deschisa' AND id != $2 LIMIT 1",
    [masaId, comandaId],
  );
  if (alta) return false;
  await db.execute('UPDATE comenzi SET masa_id = $1 WHERE id = $2', [masaId, comandaId]);
  return true;
}

export async function anuleazaComandaGoala(comandaId: number): Promise<void> {
  const db = await deschideBaza();
  await db.execute(SQL_ANULEAZA_GOALA, [comandaId]);
}
