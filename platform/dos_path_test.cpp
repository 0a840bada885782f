#include "platform/dos_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/env.h"
#include "platform/files.h"
#include "platform/run_error.h"
#include "platform/testing.h"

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
    EXPECT_EQ(MapDosPathByName(c.path, c.root), c.want) << c.path << " over " << c.root;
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
    EXPECT_EQ(MapDosPathByName(c.path, "/srv/dos/"), c.want) << c.path;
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

// DOS names match whatever their case: each name of a DOS path takes the spelling of
// the entry that is there; the names from the first one found in no case on are kept
// as written, and a path of this machine is left alone.
TEST(DosPathTest, NamesTakeTheCaseOfTheEntriesThere) {
  testing::TempDir root;
  ASSERT_EQ(::mkdir(root.File("Metro").c_str(), 0777), 0);
  ASSERT_EQ(::mkdir(root.File("Metro/DATA").c_str(), 0777), 0);
  ASSERT_EQ(::mkdir(root.File("both").c_str(), 0777), 0);
  ASSERT_EQ(::mkdir(root.File("BOTH").c_str(), 0777), 0);
  std::ofstream(root.File("Metro/DATA/Toka.Dat")) << "x";
  ::setenv("TOKA_DRIVE_ROOT", root.path().c_str(), 1);
  const std::string r = root.path();
  const struct {
    std::string path;
    std::string want;
  } cases[] = {
      {"C:\\METRO\\DATA\\", r + "/Metro/DATA/"},
      {"c:\\metro\\data", r + "/Metro/DATA"},
      {"\\metro\\data\\TOKA.DAT", r + "/Metro/DATA/Toka.Dat"},
      {"C:\\MeTrO\\NEW\\DATA\\", r + "/Metro/NEW/DATA/"},  // NEW is still to be made
      {"C:\\NOWHERE\\metro\\", r + "/NOWHERE/metro/"},
      {"C:\\both\\", r + "/both/"},  // the entry spelt so, before the other
      {"C:\\Both\\", r + "/BOTH/"},  // else the first in byte order
      {"C:\\", r + "/"},
      {r + "/metro/data", r + "/metro/data"},  // this machine's own: as it is
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MapDosPath(c.path), c.want) << c.path;
  }
  ::unsetenv("TOKA_DRIVE_ROOT");

  // A relative path is matched in the current directory.
  char here[4096];
  ASSERT_NE(::getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(::chdir(root.path().c_str()), 0);
  EXPECT_EQ(MapDosPath("METRO\\data\\"), "Metro/DATA/");
  EXPECT_EQ(MapDosPath("NEWCO"), "NEWCO");
  EXPECT_EQ(FindNameAnyCase("", "mEtRo"), "Metro");
  EXPECT_EQ(FindNameAnyCase("", "NEWCO"), "");
  ASSERT_EQ(::chdir(here), 0);
}

// A directory of this machine as a DOS path from the drive root, whatever the path it is
// reached by; nothing names one off the drive, nor one that is not there.
TEST(DosPathTest, ADirectoryOnTheDriveHasADosPathAndOneOffItNone) {
  testing::TempDir top;
  const std::string drive = top.File("drive");
  for (const char* dir : {"drive", "drive/Metro", "drive/Metro/DATA", "away"}) {
    ASSERT_EQ(::mkdir(top.File(dir).c_str(), 0777), 0) << dir;
  }
  ASSERT_EQ(::symlink(top.File("away").c_str(), top.File("drive/AWAY").c_str()), 0);
  ASSERT_EQ(::symlink(top.File("drive/Metro").c_str(), top.File("metro-link").c_str()), 0);
  ASSERT_EQ(::symlink(drive.c_str(), top.File("drive-link").c_str()), 0);
  char here[4096];
  ASSERT_NE(::getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(::chdir(top.File("drive/Metro").c_str()), 0);
  const struct {
    std::string root;  // TOKA_DRIVE_ROOT
    std::string dir;
    const char* want;
  } cases[] = {
      {drive, drive, "\\"},
      {drive + "/", drive + "/Metro/DATA/", "\\Metro\\DATA\\"},
      {drive, drive + "/Metro/./DATA/../DATA", "\\Metro\\DATA\\"},
      {drive, "DATA", "\\Metro\\DATA\\"},            // from the current directory
      {drive, "", "\\Metro\\"},                      // the current directory
      {drive, top.File("metro-link"), "\\Metro\\"},  // a link off the drive leading onto it
      {top.File("drive-link"), drive + "/Metro", "\\Metro\\"},  // the drive reached by a link
      {drive, top.File("away"), ""},
      {drive, drive + "/AWAY", ""},  // a link on the drive leading off it
      {drive, top.path(), ""},       // above the drive
      {drive, drive + "/NOWHERE", ""},
      {drive, drive + "/Metro/DATA/../../..", ""},
  };
  for (const auto& c : cases) {
    ::setenv("TOKA_DRIVE_ROOT", c.root.c_str(), 1);
    EXPECT_EQ(DosDirectoryOf(c.dir), c.want) << c.dir << " on " << c.root;
  }
  ::unsetenv("TOKA_DRIVE_ROOT");
  // Unset, the drive root is "/": every directory is on it.
  EXPECT_EQ(DosDirectoryOf("/"), "\\");
  char* real = ::realpath(".", nullptr);
  ASSERT_NE(real, nullptr);
  std::string whole = std::string(real) + "/";
  std::free(real);
  std::replace(whole.begin(), whole.end(), '/', '\\');
  EXPECT_EQ(DosDirectoryOf(""), whole);
  ASSERT_EQ(::chdir(here), 0);
}

// The in-memory file system lists a directory's entries too, so the same lookup serves
// the tests that run on it.
TEST(DosPathTest, TheMemoryFileSystemListsItsEntries) {
  const std::unique_ptr<FileSystem> fs = MakeMemoryFileSystem();
  ASSERT_EQ(fs->MakeDirectory("co"), 0);
  ASSERT_EQ(fs->MakeDirectory("co/Data"), 0);
  std::unique_ptr<File> f;
  ASSERT_EQ(
      fs->Open("co/Data/Toka.dat", Access::kWrite, Deny::kNone, Disposition::kOpenOrCreate, &f), 0);
  ASSERT_EQ(fs->Open("top.dat", Access::kWrite, Deny::kNone, Disposition::kOpenOrCreate, &f), 0);
  std::vector<std::string> names;
  ASSERT_EQ(fs->ListDirectory("co", &names), 0);
  EXPECT_EQ(names, std::vector<std::string>{"Data"});
  ASSERT_EQ(fs->ListDirectory("", &names), 0);
  EXPECT_EQ(names, (std::vector<std::string>{"co", "top.dat"}));
  EXPECT_EQ(fs->ListDirectory("nowhere", &names), kErrPathNotFound);
  // A directory never made but holding a file is one too.
  ASSERT_EQ(fs->Open("Plain/x.dat", Access::kWrite, Deny::kNone, Disposition::kOpenOrCreate, &f),
            0);
  ASSERT_EQ(fs->ListDirectory("Plain/", &names), 0);
  EXPECT_EQ(names, std::vector<std::string>{"x.dat"});
  SetFileSystemForTest(fs.get());
  EXPECT_EQ(MapDosPath("CO\\DATA\\TOKA.DAT"), "co/Data/Toka.dat");
  SetFileSystemForTest(nullptr);
}

}  // namespace
}  // namespace platform
