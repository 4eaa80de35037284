// The writes of one screen. They run one after another in the order of the taps, so two changes
// never reach the database the other way round; a control whose write is still waiting or
// running takes no second tap, so one tap stores once. Script thread only.
export class Scrieri {
  private ultima: Promise<void> = Promise.resolve();
  private readonly peDrum = new Set<string>();

  // Queues `lucru` under `cheie` (one key per control and the thing it stores); false, and
  // nothing queued, while a write under that key is still on its way. A write that fails ends
  // its own action only: the ones queued after it still run.
  scrie(cheie: string, lucru: () => Promise<void>): boolean {
    if (this.peDrum.has(cheie)) return false;
    this.peDrum.add(cheie);
    this.ultima = this.ultima
      .then(lucru)
      .catch(() => {})
      .finally(() => this.peDrum.delete(cheie));
    return true;
  }

  // Resolves once every write queued so far has ended, stored or failed: a read started after
  // it sees them all. Never awaited inside a write, which would then wait for itself.
  gata(): Promise<void> {
    return this.ultima;
  }
}
