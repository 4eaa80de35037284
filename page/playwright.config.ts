import { defineConfig } from '@playwright/test';
import { availableParallelism } from 'node:os';

// Browser tests drive Debian's Chromium against build/test-host; no browser is downloaded.
export default defineConfig({
  testDir: '../tests/e2e',
  testMatch: '**/*.e2e.ts',
  outputDir: '../build/e2e-results',
  // Limits for a test that hangs, not measures: a loaded machine makes every step slower.
  timeout: 180_000,
  expect: { timeout: 30_000 },
  fullyParallel: true,
  // Each worker runs a browser and a test host: no more of them than the machine has cores.
  workers: Math.max(1, Math.min(4, availableParallelism())),
  reporter: [['list'], ['json', { outputFile: '../build/reports/e2e.json' }]],
  use: {
    browserName: 'chromium',
    viewport: { width: 1280, height: 800 },
    launchOptions: {
      executablePath: '/usr/bin/chromium',
      args: [
        '--no-sandbox',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
      ],
    },
  },
});
