// The web page in Debian's chromium: the scene, ending and starting again,
// the configuration dialog over localStorage, and a frame that must match
// the desktop renderer's pixel for pixel.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import {
  startServer, startBrowser, openPage, waitForFirstFrame, canvasPixels, decodePng, tempDir, renderTool,
} from './harness.mjs';

let server;
let chromium;

before(async () => {
  server = await startServer();
  chromium = await startBrowser();
});

after(async () => {
  if (chromium) await chromium.close();
  if (server) await server.close();
});

// Pixels of an RGBA buffer that are not black.
function litPixels(rgba) {
  let n = 0;
  for (let i = 0; i < rgba.length; i += 4) if (rgba[i] | rgba[i + 1] | rgba[i + 2]) ++n;
  return n;
}

async function withPage(path, body) {
  const { page, problems, close } = await openPage(chromium.browser, server.url + path);
  try {
    await body(page);
  } finally {
    await close();
  }
  assert.deepEqual(problems, [], 'the console stays quiet');
}

test('the scene shows centred in the canvas with black around it, and a key ends it', async () => {
  await withPage('index.html', async (page) => {
    await waitForFirstFrame(page);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('screen');
      const r = c.getBoundingClientRect();
      return { w: c.width, h: c.height, cssW: r.width, cssH: r.height, firstFrame: Module.zumblyFirstFrame };
    });
    assert.deepEqual([canvas.w, canvas.h, canvas.cssW, canvas.cssH], [1280, 1024, 1280, 1024]);
    console.log(`first frame ${canvas.firstFrame.toFixed(0)} ms after navigation`);
    // Some steps, so that the characters and stars move over the sky.
    await new Promise((ok) => setTimeout(ok, 600));
    const all = await canvasPixels(page);
    const at = (x, y) => all.subarray((y * 1280 + x) * 4, (y * 1280 + x) * 4 + 3);
    // The 1024 x 768 scene sits at ((1280 - 1024) / 2 - 1, (1024 - 768) / 2 - 1); the bands around it stay black.
    let outside = 0;
    for (let y = 0; y < 1024; ++y) {
      for (let x = 0; x < 1280; ++x) {
        const inScene = x >= 127 && x < 1151 && y >= 127 && y < 895;
        if (!inScene && (at(x, y)[0] | at(x, y)[1] | at(x, y)[2])) ++outside;
      }
    }
    assert.equal(outside, 0, 'nothing drawn outside the scene');
    const scene = await canvasPixels(page, 127, 127, 1024, 768);
    assert.ok(litPixels(scene) > 20000, `the scene is drawn (${litPixels(scene)} lit pixels)`);
    assert.equal(await page.evaluate(() => document.getElementById('ended').hidden), true);
    // No gesture yet, so no audio context: browsers would refuse it, and say so in the console.
    assert.equal(await page.evaluate(() => Module.zw.audio), null);

    await page.keyboard.press('KeyQ');
    await page.waitForFunction(() => !document.getElementById('ended').hidden, { timeout: 5000 });
    const text = await page.evaluate(() => document.getElementById('ended').innerText);
    assert.match(text, /Zumbly has ended: click to start again/);
    // The program's own icon, drawn by the module, is the panel's picture and the tab's.
    const icon = await page.evaluate(() => ({
      w: document.getElementById('icon').naturalWidth,
      h: document.getElementById('icon').naturalHeight,
      tab: document.getElementById('favicon').href.slice(0, 22),
    }));
    assert.deepEqual(icon, { w: 32, h: 32, tab: 'data:image/png;base64,' });

    // A click on the panel starts the saver again in the same page.
    await page.click('#ended');
    await page.waitForFunction(() => document.getElementById('ended').hidden, { timeout: 5000 });
    await new Promise((ok) => setTimeout(ok, 300));
    assert.ok(litPixels(await canvasPixels(page, 127, 127, 1024, 768)) > 20000, 'the scene is back');
    // After the gestures the bursts' sounds play through Web Audio.
    await page.waitForFunction(() => Module.zw.sounds.size > 0 && Module.zw.audio.state === 'running',
      { timeout: 15000, polling: 100 });
  });
});

