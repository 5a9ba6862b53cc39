// The Windows forms of the system services, on the system they are for (run
// under Wine by the Wine tests): the settings folder, the atomic file
// replacement beneath the profile functions, the window titles shared between
// instances, the wave length the sound player relies on, and the dialog font.
// No <windows.h> here: the platform's own types share its names.
#include <gtest/gtest.h>
#include <process.h>

#include <cstdlib>

#include <chrono>
#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FileLock.h"
#include "platform/StaleTemporaries.h"
#include "platform/Profile.h"
#include "platform/SettingsFolder.h"
#include "platform/WindowRegistry.h"
#include "platform/dialogs/DialogUnits.h"
#include "platform/dialogs/Font.h"
#include "platform/win32/WaveSound.h"

namespace fs = std::filesystem;

namespace {

// A folder of the test's own under the system's temporary folder.
class TempFolder {
 public:
  TempFolder() {
    m_path = fs::temp_directory_path() / (L"zumbly-test-" + std::to_wstring(_getpid()) + L"-" + std::to_wstring(++s_count));
    fs::create_directories(m_path);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
  }
  const fs::path& Path() const { return m_path; }

 private:
  static inline int s_count = 0;
  fs::path m_path;
};

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ProfileOnWindows : public ::testing::Test {
 protected:
  void SetUp() override { SetWindowsDirectoryOverride(m_folder.Path() / L"Zumbly"); }
  void TearDown() override { SetWindowsDirectoryOverride(std::nullopt); }
  TempFolder m_folder;
};

TEST_F(ProfileOnWindows, WritesCreateTheFolderAndTheFileAndReadBack) {
  ASSERT_TRUE(WritePrivateProfileString("Animate", "Type", "1011", "Quorp.ini"));
  ASSERT_TRUE(WritePrivateProfileString("Animate", "NumStars", "42", "Quorp.ini"));
  ASSERT_TRUE(WritePrivateProfileString("Animate", "Type", "1013", "Quorp.ini"));
  EXPECT_EQ(GetPrivateProfileInt("Animate", "Type", 0, "Quorp.ini"), 1013);
  EXPECT_EQ(GetPrivateProfileInt("Animate", "NumStars", 0, "Quorp.ini"), 42);
  EXPECT_EQ(GetPrivateProfileInt("Animate", "Sound", 7, "Quorp.ini"), 7);
  EXPECT_EQ(Read(m_folder.Path() / L"Zumbly" / L"Quorp.ini"), "[Animate]\r\nType=1013\r\nNumStars=42\r\n");
  // Nothing but the file and its writers' lock is left: the temporary file of each write is gone.
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(m_folder.Path() / L"Zumbly")) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{".Quorp.ini.lock", "Quorp.ini"}));
}

// Two writers exclude each other through the lock file, whether in two
// processes or, as here, through two opens in one.
TEST(FileLockOnWindows, ASecondHolderWaitsAndIsRefusedWhenTheWaitRunsOut) {
  TempFolder folder;
  const fs::path lockFile = folder.Path() / L".Quorp.ini.lock";
  {
    auto first = FileLock::Acquire(lockFile, std::chrono::milliseconds(0));
    ASSERT_TRUE(first.has_value());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(FileLock::Acquire(lockFile, std::chrono::milliseconds(200)).has_value());
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(150)) << "it did not wait";
  }
  EXPECT_TRUE(FileLock::Acquire(lockFile, std::chrono::milliseconds(0)).has_value()) << "the lock outlived its holder";
}

// Only a write's own temporaries, and only old ones, are cleaned up.
TEST(StaleTemporariesOnWindows, RemovesOnlyOldTemporariesOfTheFile) {
  TempFolder folder;
  const fs::path target = folder.Path() / L"Quorp.ini";
  const std::vector<std::string> ours = {".Quorp.ini.0123456789abcdef"};
  const std::vector<std::string> others = {".Quorp.ini.0123456789abcde", ".Quorp.ini.0123456789abcdeg", ".Other.ini.0123456789abcdef",
                                           "Quorp.ini"};
  for (const auto& name : ours) std::ofstream(folder.Path() / name) << "x";
  for (const auto& name : others) std::ofstream(folder.Path() / name) << "x";
  // Just written: too young to be a killed write's.
  EXPECT_EQ(RemoveStaleTemporaries(target, std::chrono::seconds(60)), 0);
  EXPECT_EQ(RemoveStaleTemporaries(target, std::chrono::seconds(0)), 1);
  EXPECT_FALSE(fs::exists(folder.Path() / ours[0]));
  for (const auto& name : others) EXPECT_TRUE(fs::exists(folder.Path() / name)) << name;
}

TEST_F(ProfileOnWindows, AReadOnlyFileIsNotWrittenAndKeepsItsContent) {
  ASSERT_TRUE(WritePrivateProfileString("Animate", "Sound", "1", "Quorp.ini"));
  const fs::path file = m_folder.Path() / L"Zumbly" / L"Quorp.ini";
  // Without write permission the file carries the read-only attribute.
  fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_FALSE(WritePrivateProfileString("Animate", "Sound", "0", "Quorp.ini"));
  EXPECT_EQ(GetPrivateProfileInt("Animate", "Sound", 9, "Quorp.ini"), 1);
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
}

