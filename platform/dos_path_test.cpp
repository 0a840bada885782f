#include "platform/dos_path.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DosPathTest, MapsDrivesBackslashesAndKeepsTheRest) {
  const struct {
    const char* path;
    const char* root;
    const char* want;
  } cases[] = {
      {"C:\\TOKADATA\\", "/", "/TOKADATA/"},
      {"c:\\tokadata", "/", "/tokadata"},
      {"F:\\DATA\\", "/srv/dos/", "/srv/dos/DATA/"},
      {"z:data", "/srv/dos", "/srv/dos/data"},  // drive-relative reads from the root too
      {"C:", "/srv/dos/", "/srv/dos/"},
      {"\\kemo\\data\\kemo.con", "/srv/dos/", "/srv/dos/kemo/data/kemo.con"},
      {"\\", "/", "/"},
      {"/home/counter/data/", "/srv/dos/", "/home/counter/data/"},
      {"DATA\\", "/srv/dos/", "DATA/"},
      {"..\\data\\", "/srv/dos/", "../data/"},
      {"Data/Mixed\\Case", "/", "Data/Mixed/Case"},
      {"1:\\X", "/srv/dos/", "1:/X"},  // not a drive letter: relative
      {"", "/", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MapDosPath(c.path, c.root), c.want) << c.path << " over " << c.root;
  }
}

// On DOS ".." at a drive's root stays there: a typed or stored path never names a place
// above the directory that stands for the drives.
TEST(DosPathTest, DotsResolveByNameAndStopAtTheDriveRoot) {
  const struct {
    const char* path;
    const char* want;
  } cases[] = {
      {"C:\\..\\outside\\ESCAPED", "/srv/dos/outside/ESCAPED"},
      {"C:\\NEWCO\\..\\..\\outside\\ESCAPED", "/srv/dos/outside/ESCAPED"},
      {"C:\\..\\..\\..\\", "/srv/dos/"},
      {"\\..\\kemo\\data\\kemo.con", "/srv/dos/kemo/data/kemo.con"},
      {"C:\\NEWCO\\.\\DATA\\..\\", "/srv/dos/NEWCO/"},
      {"C:\\NEWCO\\..", "/srv/dos/"},
      {"C:\\A\\B\\..", "/srv/dos/A/"},
      {"C:..", "/srv/dos/"},
      {"\\\\server\\share", "/srv/dos/server/share"},
      {"\\\\server\\share\\..\\..\\..\\x\\", "/srv/dos/x/"},
      {"C:/NEWCO", "/srv/dos/NEWCO"},
      {"C:/NEWCO/../../etc/", "/srv/dos/etc/"},
      {"C:\\\\NEWCO\\\\DATA\\\\", "/srv/dos/NEWCO/DATA/"},
      {"C:\\NEWCO\\..DATA\\", "/srv/dos/NEWCO/..DATA/"},  // a name, not a step up
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MapDosPath(c.path, "/srv/dos/"), c.want) << c.path;
  }
}

TEST(DosPathTest, DriveRootFromTheEnvironment) {
  ::unsetenv("TOKA_DRIVE_ROOT");
  EXPECT_EQ(DriveRoot(), "/");
  ::setenv("TOKA_DRIVE_ROOT", "/srv/dos", 1);
  EXPECT_EQ(DriveRoot(), "/srv/dos/");
  EXPECT_EQ(MapDosPath("C:\\DATA\\"), "/srv/dos/DATA/");
  ::setenv("TOKA_DRIVE_ROOT", "", 1);
  EXPECT_EQ(DriveRoot(), "/");
  ::unsetenv("TOKA_DRIVE_ROOT");
}

}  // namespace
}  // namespace platform
