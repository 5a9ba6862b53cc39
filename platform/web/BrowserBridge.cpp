// The browser's side of the web backend. The state lives in Module.zw; the
// page (web/index.html) provides the canvas #screen and the #ended panel.
#include "platform/web/BrowserBridge.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>

// clang-format off
EM_JS(void, zw_start, (), {
  if (Module.zw) return;
  const zw = Module.zw = {
    queue: [], wake: null, canvas: document.getElementById('screen'), ctx: null, image: null,
    screenW: 1, screenH: 1, audio: null, sounds: new Map(), source: null, playing: false,
    restartWaiter: null, wakeLock: null,
  };
  zw.ctx = zw.canvas.getContext('2d', { alpha: false });
  const push = (e) => {
    zw.queue.push(e);
    if (zw.wake) { const w = zw.wake; zw.wake = null; w(); }
  };
  const mods = (e) => (e.altKey ? 1 : 0) | (e.shiftKey ? 2 : 0) | (e.ctrlKey ? 4 : 0);
  const at = (e) => {
    const r = zw.canvas.getBoundingClientRect();
    return {
      x: Math.floor((e.clientX - r.left) * zw.screenW / (r.width || 1)),
      y: Math.floor((e.clientY - r.top) * zw.screenH / (r.height || 1)),
    };
  };
  // Browsers start sound only after a gesture; the first one makes the audio context.
  const gesture = () => {
    if (zw.audio || typeof AudioContext === 'undefined') return;
    zw.audio = new AudioContext();
  };
  const browserKeys = new Set(['F5', 'F11', 'F12']);
  const onKey = (down) => (e) => {
    gesture();
    if (zw.restartWaiter) { if (down) zw.restartWaiter(); e.preventDefault(); return; }
    const typed = down && [...e.key].length === 1 && !(e.ctrlKey && !e.altKey) && !e.metaKey;
    push({ kind: down ? 1 : 2, keyCode: e.keyCode | 0, modifiers: mods(e),
           codePoint: typed ? e.key.codePointAt(0) : 0, x: 0, y: 0, button: 0,
           code: e.code || "", key: [...e.key].length === 1 ? e.key : "" });
    if (!browserKeys.has(e.code) && !e.metaKey) e.preventDefault();
  };
  window.addEventListener('keydown', onKey(true));
  window.addEventListener('keyup', onKey(false));
  const onMouse = (kind) => (e) => {
    if (kind !== 3) gesture();
    if (zw.restartWaiter) { if (kind === 4) zw.restartWaiter(); return; }
    const p = at(e);
    push({ kind: kind, keyCode: 0, modifiers: mods(e), codePoint: 0, x: p.x, y: p.y,
           button: e.button === 1 ? 1 : e.button === 2 ? 2 : 0, code: "", key: "" });
  };
  zw.canvas.addEventListener('mousemove', onMouse(3));
  zw.canvas.addEventListener('mousedown', onMouse(4));
  window.addEventListener('mouseup', onMouse(5));
  zw.canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  window.addEventListener('blur', () => push({ kind: 6 }));
  window.addEventListener('focus', () => push({ kind: 7 }));
  window.addEventListener('resize', () => push({ kind: 8 }));
  const ended = document.getElementById('ended');
  if (ended) ended.addEventListener('click', () => { gesture(); if (zw.restartWaiter) zw.restartWaiter(); });
});

// Milliseconds with a fraction, counted from the page's start and not from a calendar date.
// Changes to the system clock do not affect it, so differences between two calls are good for
// timing.
EM_JS(double, zw_now, (), { return performance.now(); });

// Needs room for three doubles at out. HEAPF64 is indexed in doubles, so the byte address is
// divided by 8: 4096 becomes element 512. A missing pixel ratio counts as 1.
EM_JS(void, zw_viewport, (double* out), {
  HEAPF64[out >> 3] = window.innerWidth;
  HEAPF64[(out >> 3) + 1] = window.innerHeight;
  HEAPF64[(out >> 3) + 2] = window.devicePixelRatio || 1;
});

