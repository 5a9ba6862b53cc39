// The few JavaScript functions the web backend calls (BrowserBridge.cpp):
// the canvas, the page's input queue, the clock, Web Audio, localStorage and
// the page's own states. Plain C types only, so that nothing of the browser
// reaches the code above.
#pragma once

#include <cstdint>

namespace browser {

// One input event from the page's queue.
struct EventRecord {
  enum Kind : int { None, KeyDown, KeyUp, MouseMove, ButtonDown, ButtonUp, Blur, Focus, Resize, Restart };
  int kind = None;
  int keyCode = 0;     // the event's legacy keyCode, for keys without a known code
  int modifiers = 0;   // 1 alt, 2 shift, 4 ctrl
  int codePoint = 0;   // the character typed with a key press, 0 for none
  int x = 0;           // screen pixels
  int y = 0;
  int button = 0;      // 0 left, 1 middle, 2 right
  char code[32] = {};  // KeyboardEvent.code
  char key[8] = {};    // KeyboardEvent.key when it is one character
};

// Listens to the page (once).
void Start();
double NowMs();
// The viewport in CSS pixels and the device pixel ratio.
void Viewport(double& cssWidth, double& cssHeight, double& dpr);
void SizeCanvas(int width, int height, double cssWidth, double cssHeight);
// Puts the rectangle (x, y, w, h) of an RGBA picture of width x height pixels on the canvas.
void PutRect(const std::uint8_t* rgba, int width, int height, int x, int y, int w, int h);
bool NextEvent(EventRecord& out);
// Returns to the browser until an event is queued or ms milliseconds have passed (ms < 0: no limit).
void WaitForEvent(double ms);

bool PlayWave(const std::uint8_t* wave, int size);
void StopSound();
bool SoundPlaying();
void Beep();
void SetCursorVisible(bool visible);
void KeepScreenOn(bool on);

// The text kept under `name` in localStorage; false when there is none.
bool LoadStored(const char* name, char*& text);  // text: malloc'd, freed by the caller
bool Store(const char* name, const char* text);

// A whole number from the page's query (?name=N); fallback when absent.
int QueryInt(const char* name, int fallback);
// The first two characters of the saver's command line, from the page's query.
void CommandLine(char* out, int size);
// Shows the ended state and returns once the user clicks or presses a key on it.
void ShowEndedAndWaitForRestart();
// The test hook's frame dump: an RGBA picture with the scene's place in it.
void PublishFrame(const std::uint8_t* rgba, int width, int height, int sceneX, int sceneY, int sceneW, int sceneH,
                  int step);
// Puts a text in the page's alert region (for screen readers); "" empties it.
void Announce(const char* text);
// Makes an RGBA picture the page's icon (its tab and its ended panel).
void ShowIcon(const std::uint8_t* rgba, int width, int height);
// Says that the first frame is on the canvas (the page's timing mark).
void MarkFirstFrame();

}  // namespace browser
