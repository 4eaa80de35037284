// Resolves once the screen as it stands has been painted: the frame after the next one has
// begun. Needed before a native command that holds the window's main thread, or the staff would
// stare at the old screen while it runs. A hidden page draws no frames and waits for none.
export function dupaDesenare(): Promise<void> {
  return new Promise((gata) => {
    if (document.visibilityState === 'hidden') return gata();
    const ascuns = () => {
      if (document.visibilityState === 'hidden') gata();
    };
    document.addEventListener('visibilitychange', ascuns);
    requestAnimationFrame(() =>
      requestAnimationFrame(() => {
        document.removeEventListener('visibilitychange', ascuns);
        gata();
      }),
    );
  });
}
