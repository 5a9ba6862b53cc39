// A private Windows directory for each profile test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/Profile.h"

// Gives each test its own temporary root and points the Windows directory override at a folder
// below it, so that the profile calls and the raw file helpers meet in the same place. SetUp names
// that folder without creating it; WriteRaw or the derived test does that. A derived SetUp must
// call this one first, as m_dir is empty before. TearDown lifts the override, then deletes the
// tree.
class ProfileDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zumbly-profile-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so m_root can be taken from pattern
    // only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    m_dir = m_root / "windows";
    SetWindowsDirectoryOverride(m_dir);
  }
  void TearDown() override {
    SetWindowsDirectoryOverride(std::nullopt);
    std::error_code ec;
    // Rights a test took away would stop the removal; with ec, a folder that was never created
    // does not throw.
    std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_root, ec);
  }

  std::filesystem::path Ini() const { return m_dir / "Quorp.ini"; }

  void WriteRaw(const std::filesystem::path& path, const std::string& bytes) const {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  static std::optional<std::string> ReadRaw(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Sets the file's last change `age` back from now.
  static void Age(const std::filesystem::path& path, std::chrono::seconds age) {
    const timespec then{static_cast<time_t>(std::time(nullptr) - age.count()), 0};
    const timespec times[2] = {then, then};
    // The link itself is aged, not the file it points to.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
  }
  // The names of what the Windows directory holds.
  std::set<std::string> Names() const {
    // The folder must exist, or the iterator throws.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) names.insert(entry.path().filename().string());
    return names;
  }

  std::filesystem::path m_root;
  std::filesystem::path m_dir;
};
