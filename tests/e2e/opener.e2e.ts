// The link opener's page script alone, in the browser, against a recording stand-in of the
// bridge: which clicks it hands to the host and which it leaves to the page.
import { test, expect, type Page } from '@playwright/test';
import { join } from 'node:path';

const SCRIPT_OPENER = join(__dirname, '..', '..', 'src', 'lib', 'host', 'opener.js');

const PAGINA = `<!doctype html>
<html><body>
  <a id="blank-https" href="https://example.com/meniu?zi=1" target="_blank">https, _blank</a>
  <a id="blank-http" href="http://example.com/" target="_blank"><span id="in-link">inside</span></a>
  <a id="https" href="https://example.com/">https, no target</a>
  <a id="self" href="https://example.com/" target="_self">https, _self</a>
  <a id="mailto" href="mailto:rezervari@example.com">mailto</a>
  <a id="tel" href="tel:+40700000000" target="_blank">tel</a>
  <a id="file" href="file:///etc/hosts" target="_blank">file</a>
  <a id="relativ" href="/meniu" target="_blank">relative</a>
  <a id="fara-href" target="_blank">no href</a>
  <a id="prevenit" href="https://example.com/prevenit" target="_blank">prevented by the page</a>
  <svg width="40" height="20"><a id="svg" href="https://example.com/svg" target="_blank"><rect width="40" height="20"/></a></svg>
  <div id="gazda-umbra"></div>
</body></html>`;

interface Trimis {
  cmd: string;
  args: { url: string };
}

// The page, the stand-in that records every call, then the opener script, then a last
// listener that records whether the click was left to the page and keeps the page here.
async function pregateste(page: Page): Promise<void> {
  await page.route('**/*', (ruta) => ruta.abort());
  await page.setContent(PAGINA);
  await page.evaluate(() => {
    const w = window as unknown as Record<string, unknown>;
    w.trimise = [];
    w.lasate = [];
    Object.defineProperty(window, '__meruvaInvoke', {
      value: (cmd: string, args: unknown) => {
        (w.trimise as unknown[]).push({ cmd, args });
        return Promise.resolve(null);
      },
    });
    const umbra = document.getElementById('gazda-umbra')!.attachShadow({ mode: 'open' });
    umbra.innerHTML = '<a id="in-umbra" href="https://example.com/umbra" target="_blank"><b>shadow</b></a>';
    document.getElementById('prevenit')!.addEventListener('click', (e) => e.preventDefault());
  });
  await page.addScriptTag({ path: SCRIPT_OPENER });
  await page.evaluate(() => {
    const w = window as unknown as Record<string, unknown>;
    window.addEventListener('click', (e) => {
      if (!e.defaultPrevented) (w.lasate as unknown[]).push((e.target as Element).id);
      e.preventDefault();
    });
    window.addEventListener('auxclick', (e) => e.preventDefault());
  });
}

const trimise = (page: Page) => page.evaluate(() => (window as unknown as { trimise: Trimis[] }).trimise);
const lasate = (page: Page) => page.evaluate(() => (window as unknown as { lasate: string[] }).lasate);

test.describe('link opener', () => {
  test.beforeEach(async ({ page }) => pregateste(page));

  test('a target _blank link to the web, mail or phone is sent and not followed', async ({ page }) => {
    await page.click('#blank-https');
    await page.click('#in-link'); // an element inside the link: the anchor is found on the path
    await page.click('#tel');
    await page.click('#svg rect');
    expect(await trimise(page)).toEqual([
      { cmd: 'plugin:opener|open_url', args: { url: 'https://example.com/meniu?zi=1' } },
      { cmd: 'plugin:opener|open_url', args: { url: 'http://example.com/' } },
      { cmd: 'plugin:opener|open_url', args: { url: 'tel:+40700000000' } },
      { cmd: 'plugin:opener|open_url', args: { url: 'https://example.com/svg' } },
    ]);
    expect(await lasate(page)).toEqual([]);
  });

  test('Ctrl or Shift sends a link without target', async ({ page }) => {
    await page.click('#https', { modifiers: ['Control'] });
    await page.click('#mailto', { modifiers: ['Shift'] });
    await page.click('#self', { modifiers: ['Control'] });
    expect((await trimise(page)).map((t) => t.args.url)).toEqual([
      'https://example.com/',
      'mailto:rezervari@example.com',
      'https://example.com/',
    ]);
    expect(await lasate(page)).toEqual([]);
  });

  test('a link without target and without Ctrl or Shift is left to the page', async ({ page }) => {
    await page.click('#https');
    await page.click('#self');
    await page.click('#mailto');
    expect(await trimise(page)).toEqual([]);
    expect(await lasate(page)).toEqual(['https', 'self', 'mailto']);
  });

  test('Alt or Meta held, or the middle button, leaves the click alone', async ({ page }) => {
    await page.click('#blank-https', { modifiers: ['Alt'] });
    await page.click('#blank-https', { modifiers: ['Meta'] });
    await page.click('#https', { modifiers: ['Control', 'Alt'] });
    await page.click('#blank-https', { button: 'middle' });
    // A middle click that a page turns into a click event is left alone too.
    await page.evaluate(() =>
      document.getElementById('blank-https')!.dispatchEvent(
        new MouseEvent('click', { bubbles: true, cancelable: true, button: 1 }),
      ),
    );
    expect(await trimise(page)).toEqual([]);
    expect(await lasate(page)).toEqual(['blank-https', 'blank-https', 'https', 'blank-https']);
  });

  test('a file: link is never sent, whatever the keys', async ({ page }) => {
    await page.click('#file');
    await page.click('#file', { modifiers: ['Control'] });
    await page.click('#file', { modifiers: ['Shift'] });
    expect(await trimise(page)).toEqual([]);
    expect(await lasate(page)).toEqual(['file', 'file', 'file']);
  });

  test('a link in an open shadow tree is found on the composed path', async ({ page }) => {
    await page.click('#in-umbra b');
    expect((await trimise(page)).map((t) => t.args.url)).toEqual(['https://example.com/umbra']);
  });

  test('a click the page already prevented, or on an anchor without address, is not sent', async ({ page }) => {
    await page.click('#prevenit');
    await page.click('#fara-href');
    // A relative address on a page of its own scheme (here about:) is no link to the web.
    await page.click('#relativ');
    expect(await trimise(page)).toEqual([]);
    expect(await lasate(page)).toEqual(['fara-href', 'relativ']);
  });
});
