#include "platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/programs.h"
#include "platform/run_error.h"
#include "platform/testing.h"

namespace platform {
namespace {

struct Mode {
  Access access;
  Deny deny;
};

const Mode kModes[9] = {
    {Access::kRead, Deny::kNone},           {Access::kRead, Deny::kWrite},
    {Access::kRead, Deny::kReadWrite},      {Access::kWrite, Deny::kNone},
    {Access::kWrite, Deny::kWrite},         {Access::kWrite, Deny::kReadWrite},
    {Access::kReadWrite, Deny::kNone},      {Access::kReadWrite, Deny::kWrite},
    {Access::kReadWrite, Deny::kReadWrite},
};

// Row: the open already there; column: the second open, in the order of kModes
// (read, write, read/write access, each denying none, write, read and write).
// Y: the second open is granted; N: it is refused as busy.
const char* const kSharing[9] = {
    "YYNYYNYYN",  // read, deny none
    "YYNNNNNNN",  // read, deny write
    "NNNNNNNNN",  // read, deny all
    "YNNYNNYNN",  // write, deny none
    "YNNNNNNNN",  // write, deny write
    "NNNNNNNNN",  // write, deny all
    "YNNYNNYNN",  // read/write, deny none
    "YNNNNNNNN",  // read/write, deny write
    "NNNNNNNNN",  // read/write, deny all
};

using testing::ReadBytes;
using testing::TempDir;

int OpenRc(FileSystem& fs, const std::string& path, Mode m) {
  std::unique_ptr<File> f;
  return fs.Open(path, m.access, m.deny, Disposition::kOpenOrCreate, &f);
}

// A child process holding one open of `path` until the returned pipe is closed.
struct Holder {
  pid_t pid = -1;
  int release_fd = -1;

