// Browser side of build/test-host: gives the page the same bridge function as the window, over
// fetch('/invoke'), so the page cannot tell the two transports apart. Runs before the page's
// own script (Playwright's addInitScript).
(() => {
  const invoke = async (cmd, args) => {
    const raspuns = await fetch('/invoke', {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ cmd, args: args ?? {} }),
    });
    const corp = await raspuns.json();
    if (Object.prototype.hasOwnProperty.call(corp, 'err')) throw corp.err;
    return corp.ok;
  };
  Object.defineProperty(window, '__meruvaInvoke', { value: invoke });
})();
