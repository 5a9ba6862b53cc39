// What the browser tests share: a static server for the built page on
// 127.0.0.1, Debian's chromium driven through puppeteer-core with the flags
// that keep it off the network, and a record of everything the console said.
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '..', '..');

// The page as `emcmake cmake -B build-web` made it, and the desktop build's renderer.
export const pageDir = resolve(process.env.ZUMBLY_WEB_DIR || join(repo, 'build-web', 'web'));
export const renderTool = resolve(process.env.ZUMBLY_RENDER || join(repo, 'build', 'tools', 'zumbly-render', 'zumbly-render'));

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png' };

export async function startServer() {
  if (!existsSync(join(pageDir, 'zumbly.wasm'))) throw new Error(`no built page in ${pageDir}`);
  const server = createServer((req, res) => {
    const path = new URL(req.url, 'http://127.0.0.1').pathname;
    const file = normalize(join(pageDir, path === '/' ? 'index.html' : path));
    if (!file.startsWith(pageDir) || !existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    res.end(readFileSync(file));
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const url = `http://127.0.0.1:${server.address().port}/`;
  return { url, close: () => new Promise((ok) => server.close(ok)) };
}

export async function startBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'zumbly-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--window-size=1280,1024',
  ];
  // Chromium's sandbox cannot start as root; as anyone else it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.ZUMBLY_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    defaultViewport: { width: 1280, height: 1024 },
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A fresh page in a context of its own (its own localStorage), whose console errors and warnings, uncaught errors and failed requests are kept in `problems`.
export async function openPage(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warn' || m.type() === 'warning') problems.push(`${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
  page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
  if (url) await page.goto(url, { waitUntil: 'load' });
  return { page, problems, close: () => context.close() };
}

export async function waitForFirstFrame(page) {
  await page.waitForFunction(() => window.Module && Module.zumblyFirstFrame !== undefined, { timeout: 20000 });
}

// The canvas's pixels, or those of the rectangle given, as RGBA bytes.
export async function canvasPixels(page, x = 0, y = 0, w = null, h = null) {
  const b64 = await page.evaluate((x, y, w, h) => {
    // Read through a copy: reading the page's own canvas back would make the browser warn about it.
    const c = document.getElementById('screen');
    const copy = document.createElement('canvas');
    copy.width = c.width;
    copy.height = c.height;
    const ctx = copy.getContext('2d', { willReadFrequently: true });
    ctx.drawImage(c, 0, 0);
    const data = ctx.getImageData(x, y, w ?? c.width, h ?? c.height).data;
    let s = '';
    for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(s);
  }, x, y, w, h);
  return Buffer.from(b64, 'base64');
}

// Decodes a PNG file in the page: the browser's own decoder, no colour change for a file without colour profile.
export async function decodePng(page, file) {
  const b64 = await page.evaluate(async (png) => {
    const blob = await (await fetch(`data:image/png;base64,${png}`)).blob();
    const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const ctx = c.getContext('2d', { willReadFrequently: true });
    ctx.drawImage(bitmap, 0, 0);
    const data = ctx.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let s = '';
    for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return JSON.stringify({ w: bitmap.width, h: bitmap.height, rgba: btoa(s) });
  }, readFileSync(file).toString('base64'));
  const r = JSON.parse(b64);
  return { width: r.w, height: r.h, rgba: Buffer.from(r.rgba, 'base64') };
}

export function tempDir() {
  const dir = mkdtempSync(join(tmpdir(), 'zumbly-web-test-'));
  return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}
