// What a write clears away beside the settings file: the temporaries that
// killed writers left, and nothing else.
#include "platform/StaleTemporaries.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include <unistd.h>

#include "platform/Profile.h"
#include "tests/platform/ProfileTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class StaleTemporariesTest : public ProfileDirTest {
 protected:
  void SetUp() override {
    ProfileDirTest::SetUp();
    fs::create_directories(m_dir);
  }
  // A file of that name whose last change lies `age` back.
  void Leave(const std::string& name, std::chrono::seconds age) const {
    WriteRaw(m_dir / name, "left behind");
    Age(m_dir / name, age);
  }
};

TEST_F(StaleTemporariesTest, OnlyOldTemporariesOfThisFileGo) {
  struct Case {
    const char* name;
    std::chrono::seconds age;
    bool goes;
  } cases[] = {
      {".Quorp.ini.a1B2c3", 120s, true},       // a killed write's temporary
      {".Quorp.ini.Zz9900", 61s, true},
      {".Quorp.ini.x1y2z3", 5s, false},        // may be a write under way
      {".Quorp.ini.lock", 3600s, false},       // the writers' lock
      {".Quorp.ini.a1B2c", 3600s, false},      // not six characters
      {".Quorp.ini.a1B2c3d", 3600s, false},
      {".Quorp.ini.a1-2c3", 3600s, false},     // not what the temporary names are made of
      {".Other.ini.a1B2c3", 3600s, false},     // another file's
      {"Quorp.ini.a1B2c3", 3600s, false},      // not hidden: not ours
      {"Quorp.ini", 3600s, false},
  };
  for (const Case& c : cases) Leave(c.name, c.age);
  fs::create_directory(m_dir / ".Quorp.ini.d1r2c3");  // a folder by that name is no temporary
  Age(m_dir / ".Quorp.ini.d1r2c3", 3600s);
  fs::create_symlink(m_dir / "Quorp.ini", m_dir / ".Quorp.ini.l1n2k3");

  EXPECT_EQ(RemoveStaleTemporaries(Ini(), 60s), 2);
  std::set<std::string> expected{".Quorp.ini.d1r2c3", ".Quorp.ini.l1n2k3"};
  for (const Case& c : cases)
    if (!c.goes) expected.insert(c.name);
  EXPECT_EQ(Names(), expected);
}

TEST_F(StaleTemporariesTest, AnotherUsersTemporaryStays) {
  if (::geteuid() != 0) GTEST_SKIP() << "only a privileged user can make a file of another user";
  Leave(".Quorp.ini.a1B2c3", 3600s);
  ASSERT_EQ(::chown((m_dir / ".Quorp.ini.a1B2c3").c_str(), 65534, 65534), 0);
  EXPECT_EQ(RemoveStaleTemporaries(Ini(), 60s), 0);
  EXPECT_TRUE(fs::exists(m_dir / ".Quorp.ini.a1B2c3"));
}

TEST_F(StaleTemporariesTest, EveryWriteClearsThem) {
  Leave(".Quorp.ini.a1B2c3", 120s);
  Leave(".Quorp.ini.x1y2z3", 5s);
  ASSERT_EQ(WritePrivateProfileString("Animate", "Sound", "1", "Quorp.ini"), TRUE);
  EXPECT_EQ(Names(), (std::set<std::string>{"Quorp.ini", ".Quorp.ini.lock", ".Quorp.ini.x1y2z3"}));
}

}  // namespace