// Sets the canvas's own pixels and, apart from them, the space it takes on the page. The mouse
// code in zw_start scales by screenW and screenH: on a canvas of 1600 pixels shown 800 CSS pixels
// wide, a pointer 100 from the left edge gives x 200. Setting the width or height also clears the
// canvas, so the picture must be put again afterwards.
EM_JS(void, zw_size_canvas, (int w, int h, double cssW, double cssH), {
  const zw = Module.zw;
  zw.canvas.width = w;
  zw.canvas.height = h;
  zw.canvas.style.width = cssW + 'px';
  zw.canvas.style.height = cssH + 'px';
  zw.screenW = w;
  zw.screenH = h;
  zw.image = null;
});

// The ImageData is a view of the module's memory, made again only when that memory moves.
EM_JS(void, zw_put_rect, (const std::uint8_t* rgba, int width, int height, int x, int y, int w, int h), {
  const zw = Module.zw;
  if (!zw.image || zw.imageBuffer !== HEAPU8.buffer || zw.imagePtr !== rgba || zw.image.width !== width) {
    // No pixels are copied here, so what the program later draws at the same address is seen
    // through the same ImageData. When the module's memory grows, its old buffer is detached and
    // views of it stop working; that is why the buffer is compared as well as the address.
    zw.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
    zw.imageBuffer = HEAPU8.buffer;
    zw.imagePtr = rgba;
  }
  zw.ctx.putImageData(zw.image, 0, 0, x, y, w, h);
});

// Takes the oldest event and writes seven ints in a row from rec, so the fields kind to button of
// EventRecord must keep their order and type. The kinds that zw_start pushes, 1 to 8, are the
// values of EventRecord::Kind and must change together with them. Blur, focus and resize events
// carry only a kind, and the defaults fill in the rest.
EM_JS(int, zw_next_event, (int* rec, char* code, int codeSize, char* key, int keySize), {
  const e = Module.zw.queue.shift();
  if (!e) return 0;
  const i = rec >> 2;
  HEAP32[i] = e.kind; HEAP32[i + 1] = e.keyCode || 0; HEAP32[i + 2] = e.modifiers || 0;
  HEAP32[i + 3] = e.codePoint || 0; HEAP32[i + 4] = e.x || 0; HEAP32[i + 5] = e.y || 0;
  HEAP32[i + 6] = e.button || 0;
  stringToUTF8(e.code || "", code, codeSize);
  stringToUTF8(e.key || "", key, keySize);
  return 1;
});

// The page's listeners cannot run while the C++ code does, so the program needs waits like this
// one for new input to arrive. An event already in the queue returns at once, since its push came
// before there was a wake to call. Otherwise push or the timer calls done, which clears both. With
// ms 0 the browser still gets a turn.
EM_ASYNC_JS(void, zw_wait, (double ms), {
  const zw = Module.zw;
  if (zw.queue.length) return;
  await new Promise((resolve) => {
    let timer = 0;
    const done = () => { if (timer) clearTimeout(timer); zw.wake = null; resolve(); };
    zw.wake = done;
    if (ms >= 0) timer = setTimeout(done, ms);
  });
});

// Returns 0 until a gesture has made the audio context. The first play of a wave copies its bytes,
// since decodeAudioData takes over the buffer it is given, and caches the result under the wave's
// address. Decoding ends later, so the ticket is compared then: after a stop or a newer decode the
// result is cached but not played. A new sound replaces the current one, whose late onended finds
// another source in place and leaves the state alone.
EM_JS(int, zw_play, (const std::uint8_t* wave, int size), {
  const zw = Module.zw;
  if (!zw.audio) return 0;
  if (zw.audio.state === 'suspended') zw.audio.resume().catch(() => {});
  const play = (buffer) => {
    if (zw.source) { try { zw.source.stop(); } catch (e) {} }
    const source = zw.audio.createBufferSource();
    source.buffer = buffer;
    source.connect(zw.audio.destination);
    source.onended = () => { if (zw.source === source) { zw.source = null; zw.playing = false; } };
    zw.source = source;
    source.start();
  };
  zw.playing = true;
  const cached = zw.sounds.get(wave);
  if (cached) { play(cached); return 1; }
  const bytes = HEAPU8.slice(wave, wave + size).buffer;
  const ticket = zw.ticket = (zw.ticket | 0) + 1;
  zw.audio.decodeAudioData(bytes).then((buffer) => {
    zw.sounds.set(wave, buffer);
    if (zw.ticket === ticket && zw.playing) play(buffer);
  }).catch(() => { zw.playing = false; });
  return 1;
});

