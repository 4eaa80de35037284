import { useEffect, useRef } from 'preact/hooks';

// The tab's one message line, left out while there is no message. A new message is scrolled
// into view: the settings' save button sits below the fold, their message above it.
export function MesajForm({ mesaj }: { mesaj: string | null }) {
  const linie = useRef<HTMLParagraphElement>(null);
  useEffect(() => {
    linie.current?.scrollIntoView({ block: 'nearest' });
  }, [mesaj]);
  return mesaj === null ? null : (
    <p class="form-eroare" ref={linie}>
      {mesaj}
    </p>
  );
}
