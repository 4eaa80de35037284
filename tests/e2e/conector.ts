// The register's connector as the tests play it: every file of the receipt folder is taken the
// moment it appears (read, then removed). Plain Node: used by the browser tests and the faults run.
import { readdirSync, readFileSync, unlinkSync, watch } from 'node:fs';
import { join } from 'node:path';

// The receipts in a folder, by name: its files, not the writer's hidden subfolder.
export function fisiereBon(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true })
    .filter((f) => f.isFile())
    .map((f) => f.name)
    .sort();
}

// Hands every file taken to `laBon`, in the order taken; the answer takes what is left and stops.
export function pornesteConector(folder: string, laBon: (fisier: string, text: string) => void): () => void {
  const ia = () => {
    let fisiere: string[];
    try {
      fisiere = fisiereBon(folder);
    } catch {
      // The folder is gone for now (removed or renamed under the program); it is watched again
      // once it is back.
      return;
    }
    for (const nume of fisiere) {
      const cale = join(folder, nume);
      let text: string;
      try {
        text = readFileSync(cale, 'utf8');
        unlinkSync(cale);
      } catch {
        continue;
      }
      laBon(nume, text);
    }
  };
  const urmarire = watch(folder, ia);
  // A watched folder removed ends the watch with an error; the clock below goes on looking.
  urmarire.on('error', () => {});
  // A change the watch may fold into another is still seen within a few milliseconds.
  const ceas = setInterval(ia, 2);
  return () => {
    urmarire.close();
    clearInterval(ceas);
    ia();
  };
}