// Raising the ticket keeps a decode that is still under way from starting its sound after the
// stop.
EM_JS(void, zw_stop, (), {
  const zw = Module.zw;
  zw.ticket = (zw.ticket | 0) + 1;
  zw.playing = false;
  if (zw.source) { try { zw.source.stop(); } catch (e) {} zw.source = null; }
});

// Already true while a wave is being decoded, so a caller that polls sees no gap between the
// request and the first sound.
EM_JS(int, zw_playing, (), { return Module.zw.playing ? 1 : 0; });

// A tone of 880 Hz for 0.12 seconds at a tenth of full volume. It has nodes of its own, so it
// neither cuts off a playing wave nor counts as playing. Before the first gesture there is no
// audio context and it stays silent.
EM_JS(void, zw_beep, (), {
  const zw = Module.zw;
  if (!zw.audio) return;
  const osc = zw.audio.createOscillator();
  const gain = zw.audio.createGain();
  gain.gain.value = 0.1;
  osc.frequency.value = 880;
  osc.connect(gain).connect(zw.audio.destination);
  osc.start();
  osc.stop(zw.audio.currentTime + 0.12);
});

EM_JS(void, zw_cursor, (int visible), { Module.zw.canvas.style.cursor = visible ? 'default' : 'none'; });

// The saver holds off the display's own blanking where the browser lets it; where not, nothing is said.
EM_JS(void, zw_keep_screen_on, (int on), {
  const zw = Module.zw;
  if (on) {
    // Once the lock has arrived, keeping it here stops further calls from asking for another and
    // gives the call with on = 0 something to release.
    if (navigator.wakeLock && !zw.wakeLock) {
      navigator.wakeLock.request('screen').then((l) => { zw.wakeLock = l; }).catch(() => {});
    }
  } else if (zw.wakeLock) {
    zw.wakeLock.release().catch(() => {});
    zw.wakeLock = null;
  }
});

// Gives null both when nothing is stored and when the browser denies localStorage, which throws. A
// stored empty text is different: it gives a pointer to a single zero byte. The size is counted in
// UTF-8 bytes, plus one for the ending zero.
EM_JS(char*, zw_load_stored, (const char* name), {
  let text = null;
  try { text = window.localStorage.getItem(UTF8ToString(name)); } catch (e) { text = null; }
  if (text === null) return 0;
  const size = lengthBytesUTF8(text) + 1;
  const p = _malloc(size);
  stringToUTF8(text, p, size);
  return p;
});

// setItem throws when the storage is full or denied; the caller then gets 0 and the program goes
// on.
EM_JS(int, zw_store, (const char* name, const char* text), {
  try { window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text)); return 1; } catch (e) { return 0; }
});

// The whole value must be digits after an optional minus sign: -12 is taken, while 12px, 1.5 and
// an empty value give the fallback.
EM_JS(int, zw_query_int, (const char* name, int fallback), {
  const v = new URLSearchParams(location.search).get(UTF8ToString(name));
  if (v === null || !/^-?[0-9]+$/.test(v)) return fallback;
  return parseInt(v, 10);
});

// Run mode ("/s") unless the page asks for the configuration dialog with ?mode=c.
EM_JS(void, zw_command_line, (char* out, int size), {
  const mode = new URLSearchParams(location.search).get('mode');
  stringToUTF8(mode === 'c' ? '/c' : '/s', out, size);
});

// While restartWaiter is set, the handlers in zw_start give key presses and clicks to it instead
// of the queue. The queue is emptied afterwards, so that the restarted program does not begin with
// events from before the end, or with a blur or resize that came during the wait.
EM_ASYNC_JS(void, zw_ended_wait, (), {
  const zw = Module.zw;
  const panel = document.getElementById('ended');
  if (panel) panel.hidden = false;
  document.body.classList.add('ended');
  await new Promise((resolve) => { zw.restartWaiter = resolve; });
  zw.restartWaiter = null;
  zw.queue.length = 0;
  if (panel) panel.hidden = true;
  document.body.classList.remove('ended');
});

