// The window's bridge: gives the page its invoke function. Injected into the top frame only;
// the token stays in this closure, so frames and other pages cannot make calls the host takes.
(() => {
  const token = __MERUVA_TOKEN__;
  const canal = window.webkit.messageHandlers.meruva;
  const trimite = canal.postMessage.bind(canal);
  const invoke = async (cmd, args) => {
    const raspuns = JSON.parse(await trimite(JSON.stringify({ token, cmd, args: args ?? {} })));
    if (Object.prototype.hasOwnProperty.call(raspuns, 'err')) throw raspuns.err;
    return raspuns.ok;
  };
  Object.defineProperty(window, '__meruvaInvoke', { value: invoke });
})();
