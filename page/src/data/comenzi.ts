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

const SQL_SCADE_CONSUM = `UPDATE ingrediente SET stoc = stoc - c.consum
     FROM (${SQL_CONSUM}) AS c
     WHERE ingrediente.id = c.ingredient_id AND ${DACA_DESCHISA}`;

const SQL_MISCARI_CONSUM = `INSERT INTO miscari_stoc (ingredient_id, tip, cantitate, referinta)
     SELECT ingredient_id, 'consum', -consum, $2 FROM (${SQL_CONSUM})
     WHERE ${DACA_DESCHISA}
     ORDER BY ingredient_id`;

const SQL_MARCHEAZA = 'UPDATE comenzi_linii SET cantitate_trimisa = MIN(cantitate, cantitate_trimisa + $1) WHERE id = $2';

const SQL_ANULEAZA_GOALA = `UPDATE comenzi SET status = 'anulata', inchisa_la = datetime('now', 'localtime')
     WHERE id = $1 AND status = 'deschisa'
       AND NOT EXISTS (SELECT 1 FROM comenzi_linii WHERE comanda_id = $1)`;

export async function liniiComanda(comandaId: number): Promise<LinieComanda[]> {
  const db = await deschideBaza();
  return db.select<LinieComanda>(
    'SELECT id, comanda_id, produs_id, nume_produs, pret_unitar_bani, cota_tva, cantitate, cantitate_trimisa FROM comenzi_linii WHERE comanda_id = $1 ORDER BY id',
    [comandaId],
  );
}

export async function comandaDeschisa(masaId: number): Promise<number> {
  const db = await deschideBaza();
  const [deschisa] = await db.select<{ id: number }>(
    "SELECT id FROM comenzi WHERE masa_id = $1 AND status = 'deschisa' LIMIT 1",
    [masaId],
  );
  if (deschisa) return deschisa.id;
  const { lastInsertId } = await db.execute('INSERT INTO comenzi (masa_id) VALUES ($1)', [masaId]);
  return lastInsertId;
}

export async function adaugaProdus(
  comandaId: number,
  produs: Pick<Produs, 'id' | 'nume' | 'pret_bani' | 'cota_tva'>,
): Promise<void> {
  const db = await deschideBaza();
  const [linie] = await db.select<{ id: number }>(
    'SELECT id FROM comenzi_linii WHERE comanda_id = $1 AND produs_id = $2 AND pret_unitar_bani = $3 LIMIT 1',
    [comandaId, produs.id, produs.pret_bani],
  );
  if (linie) {
    await db.execute('UPDATE comenzi_linii SET cantitate = cantitate + 1 WHERE id = $1', [linie.id]);
  } else {
    await db.execute(
      'INSERT INTO comenzi_linii (comanda_id, produs_id, nume_produs, pret_unitar_bani, cota_tva) VALUES ($1, $2, $3, $4, $5)',
      [comandaId, produs.id, produs.nume, produs.pret_bani, produs.cota_tva],
    );
  }
}

// Decides on the quantity the screen last read; an unsent unit goes before a sent one.
export async function scadeLinie(linie: Pick<LinieComanda, 'id' | 'cantitate'>): Promise<void> {
  const db = await deschideBaza();
  if (linie.cantitate > 1) {
    await db.execute(
      'UPDATE comenzi_linii SET cantitate = cantitate - 1, cantitate_trimisa = MIN(cantitate_trimisa, cantitate - 1) WHERE id = $1',
      [linie.id],
    );
  } else {
    await db.execute('DELETE FROM comenzi_linii WHERE id = $1', [linie.id]);
  }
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
