import { afterAll, beforeAll, expect, test } from 'vitest';
import { gazdaNoua, instaleazaBridge, type GazdaTest } from '../../../tests/e2e/gazda';
import { invoke } from '../../src/data/invoke';

let gazda: GazdaTest;
let opreste: () => Promise<void>;

beforeAll(async () => {
  ({ gazda, opreste } = await gazdaNoua());
  instaleazaBridge(gazda);
});
afterAll(() => opreste());

test('invoke rejects with the host text alone', async () => {
  await expect(invoke('tipareste_rawx', {})).rejects.toBe('Command tipareste_rawx not found');
});
