// Resolves once the page has drawn its next frame, so that work started then does not compete
// with that frame. A hidden page draws no frames: it resolves after a short wait then.
export function dupaCadru(): Promise<void> {
  return new Promise((gata) => {
    const termen = setTimeout(gata, 100);
    requestAnimationFrame(() =>
      setTimeout(() => {
        clearTimeout(termen);
        gata();
      }),
    );
  });
}