// slice copies the pixels, so the published frame stays as it is while the program draws the next
// one.
EM_JS(void, zw_publish_frame, (const std::uint8_t* rgba, int w, int h, int sx, int sy, int sw, int sh, int step), {
  Module.zumblyFrame = { width: w, height: h, sceneX: sx, sceneY: sy, sceneWidth: sw, sceneHeight: sh, step: step,
                         rgba: HEAPU8.slice(rgba, rgba + w * h * 4) };
});

// The canvas is never added to the page; it serves only to turn the pixels into a PNG data URL.
// Either element may be absent from the page.
EM_JS(void, zw_show_icon, (const std::uint8_t* rgba, int w, int h), {
  const c = document.createElement("canvas");
  c.width = w;
  c.height = h;
  c.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.slice(rgba, rgba + w * h * 4)), w, h), 0, 0);
  const url = c.toDataURL("image/png");
  const img = document.getElementById("icon");
  if (img) img.src = url;
  const link = document.getElementById("favicon");
  if (link) link.href = url;
});

// The text arrives in Windows-1252, the dialogs' character set.
EM_JS(void, zw_announce, (const std::uint8_t* text, int size), {
  const region = document.getElementById('announce');
  if (region) region.textContent = new TextDecoder('windows-1252').decode(HEAPU8.slice(text, text + size));
});

// Only the first call counts, so calling it again after later frames does no harm.
EM_JS(void, zw_mark_first_frame, (), {
  if (Module.zumblyFirstFrame !== undefined) return;
  Module.zumblyFirstFrame = performance.now();
  if (performance.mark) performance.mark('zumbly-first-frame');
});
// clang-format on

namespace browser {

void Start() { zw_start(); }
double NowMs() { return zw_now(); }

void Viewport(double& cssWidth, double& cssHeight, double& dpr) {
  double v[3];
  zw_viewport(v);
  cssWidth = v[0];
  cssHeight = v[1];
  dpr = v[2];
}

void SizeCanvas(int width, int height, double cssWidth, double cssHeight) {
  zw_size_canvas(width, height, cssWidth, cssHeight);
}

void PutRect(const std::uint8_t* rgba, int width, int height, int x, int y, int w, int h) {
  zw_put_rect(rgba, width, height, x, y, w, h);
}

bool NextEvent(EventRecord& out) {
  // Reset first, because zw_next_event writes nothing when the queue is empty; out is then a
  // record of kind None.
  out = EventRecord{};
  return zw_next_event(&out.kind, out.code, sizeof out.code, out.key, sizeof out.key) != 0;
}

void WaitForEvent(double ms) { zw_wait(ms); }
// The address identifies the sound in the cache, so the bytes at wave must not change between
// plays. True means that the request was taken, not that decoding will succeed.
bool PlayWave(const std::uint8_t* wave, int size) { return zw_play(wave, size) != 0; }
void StopSound() { zw_stop(); }
bool SoundPlaying() { return zw_playing() != 0; }
void Beep() { zw_beep(); }
void SetCursorVisible(bool visible) { zw_cursor(visible ? 1 : 0); }
void KeepScreenOn(bool on) { zw_keep_screen_on(on ? 1 : 0); }

bool LoadStored(const char* name, char*& text) {
  text = zw_load_stored(name);
  return text != nullptr;
}

bool Store(const char* name, const char* text) { return zw_store(name, text) != 0; }
int QueryInt(const char* name, int fallback) { return zw_query_int(name, fallback); }
void CommandLine(char* out, int size) { zw_command_line(out, size); }
void ShowEndedAndWaitForRestart() { zw_ended_wait(); }

void PublishFrame(const std::uint8_t* rgba, int width, int height, int sceneX, int sceneY, int sceneW, int sceneH,
                  int step) {
  zw_publish_frame(rgba, width, height, sceneX, sceneY, sceneW, sceneH, step);
}

void ShowIcon(const std::uint8_t* rgba, int width, int height) { zw_show_icon(rgba, width, height); }
void Announce(const char* text) {
  // The length goes along because the text is not UTF-8 and the page decodes it from raw bytes. It
  // must end with a zero for strlen, which is not counted.
  zw_announce(reinterpret_cast<const std::uint8_t*>(text), static_cast<int>(std::strlen(text)));
}

void MarkFirstFrame() { zw_mark_first_frame(); }

}  // namespace browser
