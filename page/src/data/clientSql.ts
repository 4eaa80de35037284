// The page's client of the host's SQL commands. A client is only its database handle; every
// call goes through `invoke` and rejects with the host's text unchanged.
import { invoke } from './invoke';

export const URL_BAZA_DATE = 'sqlite:meruva-pos.db';

export interface RezultatExecute {
  lastInsertId: number;
  rowsAffected: number;
}

// One statement of a step and its values, its own `$N` counted from 1.
export type Instructiune = readonly [query: string, values: readonly unknown[]];

export class ClientSql {
  constructor(readonly path: string) {}

  static async load(url: string): Promise<ClientSql> {
    return new ClientSql(await invoke<string>('plugin:sql|load', { db: url }));
  }

  static get(path: string): ClientSql {
    return new ClientSql(path);
  }

  async execute(query: string, values: unknown[] = []): Promise<RezultatExecute> {
    const [rowsAffected, lastInsertId] = await invoke<[number, number]>('plugin:sql|execute', {
      db: this.path,
      query,
      values,
    });
    return { lastInsertId, rowsAffected };
  }

  // The statements of one step sent as one text, their `$N` renumbered into one list of values:
  // the host runs them in order in one transaction, and the first failure undoes all of them.
  // The counts are summed over the statements.
  executeImpreuna(instructiuni: readonly Instructiune[]): Promise<RezultatExecute> {
    const texte: string[] = [];
    const values: unknown[] = [];
    for (const [query, valori] of instructiuni) {
      const inainte = values.length;
      texte.push(query.replace(/\$(\d+)/g, (_, n: string) => `$${Number(n) + inainte}`));
      values.push(...valori);
    }
    return this.execute(texte.join(';\n'), values);
  }

  select<T = Record<string, unknown>>(query: string, values: unknown[] = []): Promise<T[]> {
    return invoke<T[]>('plugin:sql|select', { db: this.path, query, values });
  }

  // Closes the database named by `db`, or every open one without it; not this client's own.
  close(db?: string): Promise<boolean> {
    return invoke<boolean>('plugin:sql|close', db === undefined ? {} : { db });
  }
}