// The [Animate] section's keys of the stored Quorp.ini text.
async function storedSettings(page) {
  const text = await page.evaluate(() => localStorage.getItem('Quorp.ini'));
  if (text === null) return null;
  const keys = {};
  let section = '';
  for (const line of text.split(/\r?\n/)) {
    const s = line.match(/^\[(.*)\]$/);
    if (s) section = s[1];
    const kv = line.match(/^([^=]+)=(.*)$/);
    if (kv && section === 'Animate') keys[kv[1]] = kv[2];
  }
  return keys;
}

// The screen's light grey (192, 192, 192) pixels: the dialog's face.
function greyPixels(rgba) {
  let n = 0;
  for (let i = 0; i < rgba.length; i += 4) if (rgba[i] === 192 && rgba[i + 1] === 192 && rgba[i + 2] === 192) ++n;
  return n;
}

test('?mode=c shows the configuration dialog; Enter stores the six keys in localStorage and a reload reads them', async () => {
  await withPage('index.html?mode=c', async (page) => {
    await waitForFirstFrame(page);
    await new Promise((ok) => setTimeout(ok, 200));
    const shown = await canvasPixels(page);
    assert.ok(greyPixels(shown) > 30000, `the dialog's face is drawn (${greyPixels(shown)} grey pixels)`);
    assert.equal(await storedSettings(page), null);

    // Focus starts on the protect box; Tab reaches the stars field with its text selected.
    await page.keyboard.press('Tab');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('45');
    await new Promise((ok) => setTimeout(ok, 200));
    const typed = await canvasPixels(page);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.getElementById('ended').hidden, { timeout: 5000 });
    assert.equal(litPixels(await canvasPixels(page)), 0, 'the ended panel shows over an empty screen, not the dialog');
    assert.deepEqual(await storedSettings(page),
      { Type: '1010', NumStars: '45', Sound: '1', NumBalls: '1014', ADelay: '1', Protect: '0' });
    assert.match(await page.evaluate(() => localStorage.getItem('Quorp.ini')), /^\[Animate\]\r?\nType=1010\r?\n/);

    // A new page reads the stored text: the field shows 45 again and OK keeps it.
    await page.reload({ waitUntil: 'load' });
    await waitForFirstFrame(page);
    await page.keyboard.press('Tab');
    await new Promise((ok) => setTimeout(ok, 200));
    const reread = await canvasPixels(page);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.getElementById('ended').hidden, { timeout: 5000 });
    assert.equal((await storedSettings(page)).NumStars, '45');
    // The dialog after the reload, field selected, looks as it did after typing except for the selection.
    assert.notDeepEqual(shown, typed, 'typing changed the dialog');
    assert.ok(greyPixels(reread) > 30000);
  });
});

