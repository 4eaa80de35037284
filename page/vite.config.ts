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
    include: ['src/**/*.test.{ts,tsx}'],
    // A limit for a test that hangs, not a measure: on a shared, loaded machine a test against
    // the host can take many seconds and is still right.
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
