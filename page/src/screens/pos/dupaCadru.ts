// The frame that shows the taps made so far. A tap's calls wait for it, so that they do not
// compete with the frame that draws its unit; the taps of a burst share one frame, and a change
// whose frame is already drawn waits for nothing. A hidden page draws no frames: the wait then
// ends after a short time.
let cadru: Promise<void> = Promise.resolve();
let inAsteptare = false;

function urmatorulCadru(): Promise<void> {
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

// At a tap: the frame after it, unless one is already awaited.
export function dupaAtingere(): void {
  if (inAsteptare) return;
  inAsteptare = true;
  cadru = urmatorulCadru().then(() => {
    inAsteptare = false;
  });
}

// Resolves once the taps made so far are drawn.
export const atingeriDesenate = (): Promise<void> => cadru;
