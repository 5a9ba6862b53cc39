// A headless platform with the program's resources, the real message box,
// a private Windows directory and an application object whose profile
// writes can be made to fail; and a script of user input on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/WinApp.h"
#include "platform/Window.h"
#include "platform/dialogs/EditControl.h"
#include "platform/dialogs/MessageBoxDialog.h"
#include "platform/headless/HeadlessSession.h"
#include "res/ProgramResources.h"

// Gives each dialog test its own temporary settings folder and a way to queue user input. The
// steps passed to Script do nothing until a modal loop runs the virtual clock, so a test queues
// them first, then calls DoModal, then checks what was stored or shown. TestApp passes profile
// writes on to CWinApp, except the one chosen to fail.
class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("Screen Saver") { m_pszProfileName = settings::kFileName; }
  // 1-based number of the write that fails; 0 for none.
  int failingWrite = 0;
  int writes = 0;
  BOOL WriteProfileString(const char* section, const char* key, const char* value) override {
    // The count rises before the comparison, so 0 never matches. With failingWrite = 2 the first
    // write is passed on, the second returns FALSE without reaching CWinApp, and the third is
    // passed on again.
    if (++writes == failingWrite) return FALSE;
    return CWinApp::WriteProfileString(section, key, value);
  }
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zumbly-dialogs-XXXXXX").string();
    // mkdtemp fills in the X's in place, so it needs a writable buffer.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    SetWindowsDirectoryOverride(m_root / "windows");
    RegisterProgramResources();
    InstallDialogMessageBox();
  }
  void TearDown() override {
    SetWindowsDirectoryOverride(std::nullopt);
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }

  std::filesystem::path Ini() const { return m_root / "windows" / settings::kFileName; }
  std::optional<std::string> IniText() const {
    std::ifstream in(Ini(), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Store(const char* key, const char* value) {
    ASSERT_TRUE(WritePrivateProfileString(settings::kSection, key, value, settings::kFileName));
  }
  std::optional<std::string> Stored(const char* key) const {
    char buffer[260] = {};
    // The default \x01 comes back when the key is missing, which keeps that case apart from a key
    // stored with an empty value.
    GetPrivateProfileString(settings::kSection, key, "\x01", buffer, sizeof buffer, settings::kFileName);
    if (std::string(buffer) == "\x01") return std::nullopt;
    return std::string(buffer);
  }

  // The steps run one after another, 100 ms of virtual time apart, inside
  // whatever modal loop is running then.
  void Script(std::vector<std::function<void()>> steps) {
    // Steps count from the time of the call: at Now() = 0, two steps fall at 100 and 200.
    DWORD at = session->Now();
    for (auto& step : steps) {
      at += kStepMs;
      session->At(at, std::move(step));
    }
  }
  std::function<void()> Keys(std::vector<UINT> keys) {
    // Copied, because the step runs after this call has returned.
    return [this, keys] {
      for (UINT k : keys) session->Key(k);
    };
  }
  std::function<void()> Typing(std::string text) {
    return [this, text] { session->Type(text); };
  }
  void ShiftTab() {
    InputEvent down{InputEvent::Kind::KeyDown};
    down.vk = VK_TAB;
    down.shift = true;
    session->Inject(down);
    InputEvent up = down;
    up.kind = InputEvent::Kind::KeyUp;
    session->Inject(up);
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& m : RecordedMessageBoxes()) texts.push_back(m.text);
    return texts;
  }
  static int FocusId() { return GetDlgCtrlID(GetFocus()); }
  static std::string Text(const CWnd& dialog, int id) { return WindowTitle(::GetDlgItem(dialog.m_hWnd, id)); }
  static bool WholeTextSelected(const CWnd& dialog, int id) {
    // A control of another class gives a null pointer here, hence false below.
    const auto* edit = dynamic_cast<const CEditControl*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog.m_hWnd, id)));
    if (!edit) return false;
    const auto sel = edit->Model().Selection();
    // Eleven characters need the pair (0, 11); an empty field with (0, 0) also counts as fully
    // selected.
    return sel.first == 0 && sel.second == static_cast<int>(edit->Model().GetText().size());
  }

  static constexpr DWORD kStepMs = 100;
  HeadlessSession session{640, 480};
  TestApp app;
  std::filesystem::path m_root;
};
