/// <reference types="vitest/config" />
import { defineConfig } from 'vite';
import preact from '@preact/preset-vite';

export default defineConfig({
  plugins: [preact()],
  server: { port: 1420, strictPort: true },
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    // One script and one stylesheet: the window loads the page from embedded memory.
    modulePreload: false,
    cssCodeSplit: false,
    rollupOptions: {
      output: {
        entryFileNames: 'assets/index-[hash].js',
        assetFileNames: 'assets/index-[hash][extname]',
      },
    },
  },
  test: {
    // Data and ticket code runs in plain Node; screen tests ask for happy-dom in their header.
    environment: 'node',
    include: ['src/**/*.test.{ts,tsx}', 'tests/**/*.test.ts'],
    // The data tests wait on a real host writing a real file: on a busy machine a commit can take
    // a good part of a second, so only a hung test should reach these bounds.
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