  Holder(const std::string& path, Mode m) {
    int ready[2], release[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(release), 0);
    pid = ::fork();
    if (pid == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      auto fs = MakePosixFileSystem();
      std::unique_ptr<File> f;
      char rc = static_cast<char>(fs->Open(path, m.access, m.deny, Disposition::kOpenOrCreate, &f));
      (void)!::write(ready[1], &rc, 1);
      char c;
      (void)!::read(release[0], &c, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char rc = 1;
    EXPECT_EQ(::read(ready[0], &rc, 1), 1);
    EXPECT_EQ(rc, 0);
    ::close(ready[0]);
    release_fd = release[1];
  }
  ~Holder() {
    if (release_fd >= 0) ::close(release_fd);
    int status;
    ::waitpid(pid, &status, 0);
  }
};

TEST(PosixFilesTest, SharingBetweenTwoProcessesFollowsDosRules) {
  TempDir dir;
  std::string path = dir.File("docket.dat");
  auto fs = MakePosixFileSystem();
  for (int held = 0; held < 9; ++held) {
    Holder holder(path, kModes[held]);
    for (int asked = 0; asked < 9; ++asked) {
      int expected = kSharing[held][asked] == 'Y' ? 0 : kErrBusy;
      EXPECT_EQ(OpenRc(*fs, path, kModes[asked]), expected)
          << "held mode " << held << ", asked mode " << asked;
    }
  }
}

TEST(MemoryFilesTest, SharingBetweenTwoOpensFollowsDosRules) {
  auto fs = MakeMemoryFileSystem();
  for (int held = 0; held < 9; ++held) {
    std::unique_ptr<File> first;
    ASSERT_EQ(
        fs->Open("f", kModes[held].access, kModes[held].deny, Disposition::kOpenOrCreate, &first),
        0);
    for (int asked = 0; asked < 9; ++asked) {
      int expected = kSharing[held][asked] == 'Y' ? 0 : kErrBusy;
      EXPECT_EQ(OpenRc(*fs, "f", kModes[asked]), expected)
          << "held mode " << held << ", asked mode " << asked;
    }
  }
  // Every open above was closed again, so nothing is held any more.
  EXPECT_EQ(OpenRc(*fs, "f", kModes[8]), 0);
}

TEST(PosixFilesTest, SharingBetweenTwoOpensOfOneProcess) {
  TempDir dir;
  auto fs = MakePosixFileSystem();
  std::unique_ptr<File> first;
  ASSERT_EQ(
      fs->Open(dir.File("a"), Access::kRead, Deny::kWrite, Disposition::kOpenOrCreate, &first), 0);
  EXPECT_EQ(OpenRc(*fs, dir.File("a"), {Access::kRead, Deny::kNone}), 0);
  EXPECT_EQ(OpenRc(*fs, dir.File("a"), {Access::kWrite, Deny::kNone}), kErrBusy);
  first.reset();
  EXPECT_EQ(OpenRc(*fs, dir.File("a"), {Access::kWrite, Deny::kNone}), 0);
}

TEST(PosixFilesTest, KilledHolderFreesItsFileAtOnce) {
  TempDir dir;
  std::string path = dir.File("invoice.dat");
  auto fs = MakePosixFileSystem();
  Holder holder(path, {Access::kReadWrite, Deny::kReadWrite});
  EXPECT_EQ(OpenRc(*fs, path, {Access::kRead, Deny::kNone}), kErrBusy);
  ::kill(holder.pid, SIGKILL);
  int status;
  ::waitpid(holder.pid, &status, 0);
  holder.pid = -1;
  EXPECT_EQ(OpenRc(*fs, path, {Access::kReadWrite, Deny::kReadWrite}), 0);
}

TEST(PosixFilesTest, StartedProgramDoesNotHoldTheCallersFiles) {
  TempDir dir;
  std::string held = dir.File("docket.idx");
  auto fs = MakePosixFileSystem();
  std::unique_ptr<File> f;
  ASSERT_EQ(fs->Open(held, Access::kReadWrite, Deny::kReadWrite, Disposition::kOpenOrCreate, &f),
            0);
  std::string script = dir.File("list.sh");
  std::ofstream(script) << "ls -l /proc/$$/fd > " << dir.File("fds.txt") << "\n";
  int status = -1;
  ASSERT_EQ(MakePosixPrograms()->Run("sh", script, &status), 0);
  EXPECT_EQ(status, 0);
  const std::string listing = ReadBytes(dir.File("fds.txt"));
  EXPECT_NE(listing, "");
  EXPECT_EQ(listing.find("docket.idx"), std::string::npos) << listing;
}

TEST(PosixFilesTest, ErrorsMapToRunErrors) {
  TempDir dir;
  auto fs = MakePosixFileSystem();
  std::unique_ptr<File> f;
  auto open = [&](const std::string& path, Disposition disp) {
    return fs->Open(path, Access::kRead, Deny::kNone, disp, &f);
  };
  EXPECT_EQ(open(dir.File("missing.dat"), Disposition::kOpenExisting), kErrNotFound);
  EXPECT_EQ(open(dir.File("nodir/missing.dat"), Disposition::kOpenOrCreate), kErrPathNotFound);
  EXPECT_EQ(open(dir.File("bad*name"), Disposition::kOpenOrCreate), kErrBadFileName);
  EXPECT_EQ(open("", Disposition::kOpenOrCreate), kErrBadFileName);
  EXPECT_EQ(fs->Remove(dir.File("missing.dat")), kErrNotFound);
  EXPECT_EQ(fs->ChangeDirectory(dir.File("nodir")), kErrPathNotFound);
}

TEST(PosixFilesTest, CreateTruncateEmptiesOnlyWhenGranted) {
  TempDir dir;
  std::string path = dir.File("spool");
  auto fs = MakePosixFileSystem();
  std::unique_ptr<File> keeper;
  ASSERT_EQ(fs->Open(path, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate, &keeper),
            0);
  const uint8_t bytes[] = {1, 2, 3};
  ASSERT_EQ(keeper->WriteAt(0, bytes), 0);
  std::unique_ptr<File> other;
  EXPECT_EQ(fs->Open(path, Access::kWrite, Deny::kNone, Disposition::kCreateTruncate, &other),
            kErrBusy);
  uint64_t size = 0;
  ASSERT_EQ(keeper->Size(&size), 0);
  EXPECT_EQ(size, 3u);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A probe file is made only where no file of that name exists; an existing one is left
// exactly as it was.
TEST(FilesCreateNewTest, CreatesOnlyWhatDoesNotExist) {
  testing::TempDir dir;
  std::unique_ptr<FileSystem> posix = MakePosixFileSystem();
  std::unique_ptr<FileSystem> memory = MakeMemoryFileSystem();
  for (FileSystem* fs : {posix.get(), memory.get()}) {
    const std::string path = dir.File(fs == posix.get() ? "probe.posix" : "probe.memory");
    std::unique_ptr<File> f;
    ASSERT_EQ(fs->Open(path, Access::kWrite, Deny::kNone, Disposition::kOpenOrCreate, &f), 0);
    ASSERT_EQ(f->WriteAt(0, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("kept"), 4)),
              0);
    f.reset();
    EXPECT_EQ(fs->Open(path, Access::kWrite, Deny::kNone, Disposition::kCreateNew, &f),
              kErrPathAccess);
    ASSERT_EQ(fs->Open(path, Access::kRead, Deny::kNone, Disposition::kOpenExisting, &f), 0);
    uint64_t size = 0;
    f->Size(&size);
    EXPECT_EQ(size, 4u);
    f.reset();
    EXPECT_EQ(fs->Open(path + ".new", Access::kWrite, Deny::kNone, Disposition::kCreateNew, &f), 0);
  }
}

}  // namespace
}  // namespace platform
