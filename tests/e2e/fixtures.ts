// Fixtures of the browser tests: a fresh test host (own data folder) per test, the page loaded
// from it with the test bridge, and loopback printers that record every byte they receive.
import { test as base, expect, type Page } from '@playwright/test';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pornesteGazda, opresteGazda, pornesteImprimanta, type GazdaTest, type ImprimantaTest } from './gazda';

export * from './gazda';
export const SCRIPT_BRIDGE = join(__dirname, 'test-bridge.js');

export async function deschidePagina(page: Page, gazda: GazdaTest): Promise<void> {
  await page.addInitScript({ path: SCRIPT_BRIDGE });
  await page.goto(`${gazda.url}/index.html`);
}

type Fixturi = { dataDir: string; gazda: GazdaTest; imprimanta: ImprimantaTest };

export const test = base.extend<Fixturi>({
  dataDir: async ({}, use) => {
    const dir = mkdtempSync(join(tmpdir(), 'meruva-e2e-'));
    await use(dir);
    rmSync(dir, { recursive: true, force: true });
  },
  gazda: async ({ dataDir }, use) => {
    const { gazda, proces } = await pornesteGazda(dataDir);
    await use(gazda);
    await opresteGazda(proces);
  },
  imprimanta: async ({}, use) => {
    const imprimanta = await pornesteImprimanta();
    await use(imprimanta);
    await imprimanta.inchide();
  },
});

export { expect };
