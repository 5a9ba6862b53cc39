// Only a regular file of sane size is read as a settings file: a FIFO must
// not make the program wait, a device not feed it without end, and what
// cannot be read is never replaced by a write.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ProfileTestSupport.h"
#include "platform/AtomicFile.h"

namespace {

class ReadWholeFileTest : public ProfileDirTest {};

TEST_F(ReadWholeFileTest, RegularFilesUpToTheLimitAreReadWhole) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{20000}, kMaxReadableFileSize}) {
    std::string bytes(size, 'k');
    if (size > 0) bytes[size - 1] = '\n';
    WriteRaw(Ini(), bytes);
    int error = -1;
    EXPECT_EQ(ReadWholeFile(Ini(), &error), bytes) << size;
    EXPECT_EQ(error, 0) << size;
  }
}

TEST_F(ReadWholeFileTest, AMissingFileIsNoError) {
  int error = -1;
  EXPECT_FALSE(ReadWholeFile(m_dir / "absent.ini", &error));
  EXPECT_EQ(error, 0);
}

struct Unreadable {
  const char* name;
  int error;
};
void PrintTo(const Unreadable& c, std::ostream* os) { *os << c.name; }

class ReadWholeFileRefusesTest : public ReadWholeFileTest, public ::testing::WithParamInterface<Unreadable> {
 protected:
  // Puts the kind of thing named by the case where the settings file belongs.
  void Make(const std::string& name) {
    std::filesystem::create_directories(m_dir);
    if (name == "OverTheLimit") WriteRaw(Ini(), std::string(kMaxReadableFileSize + 1, '\n'));
    if (name == "Folder") std::filesystem::create_directory(Ini());
    if (name == "Fifo") {
      ASSERT_EQ(::mkfifo(Ini().c_str(), 0600), 0);
    }
    if (name == "Device") std::filesystem::create_symlink("/dev/null", Ini());
  }
};

TEST_P(ReadWholeFileRefusesTest, WithoutWaitingAndWithoutReplacingIt) {
  Make(GetParam().name);
  // A reader that blocks is let go by a writer, so that the test ends either way.
  auto read = std::async(std::launch::async, [this] {
    int error = 0;
    const bool read = ReadWholeFile(Ini(), &error).has_value();
    return std::make_pair(read, error);
  });
  if (read.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
    const int writer = ::open(Ini().c_str(), O_WRONLY);
    if (writer >= 0) ::close(writer);
    read.wait();
    FAIL() << "reading waited";
  }
  const auto [wasRead, error] = read.get();
  EXPECT_FALSE(wasRead);
  EXPECT_EQ(error, GetParam().error) << std::strerror(error);

  // Settings readers get the defaults at once; a writer leaves the thing alone.
  EXPECT_EQ(GetPrivateProfileInt("Animate", "NumStars", 70, "Quorp.ini"), 70);
  EXPECT_FALSE(WritePrivateProfileString("Animate", "NumStars", "45", "Quorp.ini"));
  struct stat st {};
  ASSERT_EQ(::lstat(Ini().c_str(), &st), 0);
  if (std::string(GetParam().name) == "Device") {
    EXPECT_TRUE(S_ISLNK(st.st_mode));
  }
  if (std::string(GetParam().name) == "OverTheLimit") {
    EXPECT_EQ(static_cast<std::size_t>(st.st_size), kMaxReadableFileSize + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadWholeFileRefusesTest,
                         ::testing::Values(Unreadable{"OverTheLimit", EFBIG}, Unreadable{"Folder", EISDIR},
                                           Unreadable{"Fifo", EINVAL}, Unreadable{"Device", EINVAL}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