TEST(AtomicFileOnWindows, ReplacesWholeFilesAndRefusesDirectories) {
  TempFolder folder;
  const fs::path file = folder.Path() / L"settings.ini";
  int error = -1;
  EXPECT_FALSE(ReadWholeFile(file, &error));
  EXPECT_EQ(error, 0) << "a missing file is no error";

  ASSERT_TRUE(ReplaceFileAtomically(file, "first, and longer than the second", 0600));
  ASSERT_TRUE(ReplaceFileAtomically(file, "second", 0600));
  EXPECT_EQ(ReadWholeFile(file), std::optional<std::string>("second"));
  // A reader that does not share deletion (the C library's streams) holds the name: the replacement
  // fails as a whole, the old content stays and no temporary file is left behind.
  {
    std::ifstream holder(file, std::ios::binary);
    ASSERT_TRUE(holder);
    EXPECT_FALSE(ReplaceFileAtomically(file, "third", 0600));
  }
  EXPECT_EQ(ReadWholeFile(file), std::optional<std::string>("second"));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.Path())) ++entries;
  EXPECT_EQ(entries, 1);
  EXPECT_TRUE(ReplaceFileAtomically(file, "third", 0600));
  EXPECT_EQ(ReadWholeFile(file), std::optional<std::string>("third"));

  const fs::path dir = folder.Path() / L"a-folder";
  fs::create_directories(dir);
  EXPECT_FALSE(ReplaceFileAtomically(dir, "x", 0600));
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_FALSE(ReadWholeFile(dir, &error));
  EXPECT_NE(error, 0) << "a folder is no missing file";
}

TEST(SettingsFolderOnWindows, IsZumblyInTheRoamingApplicationData) {
  const fs::path folder = DefaultSettingsFolder();
  EXPECT_EQ(folder.filename(), L"Zumbly");
  const wchar_t* appData = _wgetenv(L"APPDATA");
  ASSERT_TRUE(appData);
  EXPECT_TRUE(fs::equivalent(folder.parent_path(), appData)) << folder.string();
}

TEST(SettingsFolderOnWindows, TellsFileNamesWithADirectoryFromBareOnes) {
  EXPECT_FALSE(NamesDirectory("Quorp.ini"));
  EXPECT_TRUE(NamesDirectory("C:\\Users\\me\\Quorp.ini"));
  EXPECT_TRUE(NamesDirectory("sub\\Quorp.ini"));
  EXPECT_TRUE(NamesDirectory("sub/Quorp.ini"));
  EXPECT_TRUE(NamesDirectory("C:Quorp.ini"));
}

TEST(WindowTitlesOnWindows, ATitleCountsWhileItsEntryLives) {
  SetTitleRegistryFolder("Local\\Zumbly.Test." + std::to_string(_getpid()));
  EXPECT_FALSE(TitlePublished("Configure Screen Saver"));
  {
    auto entry = TitleEntry::Publish("Configure Screen Saver");
    ASSERT_TRUE(entry);
    EXPECT_TRUE(TitlePublished("Configure Screen Saver"));
    EXPECT_FALSE(TitlePublished("Configure Screen Saver "));
    EXPECT_FALSE(TitlePublished("configure screen saver"));
    auto odd = TitleEntry::Publish("a\\b/c:d");  // characters that object names do not take as they are
    ASSERT_TRUE(odd);
    EXPECT_TRUE(TitlePublished("a\\b/c:d"));
  }
  EXPECT_FALSE(TitlePublished("Configure Screen Saver"));
  EXPECT_FALSE(TitlePublished("a\\b/c:d"));
  SetTitleRegistryFolder("");
}

std::vector<std::uint8_t> Wave(std::uint32_t bytesPerSecond, std::uint32_t dataBytes, bool extraChunk) {
  std::vector<std::uint8_t> w;
  auto put = [&w](const char* tag) { w.insert(w.end(), tag, tag + 4); };
  auto put32 = [&w](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  put("RIFF");
  put32(0);
  put("WAVE");
  put("fmt ");
  put32(16);
  const std::uint8_t fmt[16] = {1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0, 0, 0, 0, 1, 0, 8, 0};
  w.insert(w.end(), fmt, fmt + 16);
  for (int i = 0; i < 4; ++i) w[28 + i] = static_cast<std::uint8_t>(bytesPerSecond >> (8 * i));
  if (extraChunk) {  // an odd-sized chunk is padded to an even length
    put("LIST");
    put32(3);
    w.insert(w.end(), {'a', 'b', 'c', 0});
  }
  put("data");
  put32(dataBytes);
  w.insert(w.end(), dataBytes, 0x80);
  return w;
}

TEST(WaveLength, ComesFromTheFormatAndDataChunks) {
  EXPECT_EQ(win32::WaveDurationMs(Wave(8000, 8000, false)), 1000u);
  EXPECT_EQ(win32::WaveDurationMs(Wave(11025, 5513, true)), 501u);  // rounded up: never ends early
  std::vector<std::uint8_t> cut = Wave(8000, 8000, false);
  cut.resize(cut.size() - 4000);  // a data chunk longer than the image counts as far as it goes
  EXPECT_EQ(win32::WaveDurationMs(cut), 500u);
  EXPECT_EQ(win32::WaveDurationMs(Wave(0, 100, false)), 0u);
  EXPECT_EQ(win32::WaveDurationMs(std::vector<std::uint8_t>{'R', 'I', 'F', 'F'}), 0u);
}

TEST(DialogFontOnWindows, LaysOutWithTheBaseUnitsOfLinux) {
  // Linux draws with DejaVu Sans and gets 7 x 13; the templates then lay out the same on both systems.
  EXPECT_EQ(BaseUnitsOf(Font::Dialog()), (DialogBaseUnits{7, 13}));
  EXPECT_EQ(Font::Dialog().Height(), 13);
  EXPECT_EQ(Font::DialogBold().Height(), 13);
  EXPECT_GT(Font::DialogBold().TextWidth("Password please"), Font::Dialog().TextWidth("Password please"));
  EXPECT_GT(Font::Dialog().CharWidth(' '), 0);
  EXPECT_GT(Font::Dialog().CharWidth('W'), Font::Dialog().CharWidth('i'));
}

}  // namespace