test('a frame dump matches zumbly-render --seed at the same step, pixel for pixel', { skip: !existsSync(renderTool) && `no ${renderTool}` }, async () => {
  const seed = 4242;
  const step = 12;
  const out = tempDir();
  try {
    // The same screen as the page's canvas: the scene and its place on the screen come from the same source.
    execFileSync(renderTool, ['--size', '1280x1024', '--seed', String(seed), '--steps', String(step), '--every', String(step),
      '--out', out.dir]);
    await withPage(`index.html?seed=${seed}&dumpStep=${step}`, async (page) => {
      await page.waitForFunction(() => window.Module && Module.zumblyFrame, { timeout: 20000 });
      const frame = await page.evaluate(() => {
        const f = Module.zumblyFrame;
        let s = '';
        for (let i = 0; i < f.rgba.length; i += 0x8000) s += String.fromCharCode.apply(null, f.rgba.subarray(i, i + 0x8000));
        return { ...f, rgba: btoa(s) };
      });
      assert.equal(frame.step, step);
      assert.deepEqual([frame.width, frame.height, frame.sceneX, frame.sceneY, frame.sceneWidth, frame.sceneHeight],
        [1280, 1024, 127, 127, 1024, 768]);
      const dumped = Buffer.from(frame.rgba, 'base64');
      const want = await decodePng(page, join(out.dir, `step-${String(step).padStart(6, '0')}.png`));
      assert.deepEqual([want.width, want.height], [1280, 1024]);
      const differingRows = (rgba) => {
        let n = 0;
        for (let y = 0; y < 1024; ++y) {
          if (!rgba.subarray(y * 1280 * 4, (y + 1) * 1280 * 4).equals(want.rgba.subarray(y * 1280 * 4, (y + 1) * 1280 * 4))) ++n;
        }
        return n;
      };
      assert.ok(litPixels(want.rgba) > 20000, 'the rendered frame shows the scene');
      assert.equal(differingRows(dumped), 0, 'rows of the dumped screen that differ from the renderer\'s');
      // What the canvas shows is that same screen: the conversion and the dirty rectangles put lose nothing.
      assert.equal(differingRows(await canvasPixels(page)), 0, 'rows of the canvas that differ from the renderer\'s');
    });
  } finally {
    out.remove();
  }
});

test('a smaller window starts the saver again with the scene clamped to it', async () => {
  await withPage('index.html?seed=7&dumpStep=20', async (page) => {
    await waitForFirstFrame(page);
    await page.setViewport({ width: 900, height: 600 });
    await page.waitForFunction(() => window.Module && Module.zumblyFrame, { timeout: 20000 });
    const frame = await page.evaluate(() => {
      const f = Module.zumblyFrame;
      const c = document.getElementById('screen');
      return [c.width, c.height, f.width, f.height, f.sceneX, f.sceneY, f.sceneWidth, f.sceneHeight];
    });
    // The screen is the window; the scene is the window's size too, its offset (900 - 900) / 2 - 1.
    assert.deepEqual(frame, [900, 600, 900, 600, -1, -1, 900, 600]);
    assert.equal(await page.evaluate(() => document.getElementById('ended').hidden), true, 'no ended state on the way');
    assert.ok(litPixels(await canvasPixels(page)) > 10000, 'the scene is drawn at the new size');
  });
});

test('a HiDPI screen shows whole device pixels per screen pixel', async () => {
  const { page, problems, close } = await openPage(chromium.browser);
  try {
    // [canvas width, height, its CSS width, height]. At 2 each screen pixel is 2 x 2 device pixels, so
    // the screen has the page's size; at 1.5 (no whole number above 1) one device pixel each.
    for (const [dpr, want] of [[2, [1280, 1024, 1280, 1024]], [1.5, [1920, 1536, 1280, 1024]], [1, [1280, 1024, 1280, 1024]]]) {
      await page.setViewport({ width: 1280, height: 1024, deviceScaleFactor: dpr });
      await page.goto(server.url + 'index.html', { waitUntil: 'load' });
      await waitForFirstFrame(page);
      const got = await page.evaluate(() => {
        const c = document.getElementById('screen');
        const r = c.getBoundingClientRect();
        return [c.width, c.height, r.width, r.height];
      });
      assert.deepEqual(got, want, `devicePixelRatio ${dpr}`);
    }
  } finally {
    await close();
  }
  assert.deepEqual(problems, [], 'the console stays quiet');
});

// The text of the page's alert region, where a message box's text is put while it shows.
const announced = (page) => page.evaluate(() => document.getElementById('announce').textContent);

