/*
 * Runs the saver's main frame in a headless session and saves its screen and state step by step.
 * RunRender checks the files it needs, prepares the saver's globals and builds the frame, then
 * advances the session's clock until the frame's m_onStepDone hook has counted enough steps. The
 * hook calls record, which writes the trace line and any picture that is due. Errors inside the
 * hook travel out through failed and *error, and the loop and the code after it act on them.
 */
#include "tools/zumbly-render/Renderer.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/Settings.h"
#include "platform/Profile.h"
#include "platform/Screen.h"
#include "platform/Timers.h"
#include "platform/WinApp.h"
#include "platform/headless/HeadlessSession.h"
#include "res/ProgramResources.h"
#include "saver/MainFrame.h"
#include "saver/SaverGlobals.h"
#include "tools/common/PngWriter.h"
#include "tools/zumbly-render/GifWriter.h"
#include "tools/zumbly-render/ProgressBar.h"
#include "tools/zumbly-render/SceneTrace.h"

namespace fs = std::filesystem;

namespace {

// An empty settings folder, so that a render without --settings uses the
// defaults and never reads the user's own file.
class EmptyFolder {
 public:
  EmptyFolder() {
    char pattern[] = "/tmp/zumbly-render-XXXXXX";
    // mkdtemp fills in the X characters of pattern itself. If it fails, m_path stays empty and the
    // destructor has nothing to remove.
    if (const char* dir = ::mkdtemp(pattern)) m_path = dir;
  }
  ~EmptyFolder() {
    std::error_code ignored;
    if (!m_path.empty()) fs::remove_all(m_path, ignored);
  }
  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
};

RgbaImage ScreenImage() {
  const PaletteScreen& s = TheScreen();
  RgbaImage image(s.Width(), s.Height());
  // The pixels are palette indices, so the colours come from the palette in force at the moment of
  // the call.
  const auto& palette = s.HardwarePalette();
  for (int y = 0; y < s.Height(); ++y) {
    const std::uint8_t* row = s.Row(y);
    for (int x = 0; x < s.Width(); ++x) {
      const PALETTEENTRY& e = palette[row[x]];
      std::uint8_t* p = image.At(x, y);
      p[0] = e.peRed;
      p[1] = e.peGreen;
      p[2] = e.peBlue;
      p[3] = 255;
    }
  }
  return image;
}

std::string PngName(int step) {
  char name[32];
  // Step 42 becomes step-000042.png; the zeros keep the files in step order when sorted by name,
  // up to step 999999.
  std::snprintf(name, sizeof name, "step-%06d.png", step);
  return name;
}

std::string Summary(const RenderOptions& o, int frames, double seconds) {
  std::vector<std::string> parts;
  if (!o.out.empty()) {
    const std::string count = std::to_string(frames) + (frames == 1 ? " frame" : " frames");
    if (o.GifOut() || o.PngOut()) {
      parts.push_back(count + " to " + o.out);
    } else {
      parts.push_back(count + " as PNG files to the folder " + o.out);
    }
  }
  if (!o.trace.empty()) parts.push_back("the trace (steps 0 to " + std::to_string(o.steps) + ") to " + o.trace);
  // Needs at least one of out and trace to be set, or parts would be empty here;
  // ParseRenderOptions refuses options with neither.
  std::string line = "wrote " + parts[0];
  if (parts.size() > 1) line += " and " + parts[1];
  char took[48];
  std::snprintf(took, sizeof took, " in %.1f s", seconds);
  return line + took;
}

}  // namespace

