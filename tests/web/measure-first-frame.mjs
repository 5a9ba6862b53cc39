// The page's first frame, by the browser's own clock (performance.now() counts from the
// navigation's start), over a few fresh loads: a figure to read, not a test.
import { startServer, startBrowser, openPage, waitForFirstFrame } from './harness.mjs';

const loads = Number(process.argv[2] || 5);
const server = await startServer();
const chromium = await startBrowser();
const figures = [];
try {
  for (let i = 0; i < loads; ++i) {
    const { page, close } = await openPage(chromium.browser, server.url + 'index.html');
    await waitForFirstFrame(page);
    figures.push(await page.evaluate(() => ({
      firstFrame: Module.zumblyFirstFrame,
      loadEvent: performance.getEntriesByType('navigation')[0].loadEventEnd,
    })));
    await close();
  }
} finally {
  await chromium.close();
  await server.close();
}
const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
console.log(`first frame: median ${median(figures.map((f) => f.firstFrame)).toFixed(0)} ms after navigation ` +
  `(load event ${median(figures.map((f) => f.loadEvent)).toFixed(0)} ms), ${loads} loads: ` +
  figures.map((f) => f.firstFrame.toFixed(0)).join(' '));
