// The page's one way to the host. The window (and, in tests, the test host's bridge script)
// installs `__meruvaInvoke` before the page's own script runs: it takes a command name, an
// object of named arguments and an options value, and resolves with the JSON answer or rejects
// with one error text.

type FunctieBridge = (cmd: string, args: Record<string, unknown>, options?: unknown) => Promise<unknown>;

declare global {
  interface Window {
    __meruvaInvoke?: FunctieBridge;
  }
}

export function invoke<T = unknown>(
  cmd: string,
  args: Record<string, unknown> = {},
  options?: unknown,
): Promise<T> {
  const bridge = window.__meruvaInvoke;
  if (!bridge) return Promise.reject('the host bridge is not available');
  return bridge(cmd, args, options) as Promise<T>;
}