test('a storage that refuses the settings makes OK report the failure, as a write error does on the desktop', async () => {
  const refusals = {
    'a full storage': () => {
      Storage.prototype.setItem = function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
    },
    'storage turned off': () => {
      Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('Access is denied.', 'SecurityError'); } });
    },
  };
  for (const [name, refuse] of Object.entries(refusals)) {
    const { page, problems, close } = await openPage(chromium.browser);
    try {
      await page.evaluateOnNewDocument(refuse);
      await page.goto(server.url + 'index.html?mode=c', { waitUntil: 'load' });
      await waitForFirstFrame(page);
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => document.getElementById('announce').textContent !== '', { timeout: 5000 });
      assert.equal(await announced(page), 'Unable to Write to Initialization File', name);
      assert.equal(await page.evaluate(() => document.getElementById('ended').hidden), true, `${name}: the box waits for OK`);
      assert.ok(greyPixels(await canvasPixels(page)) > 5000, `${name}: the message box is drawn`);
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => !document.getElementById('ended').hidden, { timeout: 5000 });
      assert.equal(await announced(page), '', `${name}: the box is gone`);
      const stored = await page.evaluate(() => {
        try { return Storage.prototype.getItem.call(window.localStorage, 'Quorp.ini'); } catch (e) { return null; }
      });
      assert.equal(stored, null, `${name}: nothing stored`);
    } finally {
      await close();
    }
    assert.deepEqual(problems, [], `${name}: the console stays quiet`);
  }
});

test('a protected saver asks for the password over the running scene, and only the right one ends it', async () => {
  const { page, problems, close } = await openPage(chromium.browser);
  try {
    // "abc" is stored scrambled as "GBG".
    await page.evaluateOnNewDocument(() => {
      localStorage.setItem('Quorp.ini', '[Animate]\r\nProtect=1\r\nPassword=GBG\r\n');
    });
    await page.goto(server.url + 'index.html', { waitUntil: 'load' });
    await waitForFirstFrame(page);
    // The prompt is centred on the 1280 x 1024 screen; its face is the grey of this box around the centre.
    const promptGrey = async () => greyPixels(await canvasPixels(page, 540, 472, 200, 80));
    const waitForPrompt = async (open, ms) => {
      const until = Date.now() + ms;
      while ((await promptGrey() > 4000) !== open) {
        if (Date.now() > until) throw new Error(`the prompt did not ${open ? 'open' : 'close'} within ${ms} ms`);
        await new Promise((ok) => setTimeout(ok, 50));
      }
    };
    await new Promise((ok) => setTimeout(ok, 300));
    assert.ok(await promptGrey() < 4000, 'no prompt before any input');

    await page.keyboard.press('Shift');
    await waitForPrompt(true, 3000);
    // The scene goes on around the prompt: the sky above it changes from step to step.
    const sky = () => canvasPixels(page, 127, 127, 1024, 300);
    const before = await sky();
    await new Promise((ok) => setTimeout(ok, 300));
    assert.notDeepEqual(await sky(), before, 'the scene keeps running under the prompt');

    await page.keyboard.type('xyz');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('announce').textContent !== '', { timeout: 3000 });
    assert.equal(await announced(page), 'The password you typed is not correct. Try typing it again.');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('announce').textContent === '', { timeout: 3000 });
    await waitForPrompt(true, 1000);
    assert.equal(await page.evaluate(() => document.getElementById('ended').hidden), true, 'a wrong password ends nothing');

    await page.keyboard.type('abc');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.getElementById('ended').hidden, { timeout: 3000 });

    // Started again, the prompt left alone closes after its 8 seconds and the saver runs on.
    await page.click('#ended');
    await page.waitForFunction(() => document.getElementById('ended').hidden, { timeout: 5000 });
    await new Promise((ok) => setTimeout(ok, 300));
    await page.keyboard.press('Shift');
    await waitForPrompt(true, 3000);
    const opened = Date.now();
    await waitForPrompt(false, 12000);
    const open = Date.now() - opened;
    assert.ok(open > 7000, `the prompt stayed ${open} ms`);
    assert.equal(await page.evaluate(() => document.getElementById('ended').hidden), true, 'the time-out ends nothing');
    const after = await sky();
    await new Promise((ok) => setTimeout(ok, 300));
    assert.notDeepEqual(await sky(), after, 'the scene runs on');
  } finally {
    await close();
  }
  assert.deepEqual(problems, [], 'the console stays quiet');
});
