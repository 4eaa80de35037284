// Link opener: a click that asks for a new browsing context (target "_blank", or Ctrl or Shift
// held) on a link to the web or to a mail or phone address is handed to the host, which opens
// it with the desktop's default handler; every other click is left to the page.
(() => {
  const SCHEME = ['http:', 'https:', 'mailto:', 'tel:'];

  const adresa = (a) => {
    // An SVG link keeps its address in an animated string.
    const href = typeof a.href === 'string' ? a.href : a.href && a.href.baseVal;
    return href || a.getAttribute('href') || '';
  };

  window.addEventListener('click', (e) => {
    if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return;
    const a = e
      .composedPath()
      .find((el) => el instanceof Element && el.tagName.toUpperCase() === 'A');
    if (!a) return;
    const href = adresa(a);
    if (!href) return;
    if (a.getAttribute('target') !== '_blank' && !e.ctrlKey && !e.shiftKey) return;
    let url;
    try {
      url = new URL(href, document.baseURI);
    } catch {
      return;
    }
    if (!SCHEME.includes(url.protocol)) return;
    e.preventDefault();
    try {
      window.__meruvaInvoke('plugin:opener|open_url', { url: url.href }).catch(() => {});
    } catch {
      // No bridge: nothing to hand the link to.
    }
  });
})();
