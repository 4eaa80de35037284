// The active categories and products, as the table map and the order screen offer them.
import { deschideBaza } from './baza';
import type { Categorie, Produs } from './tipuri';

export async function listaCategoriiActive(): Promise<Categorie[]> {
  const db = await deschideBaza();
  return db.select<Categorie>('SELECT id, nume, culoare, pozitie, activ FROM categorii WHERE activ = 1 ORDER BY pozitie');
}

export async function listaProduseActive(): Promise<Produs[]> {
  const db = await deschideBaza();
  return db.select<Produs>(
    'SELECT id, categorie_id, nume, pret_bani, cota_tva, pozitie, activ FROM produse WHERE activ = 1 ORDER BY pozitie',
  );
}
