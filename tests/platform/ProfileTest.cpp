/*
 * Pins down how profile settings are read, written and located, using real files. Three tables
 * drive the integer, string and write tests: a row's file content is laid down raw, one call is
 * made, and the result or the whole file is compared. Separate tests cover permissions, links,
 * directories and failed writes, which must leave the old content as it was. The last fixture
 * changes environment variables to test how the Windows directory is chosen, and has to put them
 * back because they belong to the whole process.
 */
#include "platform/Profile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/platform/ProfileTestSupport.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// A bare name without a directory, so the calls look for it in the Windows directory, where Ini()
// points as well.
constexpr const char* kFile = "Quorp.ini";

// ---- Reading integers -------------------------------------------------------

struct IntCase {
  // Becomes the last part of the test's name, so it must be unique within its table and hold only
  // letters, digits and underscores.
  const char* name;
  std::optional<std::string> file;  // no file at all when empty
  const char* section;
  const char* key;
  int def;
  int expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// IntCase. Without it a failure would dump the raw bytes of the row.
void PrintTo(const IntCase& c, std::ostream* os) { *os << c.name; }


// ProfileDirTest is an ordinary fixture; WithParamInterface adds GetParam() to it, so table rows
// and single tests can share the same directory setup.
class ProfileIntTest : public ProfileDirTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(ProfileIntTest, Reads) {
  const IntCase& c = GetParam();
  // A row without content writes nothing, so the call meets a file that does not exist. That
  // differs from a file that exists but is empty.
  if (c.file) WriteRaw(Ini(), *c.file);
  EXPECT_EQ(GetPrivateProfileInt(c.section, c.key, c.def, kFile), c.expected);
}

// The default stands in only when the key cannot be found; a key whose value has no leading digits
// reads as 0. Numbers are cut to 32 bits and then to a signed 16-bit value: 70000 - 65536 gives
// 4464, 32768 gives -32768, and 4294967297, which is 2^32 + 1, gives 1. Of duplicate sections only
// the first is searched, even when the key is missing there and present in the second.
const IntCase kIntCases[] = {
    {"MissingFile", std::nullopt, "Animate", "NumStars", 70, 70},
    {"MissingSection", "[Other]\r\nNumStars=5\r\n", "Animate", "NumStars", 70, 70},
    {"MissingKey", "[Animate]\r\nType=5\r\n", "Animate", "NumStars", 70, 70},
    {"NegativeDefault", std::nullopt, "Animate", "NumStars", -3, -3},
    {"Plain", "[Animate]\r\nNumStars=45\r\n", "Animate", "NumStars", 70, 45},
    {"NamesWithoutCase", "[aNiMaTe]\r\nnumstars=33\r\n", "ANIMATE", "NUMSTARS", 70, 33},
    {"BlanksAroundNamesAndValue", "  [ Animate ]  \r\n \t NumStars \t= \t 42 \t\r\n", "Animate", "NumStars", 70, 42},
    {"RequestedNamesLoseSpaces", "[Animate]\r\nNumStars=42\r\n", " Animate ", " NumStars ", 70, 42},
    {"RequestedNameWithTabNotFound", "[Animate]\r\nNumStars=42\r\n", "Animate", "NumStars\t", 70, 70},
    {"LeadingDigitsOnly", "[Animate]\r\nNumStars=12abc\r\n", "Animate", "NumStars", 70, 12},
    {"NoDigitsIsZeroNotDefault", "[Animate]\r\nNumStars=abc\r\n", "Animate", "NumStars", 70, 0},
    {"EmptyValueIsZero", "[Animate]\r\nNumStars=\r\n", "Animate", "NumStars", 70, 0},
    {"HexIsNotRead", "[Animate]\r\nNumStars=0x10\r\n", "Animate", "NumStars", 70, 0},
    {"Negative", "[Animate]\r\nNumStars=-5\r\n", "Animate", "NumStars", 70, -5},
    {"PlusSign", "[Animate]\r\nNumStars=+7\r\n", "Animate", "NumStars", 70, 7},
    {"SignWithoutDigits", "[Animate]\r\nNumStars=-\r\n", "Animate", "NumStars", 70, 0},
    {"Largest16Bit", "[Animate]\r\nNumStars=32767\r\n", "Animate", "NumStars", 70, 32767},
    {"WrapsTo16BitNegative", "[Animate]\r\nNumStars=32768\r\n", "Animate", "NumStars", 70, -32768},
    {"WrapsAllOnes", "[Animate]\r\nNumStars=65535\r\n", "Animate", "NumStars", 70, -1},
    {"WrapsToZero", "[Animate]\r\nNumStars=65536\r\n", "Animate", "NumStars", 70, 0},
    {"WrapsLowBits", "[Animate]\r\nNumStars=70000\r\n", "Animate", "NumStars", 70, 4464},
    {"Wraps32BitFirst", "[Animate]\r\nNumStars=4294967297\r\n", "Animate", "NumStars", 70, 1},
    {"NegativeBelow16Bit", "[Animate]\r\nNumStars=-32769\r\n", "Animate", "NumStars", 70, 32767},
    {"QuotedValue", "[Animate]\r\nNumStars=\"21\"\r\n", "Animate", "NumStars", 70, 21},
    {"CommentIsNotAKey", "[Animate]\r\n;NumStars=9\r\n", "Animate", "NumStars", 70, 70},
    {"IndentedComment", "[Animate]\r\n  ; NumStars=9\r\n", "Animate", "NumStars", 70, 70},
    {"HashIsNotAComment", "[Animate]\r\n#NumStars=9\r\n", "Animate", "#NumStars", 70, 9},
    {"LineWithoutEqualsIsNotAKey", "[Animate]\r\nNumStars\r\n", "Animate", "NumStars", 70, 70},
    {"FirstOfDuplicateKeys", "[Animate]\r\nNumStars=1\r\nNumStars=2\r\n", "Animate", "NumStars", 70, 1},
    {"OnlyFirstOfDuplicateSections", "[Animate]\r\nA=1\r\n[Animate]\r\nNumStars=2\r\n", "Animate", "NumStars", 70, 70},
    {"KeyBeforeAnySectionUnreadable", "NumStars=3\r\n[Animate]\r\n", "Animate", "NumStars", 70, 70},
    {"KeyOfOtherSectionNotSeen", "[Animate]\r\n[Other]\r\nNumStars=3\r\n", "Animate", "NumStars", 70, 70},
    {"SectionWithoutClosingBracket", "[Animate\r\nNumStars=8\r\n", "Animate", "NumStars", 70, 8},
    {"TextAfterSectionIgnored", "[Animate] junk\r\nNumStars=8\r\n", "Animate", "NumStars", 70, 8},
    {"LfOnly", "[Other]\nA=1\n[Animate]\nNumStars=44\n", "Animate", "NumStars", 70, 44},
    {"CrOnly", "[Other]\rA=1\r[Animate]\rNumStars=44\r", "Animate", "NumStars", 70, 44},
    {"NoFinalLineEnd", "[Animate]\r\nNumStars=44", "Animate", "NumStars", 70, 44},
    {"NullSection", "[Animate]\r\nNumStars=44\r\n", nullptr, "NumStars", 70, 70},
    {"NullKey", "[Animate]\r\nNumStars=44\r\n", "Animate", nullptr, 70, 70},
};

// The lambda names each test after its row, as in Profile/ProfileIntTest.Reads/Plain, instead of
// by its index, so adding a row does not rename the others.
INSTANTIATE_TEST_SUITE_P(Profile, ProfileIntTest, ::testing::ValuesIn(kIntCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Reading strings --------------------------------------------------------

struct StringCase {
  const char* name;
  std::optional<std::string> file;
  const char* key;
  const char* def;
  // The buffer size told to the call, including room for the terminating NUL, so at most size - 1
  // characters come back.
  int size;
  std::string expected;
};
void PrintTo(const StringCase& c, std::ostream* os) { *os << c.name; }


class ProfileStringTest : public ProfileDirTest, public ::testing::WithParamInterface<StringCase> {};

TEST_P(ProfileStringTest, Reads) {
  const StringCase& c = GetParam();
  if (c.file) WriteRaw(Ini(), *c.file);
  std::array<char, 300> buffer;
  // The filler makes the terminator check below meaningful: a NUL found there was written by the
  // call. The array is larger than the largest size in the table, 260, so index n stays inside it.
  buffer.fill('#');
  const int n = GetPrivateProfileString("Animate", c.key, c.def, buffer.data(), c.size, kFile);
  // The count leaves out the terminator, and for a cut value it is the number of characters
  // copied, not the full length.
  EXPECT_EQ(n, static_cast<int>(c.expected.size()));
  EXPECT_EQ(std::string(buffer.data(), static_cast<std::size_t>(n)), c.expected);
  EXPECT_EQ(buffer[static_cast<std::size_t>(n)], '\0');
}

// Longer than the 260 passed as size, so that the value has to be cut to 259 characters. It must
// be defined before kStringCases, whose initialization reads it.
const std::string kLongValue(300, 'x');

// Blanks around the value go first, then one pair of matching quotes, and blanks inside the quotes
// stay: \" a b \" between blanks gives a b with a space on either side. A default loses only its
// trailing spaces. Size 4 turns val1 into val, leaving the fourth byte for the NUL.
const StringCase kStringCases[] = {
    {"ValueAsStored", "[Animate]\r\nPassword=MiXeD\r\n", "password", "", 260, "MiXeD"},
    {"BlanksAroundValueRemoved", "[Animate]\r\nPassword= \t a b \t \r\n", "Password", "", 260, "a b"},
    {"MatchingQuotesRemoved", "[Animate]\r\nPassword= \" a b \" \r\n", "Password", "", 260, " a b "},
    {"SingleQuotesRemoved", "[Animate]\r\nPassword='ab'\r\n", "Password", "", 260, "ab"},
    {"MismatchedQuotesKept", "[Animate]\r\nPassword=\"ab'\r\n", "Password", "", 260, "\"ab'"},
    {"LoneQuoteKept", "[Animate]\r\nPassword=\"\r\n", "Password", "", 260, "\""},
    {"SemicolonInValueKept", "[Animate]\r\nPassword=;x\r\n", "Password", "", 260, ";x"},
    {"EqualsInValueKept", "[Animate]\r\nPassword=a=b\r\n", "Password", "", 260, "a=b"},
    {"HighBytesKept", "[Animate]\r\nPassword=\xE9\x9F\xFF\r\n", "Password", "", 260, "\xE9\x9F\xFF"},
    {"DefaultWhenAbsent", std::nullopt, "Password", "dflt", 260, "dflt"},
    {"DefaultLosesTrailingSpacesOnly", std::nullopt, "Password", "  dflt  ", 260, "  dflt"},
    {"NullDefaultIsEmpty", std::nullopt, "Password", nullptr, 260, ""},
    {"EmptyValueIsNotDefault", "[Animate]\r\nPassword=\r\n", "Password", "dflt", 260, ""},
    {"CubAmCqhkjgZp061", "[Animate]\r\nPassword=" + kLongValue + "\r\n", "Password", "", 260, std::string(259, 'x')},
    {"CutToSizeMinusOne", "[Animate]\r\nPassword=val1\r\n", "Password", "", 4, "val"},
    {"SizeOneGivesEmpty", "[Animate]\r\nPassword=val1\r\n", "Password", "", 1, ""},
};

INSTANTIATE_TEST_SUITE_P(Profile, ProfileStringTest, ::testing::ValuesIn(kStringCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileDirTest, StringWithSizeZeroLeavesBufferUntouched) {
  WriteRaw(Ini(), "[Animate]\r\nPassword=val\r\n");
  char buffer[4] = {'#', '#', '#', '#'};
  // With no room even for a terminator, nothing at all may be written, so the caller cannot count
  // on a terminated string here.
  EXPECT_EQ(GetPrivateProfileString("Animate", "Password", "", buffer, 0, kFile), 0);
  EXPECT_EQ(buffer[0], '#');
}

// ---- Writing ----------------------------------------------------------------

struct WriteCase {
  const char* name;
  std::optional<std::string> before;
  const char* section;
  // Null deletes the whole section, while a null value with a key given deletes just that key.
  const char* key;
  const char* value;
  std::string after;
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }


class ProfileWriteTest : public ProfileDirTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWriteTest, Writes) {
  const WriteCase& c = GetParam();
  if (c.before) WriteRaw(Ini(), *c.before);
  // Success is expected even when there is nothing to do, as in the row that deletes a missing
  // key.
  EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, kFile), TRUE);
  // The whole file is compared, because a write must keep every byte it has no reason to change:
  // comments, blank lines, other sections and foreign line ends.
  EXPECT_EQ(ReadRaw(Ini()), c.after);
}

// A replaced line is built anew from the key as the file spells it, '=', the value as given and
// CRLF, so an indented NumStars = 5 becomes NumStars=70 while its LF or CR neighbours keep their
// line ends. A new key follows the last key of its section, ahead of trailing comments and blank
// lines, or the header if there is no key. An unterminated last line is ended first, or the new
// text would run into it. The s suffix keeps the NUL bytes that a plain C string would stop at.
const WriteCase kWriteCases[] = {
    {"CreatesFile", std::nullopt, "Animate", "NumStars", "70", "[Animate]\r\nNumStars=70\r\n"},
    {"EmptyValue", std::nullopt, "Animate", "Password", "", "[Animate]\r\nPassword=\r\n"},
    {"ReplacesInPlaceKeepingEverythingElse",
     "; my settings\r\n[Animate]\r\nType=1010\r\n  NumStars = 5 \r\nSound=1\r\n\r\n[Other]\r\nNumStars=1\r\n",
     "Animate", "NumStars", "70",
     "; my settings\r\n[Animate]\r\nType=1010\r\nNumStars=70\r\nSound=1\r\n\r\n[Other]\r\nNumStars=1\r\n"},
    {"ReplaceKeepsSpellingOfFile", "[animate]\r\nnumstars=5\r\n", "ANIMATE", "NumStars", "6",
     "[animate]\r\nnumstars=6\r\n"},
    {"AppendsAfterLastKeyOfSection", "[Animate]\r\nA=1\r\n; trailing note\r\n\r\n[Other]\r\nB=2\r\n", "Animate", "C",
     "3", "[Animate]\r\nA=1\r\nC=3\r\n; trailing note\r\n\r\n[Other]\r\nB=2\r\n"},
    {"AppendsAfterHeaderOfEmptySection", "[Animate]\r\n\r\n[Other]\r\n", "Animate", "C", "3",
     "[Animate]\r\nC=3\r\n\r\n[Other]\r\n"},
    {"AppendsSectionAtEnd", "[Other]\r\nB=2\r\n", "Animate", "C", "3", "[Other]\r\nB=2\r\n[Animate]\r\nC=3\r\n"},
    {"EndsUnterminatedLastLineFirst", "[Other]\r\nB=2", "Animate", "C", "3", "[Other]\r\nB=2\r\n[Animate]\r\nC=3\r\n"},
    {"AppendsToUnterminatedSection", "[Animate]\r\nB=2", "Animate", "C", "3", "[Animate]\r\nB=2\r\nC=3\r\n"},
    {"KeepsNulBytesAndJunkBeforeSections", "\0\0junk="s, "Animate", "C", "3", "\0\0junk=\r\n[Animate]\r\nC=3\r\n"s},
    {"KeepsLfLinesItDoesNotWrite", "[Animate]\nA=1\nB=2\n", "Animate", "A", "9", "[Animate]\nA=9\r\nB=2\n"},
    {"KeepsCrLinesItDoesNotWrite", "[Animate]\rA=1\rB=2\r", "Animate", "B", "9", "[Animate]\rA=1\rB=9\r\n"},
    {"WritesOnlyFirstDuplicateSection", "[Animate]\r\nA=1\r\n[Animate]\r\nA=2\r\n", "Animate", "A", "3",
     "[Animate]\r\nA=3\r\n[Animate]\r\nA=2\r\n"},
    {"ValueWrittenAsGiven", std::nullopt, "Animate", "K", " v ", "[Animate]\r\nK= v \r\n"},
    {"ArgumentsLoseSpaces", std::nullopt, " Animate ", " K ", "v", "[Animate]\r\nK=v\r\n"},
    {"NullValueDeletesKey", "[Animate]\r\nA=1\r\nB=2\r\n", "Animate", "A", nullptr, "[Animate]\r\nB=2\r\n"},
    {"DeletingMissingKeyChangesNothing", "[Animate]\r\nB=2\r\n", "Animate", "A", nullptr, "[Animate]\r\nB=2\r\n"},
    {"NullKeyDeletesSectionButNotItsComments", ";c0\r\n[Animate]\r\n;c1\r\nA=1\r\n[Other]\r\nB=2\r\n", "Animate",
     nullptr, nullptr, ";c0\r\n;c1\r\n[Other]\r\nB=2\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Profile, ProfileWriteTest, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The file and its directory ---------------------------------------------

using ProfileFileTest = ProfileDirTest;

TEST_F(ProfileFileTest, NewFileHoldsKeysInOrderOfFirstWriteAndReadsBack) {
  // Only the first element spells out std::pair; the braced ones after it are converted to that
  // type. Type comes twice to show that its second write replaces the line in place instead of
  // appending another.
  for (const auto& [key, value] : {std::pair{"Type", "1011"}, {"NumStars", "20"}, {"Sound", "0"}, {"Type", "1013"}}) {
    ASSERT_EQ(WritePrivateProfileString("Animate", key, value, kFile), TRUE);
  }
  EXPECT_EQ(ReadRaw(Ini()), "[Animate]\r\nType=1013\r\nNumStars=20\r\nSound=0\r\n");
  // The lower-case name finds the line written as Type, and 1013 shows that the later write won.
  EXPECT_EQ(GetPrivateProfileInt("Animate", "type", 0, kFile), 1013);
  EXPECT_EQ(GetPrivateProfileInt("Animate", "Sound", 1, kFile), 0);
}

TEST_F(ProfileFileTest, FirstWriteCreatesPrivateDirectoryAndFile) {
  // Guards the premise: if the directory already existed, the test would not show that the write
  // creates it.
  ASSERT_FALSE(fs::exists(m_dir));
  // Two missing levels, so the write has to create the parent as well as the directory itself.
  SetWindowsDirectoryOverride(m_dir / "nested" / "zumbly");
  ASSERT_EQ(WritePrivateProfileString("Animate", "Password", "X", kFile), TRUE);
  const fs::path file = m_dir / "nested" / "zumbly" / kFile;
  ASSERT_TRUE(fs::exists(file));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries. Settings may hold a password, so
  // nobody but the owner gets access.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((m_dir / "nested" / "zumbly").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(ProfileFileTest, ReplacingKeepsPermissionsAndLeavesNoTemporaryFile) {
  WriteRaw(Ini(), "[Animate]\r\nA=1\r\n");
  // 0640 differs from the 0600 a new file gets, so the check below fails if the replacement does
  // not take over the old file's mode.
  fs::permissions(Ini(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(WritePrivateProfileString("Animate", "A", "2", kFile), TRUE);
  EXPECT_EQ(fs::status(Ini()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Beside the file only the writers' lock file stays.
  EXPECT_EQ(Names(), (std::set<std::string>{"Quorp.ini", ".Quorp.ini.lock"}));
  // The lock file is private to its owner too, whatever mode the settings file has.
  EXPECT_EQ(fs::status(ProfileLockPath(Ini())).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ProfileFileTest, NameWithDirectoryIsUsedAsGiven) {
  // Lies outside m_dir, so a write that ignored the given directory would show up in the last
  // check.
  const fs::path elsewhere = m_root / "elsewhere.ini";
  ASSERT_EQ(WritePrivateProfileString("Animate", "A", "5", elsewhere.c_str()), TRUE);
  EXPECT_EQ(ReadRaw(elsewhere), "[Animate]\r\nA=5\r\n");
  EXPECT_EQ(GetPrivateProfileInt("Animate", "A", 0, elsewhere.c_str()), 5);
  EXPECT_FALSE(fs::exists(m_dir / "elsewhere.ini"));
}

TEST_F(ProfileFileTest, WriteThroughLinkUpdatesTheLinkedFile) {
  const fs::path real = m_root / "real.ini";
  WriteRaw(real, "[Animate]\r\nA=1\r\n");
  // No write has created the directory yet, and a link cannot be made in a missing one.
  fs::create_directories(m_dir);
  fs::create_symlink(real, Ini());
  ASSERT_EQ(WritePrivateProfileString("Animate", "A", "2", kFile), TRUE);
  // Renaming a new file over the link's own path would turn the link into a plain file and leave
  // real.ini at A=1; the replacement has to happen at the link's target.
  EXPECT_TRUE(fs::is_symlink(Ini()));
  EXPECT_EQ(ReadRaw(real), "[Animate]\r\nA=2\r\n");
}

// Failures that hold even for a privileged user: paths that cannot be files.
TEST_F(ProfileFileTest, FailsWhenWindowsDirectoryCannotExist) {
  WriteRaw(m_root / "plainfile", "not a folder");
  // A path below a regular file cannot be created, whoever asks, so the write has to report
  // failure.
  SetWindowsDirectoryOverride(m_root / "plainfile" / "zumbly");
  EXPECT_EQ(WritePrivateProfileString("Animate", "A", "1", kFile), FALSE);
  EXPECT_EQ(ReadRaw(m_root / "plainfile"), "not a folder");
  // Reading has no way to report the missing directory; it just yields the default.
  EXPECT_EQ(GetPrivateProfileInt("Animate", "A", 7, kFile), 7);
}

TEST_F(ProfileFileTest, FailsWithoutCreatingAMissingDirectoryGivenByName) {
  const fs::path missing = m_root / "missing" / "x.ini";
  // Only the Windows directory is created on demand. A directory that the caller names has to
  // exist already.
  EXPECT_EQ(WritePrivateProfileString("Animate", "A", "1", missing.c_str()), FALSE);
  EXPECT_FALSE(fs::exists(m_root / "missing"));
}

TEST_F(ProfileFileTest, FailsWhenTheFileIsADirectory) {
  fs::create_directories(Ini());
  // Nothing can be read from a directory as a settings file, and it must not be replaced by one
  // either.
  EXPECT_EQ(WritePrivateProfileString("Animate", "A", "1", kFile), FALSE);
  EXPECT_TRUE(fs::is_directory(Ini()));
}

TEST_F(ProfileFileTest, FailsOnMissingSectionOrFileName) {
  // A null section differs from a null key, which is a valid request to delete; without a section
  // there is nothing to act on.
  EXPECT_EQ(WritePrivateProfileString(nullptr, "A", "1", kFile), FALSE);
  EXPECT_EQ(WritePrivateProfileString("Animate", "A", "1", ""), FALSE);
  EXPECT_EQ(WritePrivateProfileString("Animate", "A", "1", nullptr), FALSE);
  EXPECT_FALSE(fs::exists(Ini()));
}

// Permission bits do not stop a privileged user, so these need an ordinary one.
class ProfilePermissionTest : public ProfileDirTest {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp at once, so the rest of the setup is not done, and GoogleTest
    // then leaves out the test body as well.
    if (::geteuid() == 0) GTEST_SKIP() << "running as root: permission bits do not stop writes";
    ProfileDirTest::SetUp();
    WriteRaw(Ini(), "[Animate]\r\nA=1\r\n");
  }
};

TEST_F(ProfilePermissionTest, ReadOnlyDirectoryFailsAndKeepsOldFile) {
  // Without write permission on the directory no entry can be created or renamed in it, although
  // the file itself stays readable and writable.
  fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(WritePrivateProfileString("Animate", "A", "2", kFile), FALSE);
  EXPECT_EQ(ReadRaw(Ini()), "[Animate]\r\nA=1\r\n");
}

TEST_F(ProfilePermissionTest, ReadOnlyFileFailsAndIsKept) {
  // A rename needs permission on the directory, not on the file it replaces, so it would succeed
  // here; a read-only file is respected only if the write checks for it.
  fs::permissions(Ini(), fs::perms::owner_read);
  EXPECT_EQ(WritePrivateProfileString("Animate", "A", "2", kFile), FALSE);
  EXPECT_EQ(ReadRaw(Ini()), "[Animate]\r\nA=1\r\n");
}

// The writers' lock needs only to be read: one left read-only still lets them take turns.
TEST_F(ProfilePermissionTest, AReadOnlyLockFileStillLetsAWriteThrough) {
  // Made beforehand so that the write finds an existing lock file instead of creating its own with
  // write permission.
  WriteRaw(ProfileLockPath(Ini()), "");
  fs::permissions(ProfileLockPath(Ini()), fs::perms::owner_read);
  EXPECT_EQ(WritePrivateProfileString("Animate", "A", "2", kFile), TRUE);
  EXPECT_EQ(ReadRaw(Ini()), "[Animate]\r\nA=2\r\n");
}

TEST_F(ProfilePermissionTest, UnreadableFileIsNeverReplaced) {
  // Write permission alone: the old content cannot be read. If that were taken for an empty file,
  // the replacement would hold just B=2 and A=1 would be lost.
  fs::permissions(Ini(), fs::perms::owner_write);
  EXPECT_EQ(WritePrivateProfileString("Animate", "B", "2", kFile), FALSE);
  // Read permission has to come back before ReadRaw can look at the content.
  fs::permissions(Ini(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadRaw(Ini()), "[Animate]\r\nA=1\r\n");
}

// ---- Where the Windows directory is -----------------------------------------

class WindowsDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An override would hide the environment variables, so it is cleared before each test.
    SetWindowsDirectoryOverride(std::nullopt);
    Save("XDG_CONFIG_HOME", m_xdg);
    Save("HOME", m_home);
  }
  void TearDown() override {
    Restore("XDG_CONFIG_HOME", m_xdg);
    Restore("HOME", m_home);
  }
  static void Save(const char* name, std::optional<std::string>& slot) {
    // The text is copied because later changes to the environment may invalidate the pointer from
    // getenv. The slot stays empty when the variable is not set.
    if (const char* v = std::getenv(name)) slot = v;
  }
  static void Restore(const char* name, const std::optional<std::string>& slot) {
    // A variable that was not set is removed again; setting it to an empty string would not be the
    // same state for other code.
    if (slot) {
      ::setenv(name, slot->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  // Empty means the variable was not set before the test, which is different from holding an empty
  // string.
  std::optional<std::string> m_xdg;
  std::optional<std::string> m_home;
};

TEST_F(WindowsDirectoryTest, FollowsTheDesktopConfigFolder) {
  ::setenv("HOME", "/home/someone", 1);
  ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(GetWindowsDirectory(), fs::path("/tmp/cfg/zumbly"));
  ::unsetenv("XDG_CONFIG_HOME");
  // Without XDG_CONFIG_HOME the folder falls back to .config under HOME.
  EXPECT_EQ(GetWindowsDirectory(), fs::path("/home/someone/.config/zumbly"));
  ::setenv("XDG_CONFIG_HOME", "", 1);
  // Set but empty counts the same as not set.
  EXPECT_EQ(GetWindowsDirectory(), fs::path("/home/someone/.config/zumbly"));
  ::setenv("XDG_CONFIG_HOME", "relative/cfg", 1);
  // A relative path is ignored too; otherwise the settings would move with the current directory
  // of the process.
  EXPECT_EQ(GetWindowsDirectory(), fs::path("/home/someone/.config/zumbly"));
  SetWindowsDirectoryOverride(fs::path("/tmp/override"));
  // The override is returned as it is, with no zumbly folder added.
  EXPECT_EQ(GetWindowsDirectory(), fs::path("/tmp/override"));
  SetWindowsDirectoryOverride(std::nullopt);
  // With the override gone the environment decides again, and the relative XDG_CONFIG_HOME still
  // in place leads back to HOME.
  EXPECT_EQ(ProfileFilePath("Quorp.ini"), fs::path("/home/someone/.config/zumbly/Quorp.ini"));
}

}  // namespace