int RunRender(const RenderOptions& o, std::string* error, std::string* summary) {
  const auto started = std::chrono::steady_clock::now();
  // Tested before anything is created. This is the one failure with status 2; the others return 1.
  if (const std::string problem = OutputProblem(o); !problem.empty()) {
    *error = problem;
    return 2;
  }
  std::string settingsPath;
  if (!o.settingsFile.empty()) {
    std::error_code ec;
    // An absolute path no longer depends on the current folder when the settings are read.
    const fs::path p = fs::absolute(o.settingsFile, ec);
    if (ec || !fs::is_regular_file(p, ec)) {
      *error = "cannot read the settings file " + o.settingsFile;
      return 1;
    }
    // A regular file may still be unreadable to this user, and only opening it shows that.
    if (std::ifstream probe(p); !probe) {
      *error = "cannot read the settings file " + o.settingsFile;
      return 1;
    }
    settingsPath = p.string();
  }
  if (!o.out.empty() && !o.GifOut() && !o.PngOut()) {
    std::error_code ec;
    fs::create_directories(o.out, ec);
    if (ec || !fs::is_directory(o.out)) {
      *error = "cannot create the folder " + o.out + (ec ? ": " + ec.message() : std::string());
      return 1;
    }
  }
  std::ofstream trace;
  if (!o.trace.empty()) {
    trace.open(o.trace, std::ios::binary | std::ios::trunc);
    if (!trace) {
      *error = "cannot create the trace file " + o.trace;
      return 1;
    }
  }

  EmptyFolder settingsFolder;
  HeadlessSession session(o.width, o.height);
  RegisterProgramResources();
  // The globals, the seed and the settings folder are all set before CMainFrame is constructed, so
  // that its set-up already runs with them.
  ResetSaverGlobals();
  SetFixedSaverSeed(o.seed);
  SetWindowsDirectoryOverride(settingsFolder.Path());
  // Undoes both overrides on every return. Locals are destroyed in reverse order, so this happens
  // before settingsFolder deletes the folder that the override names.
  struct Restore {
    ~Restore() {
      SetFixedSaverSeed(std::nullopt);
      SetWindowsDirectoryOverride(std::nullopt);
    }
  } restore;
  CWinApp app("zumbly-render");
  // This may point into settingsPath, which is declared before app and therefore outlives it.
  app.m_pszProfileName = settingsPath.empty() ? settings::kFileName : settingsPath.c_str();

  auto* frame = new CMainFrame;
  if (!frame->SetupError().empty()) {
    *error = "the saver could not start: " + frame->SetupError();
    delete frame;
    return 1;
  }
  app.m_pMainWnd = frame;
  frame->ShowWindow(SW_SHOWMAXIMIZED);
  frame->UpdateWindow();
  // Lets the work queued by showing the window finish before step 0 is recorded.
  session->RunUntilIdle();

  // The timer's period as the platform runs it: whole ticks of the system timer.
  const double periodMs = static_cast<double>(TimerTicksFor(settings::FramePeriod(frame->m_nDelay))) * kTimerTickMs;

  GifWriter gif;
  if (o.GifOut() && !gif.Open(o.out, o.width, o.height, error)) return 1;

  int step = 0;
  int frames = 0;
  bool failed = false;
  std::vector<std::uint8_t> pixels;
  ProgressBar progress(o.steps, WantsProgressBar(o.steps));

  auto record = [&](int n) {
    if (trace.is_open()) trace << SceneTraceLine(n, *frame) << '\n';
    // Step 0 is the state after set-up: it gets a trace line but never a picture. With every 3,
    // steps 3, 6, 9 and so on are kept.
    if (n == 0 || n % o.every != 0 || o.out.empty()) return;
    if (o.GifOut()) {
      const PaletteScreen& s = TheScreen();
      pixels.assign(s.Pixels().begin(), s.Pixels().end());
      // Each frame shows until the next kept step; rounded on the running total so that no time drifts.
      const long endCs = std::lround((n + o.every) * periodMs / 10.0);
      // With a 55 ms period and every step kept, step 1 runs from 6 to 11 and step 2 from 11 to
      // 17: delays of 5 and 6 that average the true 5.5.
      const long startCs = std::lround(n * periodMs / 10.0);
      if (!gif.AddFrame(pixels, s.HardwarePalette(), static_cast<int>(endCs - startCs), error)) failed = true;
    } else {
      const std::string path = o.PngOut() ? o.out : (fs::path(o.out) / PngName(n)).string();
      std::string why;
      if (!WritePng(path, ScreenImage(), &why)) {
        *error = "cannot write " + path + ": " + why;
        failed = true;
      }
    }
    if (!failed) ++frames;
  };

  // Called before the hook is installed, so the trace's first line precedes any counted step.
  record(0);
  frame->m_onStepDone = [&] {
    // Steps may still finish within a RunFor call after the last wanted one or after an error;
    // they are ignored.
    if (step >= o.steps || failed) return;
    ++step;
    record(step);
    progress.Update(step);
  };
  while (step < o.steps && !failed) {
    // Rounded up so that a fraction of a millisecond is not cut from the period. A false result
    // ends the loop early, and the step count below then reports it.
    if (!session->RunFor(static_cast<DWORD>(std::ceil(periodMs)))) break;
  }
  // The hook refers to locals of this function, so it must not outlive them.
  frame->m_onStepDone = nullptr;

  // A GIF that was not finished is no picture: take it away rather than leave a broken file.
  auto dropGif = [&] {
    // A separate string keeps the first reason in *error. Closing comes before removing, and does
    // nothing if the GIF was never opened or is already closed.
    std::string ignored;
    gif.Close(&ignored);
    std::error_code ec;
    if (o.GifOut()) fs::remove(o.out, ec);
    return 1;
  };
  // PNG files written before the failure stay in place; only a GIF is removed.
  if (failed) return dropGif();
  if (step < o.steps) {
    *error = "the saver stopped after step " + std::to_string(step);
    return dropGif();
  }
  if (o.GifOut() && !gif.Close(error)) return dropGif();
  if (trace.is_open()) {
    // Buffered lines may fail only when they are flushed, so the stream is tested after that.
    trace.flush();
    if (!trace) {
      *error = "cannot write the trace file " + o.trace;
      return 1;
    }
  }
  if (summary) {
    *summary = Summary(o, frames, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  }
  return 0;
}
