// zumbly-preview-host SCR SECONDS: plays the Screen Saver Settings page. It
// shows a 320 x 240 borderless window at (100, 100), starts `SCR /p <HWND>` as
// Windows does for the little monitor, destroys the window after SECONDS and
// waits for the saver to end. On standard error: "host <HWND>" once the saver
// is started, "running at destroy" when the saver is still there as the
// window goes, then "ended <status> after <ms> ms" or "still running". Exit
// status 0 only when the saver ended by itself.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kLeft = 100, kTop = 100, kWidth = 320, kHeight = 240;
constexpr DWORD kEndDeadlineMs = 10000;

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void PumpFor(DWORD ms) {
  const ULONGLONG until = GetTickCount64() + ms;
  for (ULONGLONG now = GetTickCount64(); now < until; now = GetTickCount64()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - now), QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zumbly-preview-host SCR SECONDS\n");
    return 2;
  }
  WNDCLASSW wc{};
  wc.lpfnWndProc = HostProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  // A mid grey, so that a screenshot tells the host's own pixels from the scene and from the black desktop.
  wc.hbrBackground = CreateSolidBrush(RGB(128, 128, 128));
  wc.lpszClassName = L"ZumblyPreviewHost";
  RegisterClassW(&wc);
  const HWND host = CreateWindowExW(0, wc.lpszClassName, L"Preview host", WS_POPUP | WS_VISIBLE, kLeft, kTop, kWidth,
                                    kHeight, nullptr, nullptr, wc.hInstance, nullptr);
  if (!host) return 3;
  PumpFor(200);

  std::string command = std::string("\"") + argv[1] + "\" /p " + std::to_string(reinterpret_cast<std::uintptr_t>(host));
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 4;
  std::fprintf(stderr, "host %llu\n", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(host)));
  std::fflush(stderr);

  PumpFor(static_cast<DWORD>(std::atoi(argv[2]) * 1000));
  if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) std::fprintf(stderr, "running at destroy\n");
  DestroyWindow(host);
  const ULONGLONG destroyed = GetTickCount64();
  if (WaitForSingleObject(pi.hProcess, kEndDeadlineMs) != WAIT_OBJECT_0) {
    std::fprintf(stderr, "still running\n");
    TerminateProcess(pi.hProcess, 1);
    return 1;
  }
  DWORD status = 0;
  GetExitCodeProcess(pi.hProcess, &status);
  std::fprintf(stderr, "ended %lu after %llu ms\n", status, GetTickCount64() - destroyed);
  return 0;
}
