// The password scrambler on arbitrary texts of up to 255 bytes:
// - the same text always scrambles to the same result, whatever its case;
// - the length is kept;
// - a text whose capitals are allowed bytes gives allowed bytes only (the
//   capital of ÿ is Ÿ, 159, which no later step changes);
// - a scrambled text without line ends, stored as the password by the writer
//   the password dialogs use, reads back unchanged through their reader.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "platform/AnsiText.h"
#include "platform/Profile.h"
#include "platform/WinApp.h"
#include "ui/PasswordScrambler.h"
#include "ui/ProfileAccess.h"

namespace {

bool AllAllowed(const std::string& s) {
  for (char c : s)
    if (!IsScrambleSafeByte(static_cast<std::uint8_t>(c))) return false;
  return true;
}

// The application object whose settings file the dialogs write, in a private
// Windows directory for the whole run, on a memory file system where there is one.
void UsePrivateSettings() {
  static const bool ready = [] {
    const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "zumbly-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    SetWindowsDirectoryOverride(std::filesystem::path(pattern));
    static const std::filesystem::path dir = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    });
    static CWinApp app;
    app.m_pszProfileName = "Quorp.ini";
    return true;
  }();
  (void)ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string typed(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 255));
  typed.erase(std::min(typed.find('\0'), typed.size()));

  std::string once = typed;
  ScramblePassword(once);
  std::string twice = typed;
  ScramblePassword(twice);
  FUZZ_CHECK(once == twice);
  FUZZ_CHECK(once.size() == typed.size());
  std::string upper = typed;
  AnsiUpper(upper);
  std::string fromUpper = upper;
  ScramblePassword(fromUpper);
  FUZZ_CHECK(fromUpper == once);
  if (AllAllowed(upper)) FUZZ_CHECK(AllAllowed(once));

  // The settings hold values of up to 259 characters; the dialogs store at most 9.
  if (once.find_first_of("\r\n") == std::string::npos) {
    UsePrivateSettings();
    FUZZ_CHECK(WriteProfileStringValue("Password", once.c_str()) == TRUE);
    const CString read = ReadProfileString("Password");
    FUZZ_CHECK(std::string(static_cast<const char*>(read)) == once);
  }
  return 0;
}
