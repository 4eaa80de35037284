// The text a screen shows for a failed call: the host's text as it came, or a script error's
// message.
export function textEroare(e: unknown): string {
  if (typeof e === 'string') return e;
  if (e instanceof Error) return e.message;
  return String(e);
}
