import { defineConfig } from 'vitest/config';
export default defineConfig({ test: { environment: 'node', root: '..', include: ['tests/faults/*.faults.ts'] } });
