import { test, expect, deschidePagina, pornesteGazda, opresteGazda } from './fixtures';

test('the test host serves the page, which renders its root', async ({ page, gazda }) => {
  await deschidePagina(page, gazda);
  await expect(page).toHaveTitle('Meruva POS');
  await expect(page.locator('#root > *').first()).toBeVisible();

  // Every path without an asset of its own answers the entry document.
  const index = await (await fetch(`${gazda.url}/`)).text();
  for (const cale of ['/index.html/', '/favicon.ico', '/nu/exista']) {
    const r = await fetch(`${gazda.url}${cale}`);
    expect(r.headers.get('content-type')).toContain('text/html');
    expect(await r.text()).toBe(index);
  }
});

test('the page reaches the host through the bridge', async ({ page, gazda }) => {
  await deschidePagina(page, gazda);
  const raspuns = await page.evaluate(() =>
    window.__meruvaInvoke!('nu_exista', {}).then(
      (v) => ({ ok: v }),
      (e) => ({ err: e }),
    ),
  );
  expect(raspuns).toEqual({ err: 'Command nu_exista not found' });
});

test('SIGTERM ends the test host with exit code 0', async ({ dataDir }) => {
  const { proces } = await pornesteGazda(dataDir);
  expect(await opresteGazda(proces)).toBe(0);
});
