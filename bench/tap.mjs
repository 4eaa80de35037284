// A tap on a product to the bill panel redrawn, in Chromium against build/test-host: the real
// page and the real host code, the page's calls carried over HTTP on 127.0.0.1 by
// tests/e2e/test-bridge.js instead of the window's bridge; against a tap on a category, which
// redraws the products and calls nothing. Prints the figures with their budgets.
//
// Timed inside the page, on its clock: from the tap's release (pointerup, the event whose click
// adds the product or picks the category) to the first frame after the screen's DOM changed,
// i.e. a requestAnimationFrame callback and then a task after it, which runs once that frame's
// style, layout and paint are done. Taps come one at a time, each after the previous one has been
// drawn, at a random moment of the display's frame; the first few are not counted. Resource
// Timing tells how many host calls (HTTP fetches) had answered by the time a product tap was
// drawn.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = createRequire(join(ROOT, 'page', 'package.json'))('@playwright/test');

const TAPS = 100;
// Even with TAPS: the category taps, between the second and the first, end on the first.
const WARM_UP = 6;
const TABLE = 'Masa 1';
const BUDGET_P50 = 1.2;
const BUDGET_P95 = 1.3;

function startHost(dataDir) {
  const host = spawn(join(ROOT, 'build', 'test-host'), ['--data-dir', dataDir], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const url = new Promise((resolveUrl, reject) => {
    let text = '';
    host.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(text);
      if (m) resolveUrl(m[1]);
    });
    host.on('exit', (code) => reject(new Error(`test-host ended with ${code} before it listened`)));
  });
  return { host, url };
}

// Runs in the page: records one figure per tap on a product or a category.
function installRecorder() {
  const state = { figures: [], waiting: [], tap: null };
  document.addEventListener(
    'pointerup',
    (e) => {
      if (e.target.closest('.produs, .categorie')) state.tap = e.timeStamp;
    },
    true,
  );
  new MutationObserver(() => {
    if (state.tap === null) return;
    const tap = state.tap;
    state.tap = null;
    const dom = performance.now() - tap;
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        const frame = performance.now() - tap;
        const calls = performance
          .getEntriesByType('resource')
          .filter((r) => r.name.endsWith('/invoke') && r.startTime >= tap && r.responseEnd <= tap + dom);
        performance.clearResourceTimings();
        state.figures.push({ dom, frame, calls: calls.length });
        state.waiting.splice(0).forEach((check) => check());
      };
      channel.port2.postMessage(null);
    });
  }).observe(document.querySelector('.pos-continut'), {
    subtree: true,
    childList: true,
    characterData: true,
    attributes: true,
  });
  window.__tapBench = {
    figures: state.figures,
    until: (n) =>
      new Promise((done) => {
        const check = () => (state.figures.length >= n ? done() : state.waiting.push(check));
        check();
      }),
  };
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.max(0, Math.ceil((p / 100) * sorted.length) - 1)];
}

async function main() {
  const dataDir = mkdtempSync(join(tmpdir(), 'meruva-bench-tap-'));
  const { host, url } = startHost(dataDir);
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'],
  });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.addInitScript({ path: join(ROOT, 'tests', 'e2e', 'test-bridge.js') });
    await page.goto(`${await url}/index.html`);

    // The table opened, and its order and lines known, before the first tap.
    const linesRead = page.waitForResponse(
      (r) => r.url().endsWith('/invoke') && (r.request().postData() ?? '').includes('FROM comenzi_linii WHERE comanda_id'),
    );
    await page.locator('.masa', { has: page.locator('.masa-nume', { hasText: new RegExp(`^${TABLE}$`) }) }).click();
    await linesRead;
    await page.evaluate(installRecorder);

    let taken = 0;
    const tapRun = async (locators) => {
      const boxes = await Promise.all(locators.map((l) => l.boundingBox()));
      for (let i = 0; i < WARM_UP + TAPS; i++) {
        const box = boxes[i % boxes.length];
        await page.waitForTimeout(20 + Math.random() * 30);
        await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
        await page.evaluate((n) => window.__tapBench.until(n), ++taken);
      }
      return (await page.evaluate((n) => window.__tapBench.figures.slice(-n), TAPS));
    };
    // Between the second and the first category, then the first product of the first category.
    const categories = page.locator('.categorie');
    const floor = await tapRun([categories.nth(1), categories.nth(0)]);
    const product = page.locator('.produs').first();
    const name = await product.locator('.produs-nume').innerText();
    const figures = await tapRun([product]);
    const quantity = await page.locator('.nota-linie .linie-cant').first().innerText();
    if (quantity !== `${WARM_UP + TAPS}×`) throw new Error(`the bill shows ${quantity} after ${WARM_UP + TAPS} taps`);

    const frame = figures.map((f) => f.frame);
    const p = (values) => [percentile(values, 50), percentile(values, 95)];
    const [p50, p95] = p(frame);
    const [f50, f95] = p(floor.map((f) => f.frame));
    const over = (ratio, budget) => (ratio <= budget ? '' : '  -- over budget');
    console.log(
      `tap on a product to the bill redrawn (Chromium, test host): p50 ${p50.toFixed(1)} ms, ` +
        `${(p50 / f50).toFixed(2)} x a category tap's (budget ${BUDGET_P50} x)${over(p50 / f50, BUDGET_P50)}; ` +
        `p95 ${p95.toFixed(1)} ms, ${(p95 / f95).toFixed(2)} x (budget ${BUDGET_P95} x)${over(p95 / f95, BUDGET_P95)}`,
    );
    const calls = figures.reduce((sum, f) => sum + f.calls, 0);
    console.log(
      `  ${TAPS} taps of each on "${name}" of ${TABLE}; a category tap, which calls nothing: p50 ${f50.toFixed(1)} ms, ` +
        `p95 ${f95.toFixed(1)} ms; host calls answered before a product tap was drawn: ${(calls / TAPS).toFixed(1)} a tap`,
    );
  } finally {
    await browser.close();
    if (host.exitCode === null) {
      const ended = new Promise((r) => host.on('exit', r));
      host.kill('SIGTERM');
      await ended;
    }
    rmSync(dataDir, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`could not measure: ${e.stack ?? e}`);
  process.exit(1);
});
