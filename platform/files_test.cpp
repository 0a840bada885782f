#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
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

// A copy of a range of one file into another: by the kernel between two real files, in
// blocks through the program otherwise (the in-memory files, or a real file from one
// that is not), with the same bytes and count either way.
TEST(FilesCopyTest, CopiesTheRangeAskedAndStopsWhereTheSourceEnds) {
  std::string big(2 * kCopyBlockBytes + 7, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('A' + i % 23);
  const struct {
    const char* what;
    std::string source;
    uint64_t from_offset, length, offset;
    uint64_t copied;
    std::string after;  // the target, which held "abcdef"
  } cases[] = {
      {"the whole source", "0123456789", 0, 10, 0, 10, "0123456789"},
      {"a middle range over the middle", "0123456789", 2, 3, 1, 3, "a234ef"},
      {"short where the source ends", "0123456789", 7, 10, 4, 3, "abcd789"},
      {"past the target's end", "0123456789", 0, 2, 8, 2, std::string("abcdef\0\0", 8) + "01"},
      {"from beyond the source's end", "0123456789", 12, 5, 0, 0, "abcdef"},
      {"several blocks", big, 0, big.size(), 0, big.size(), big},
  };
  TempDir dir;
  auto posix = MakePosixFileSystem();
  auto memory = MakeMemoryFileSystem();
  const struct {
    const char* what;
    FileSystem* from;
    FileSystem* to;
  } pairs[] = {{"real to real", posix.get(), posix.get()},
               {"memory to memory", memory.get(), memory.get()},
               {"memory to real", memory.get(), posix.get()}};
  auto bytes = [](const std::string& s) {
    return std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  };
  for (const auto& pair : pairs) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(pair.what) + ": " + c.what);
      std::unique_ptr<File> from, to;
      ASSERT_EQ(pair.from->Open(dir.File("from"), Access::kReadWrite, Deny::kNone,
                                Disposition::kCreateTruncate, &from),
                0);
      ASSERT_EQ(from->WriteAt(0, bytes(c.source)), 0);
      ASSERT_EQ(pair.to->Open(dir.File("to"), Access::kReadWrite, Deny::kNone,
                              Disposition::kCreateTruncate, &to),
                0);
      ASSERT_EQ(to->WriteAt(0, bytes("abcdef")), 0);
      from.reset();
      ASSERT_EQ(pair.from->Open(dir.File("from"), Access::kRead, Deny::kWrite,
                                Disposition::kOpenExisting, &from),
                0);
      uint64_t copied = 99;
      ASSERT_EQ(to->CopyFrom(*from, c.from_offset, c.length, c.offset, &copied), 0);
      EXPECT_EQ(copied, c.copied);
      uint64_t size = 0;
      ASSERT_EQ(to->Size(&size), 0);
      std::string after(size, '\0');
      size_t got = 0;
      ASSERT_EQ(to->ReadAt(0, std::span(reinterpret_cast<uint8_t*>(after.data()), after.size()),
                           &got),
                0);
      EXPECT_EQ(got, size);
      EXPECT_TRUE(after == c.after) << after.size() << " bytes";
    }
  }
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

  // Granted, it empties the file; a file it creates starts empty too.
  keeper.reset();
  for (const std::string& name : {path, dir.File("fresh")}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(fs->Open(name, Access::kWrite, Deny::kNone, Disposition::kCreateTruncate, &other), 0);
    ASSERT_EQ(other->Size(&size), 0);
    EXPECT_EQ(size, 0u);
    other.reset();
  }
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

// Whether a file can be made in a folder is told by making one no name reaches: the
// folder holds nothing afterwards. A folder that is not there, or a file in its place, is
// not found; one this user may not write in (where permissions bind) takes no file.
TEST(FilesTryMakeFileInTest, TellsWithoutLeavingAFile) {
  testing::TempDir dir;
  std::unique_ptr<FileSystem> posix = MakePosixFileSystem();
  EXPECT_EQ(posix->TryMakeFileIn(dir.path()), 0);
  EXPECT_EQ(posix->TryMakeFileIn(dir.path() + "/"), 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_EQ(posix->TryMakeFileIn(dir.File("missing")), kErrPathNotFound);
  std::ofstream(dir.File("plain")) << "x";
  EXPECT_EQ(posix->TryMakeFileIn(dir.File("plain")), kErrPathNotFound);
  std::filesystem::create_directory(dir.File("closed"));
  ::chmod(dir.File("closed").c_str(), 0555);
  if (::geteuid() != 0) {
    EXPECT_EQ(posix->TryMakeFileIn(dir.File("closed")), kErrPathAccess);
  }
  ::chmod(dir.File("closed").c_str(), 0755);
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("closed")));

  std::unique_ptr<FileSystem> memory = MakeMemoryFileSystem();
  ASSERT_EQ(memory->MakeDirectory("co"), 0);
  EXPECT_EQ(memory->TryMakeFileIn("co/"), 0);
  EXPECT_EQ(memory->TryMakeFileIn("."), 0);
  EXPECT_EQ(memory->TryMakeFileIn("elsewhere"), kErrPathNotFound);
}

// The share that numbers each name apart: two names of one file are two files to Look,
// a name keeps its number, and a file is held here only through the name it was
// opened by.
TEST(NameInodeFilesTest, EveryNameIsAFileOfItsOwnAndHeldOnlyThroughItsOwnOpen) {
  testing::TempDir dir;
  std::unique_ptr<FileSystem> posix = MakePosixFileSystem();
  testing::NameInodeFileSystem share(posix.get());
  const std::string first = dir.File("invoice.idx.jnl"), second = dir.File("invoice.tot.jnl");
  std::unique_ptr<File> f;
  ASSERT_EQ(share.Open(first, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate, &f), 0);
  ASSERT_EQ(share.Link(first, second), 0);

  Entry a, b, a_again, real_a, real_b;
  ASSERT_EQ(share.Look(first, &a), 0);
  ASSERT_EQ(share.Look(second, &b), 0);
  ASSERT_EQ(share.Look(dir.path() + "/./invoice.idx.jnl", &a_again), 0);
  ASSERT_EQ(posix->Look(first, &real_a), 0);
  ASSERT_EQ(posix->Look(second, &real_b), 0);
  ASSERT_TRUE(real_a.SameFileAs(real_b));
  EXPECT_EQ(a.kind, EntryKind::kFile);
  EXPECT_FALSE(a.SameFileAs(b));
  EXPECT_TRUE(a.SameFileAs(a_again));

  EXPECT_TRUE(share.HeldHere(a));
  EXPECT_FALSE(share.HeldHere(b));
  f.reset();
  EXPECT_FALSE(share.HeldHere(a));

  Entry missing;
  ASSERT_EQ(share.Look(dir.File("none"), &missing), 0);
  EXPECT_EQ(missing.kind, EntryKind::kAbsent);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

namespace fs = std::filesystem;

// Only a plain file is opened at a file's name, however it is opened: a link there
// (whatever it points at, or nothing), a FIFO or a socket is a damaged file, a folder a
// name that cannot be opened; nothing is opened, made or changed, at the name or where a
// link points. A link in a folder on the way is followed as ever.
TEST(PosixFilesTest, OnlyAPlainFileIsOpenedAtTheLastPartOfAName) {
  testing::TempDir dir;
  const std::string target = dir.File("other/target.dat");
  const std::string nowhere = dir.File("other/made.dat");
  const struct {
    const char* what;
    void (*plant)(const std::string& name, const std::string& target, const std::string& nowhere);
    int error;
    fs::file_type stands;
  } kinds[] = {
      {"link to a plain file",
       [](const std::string& n, const std::string& t, const std::string&) {
         fs::create_symlink(t, n);
       },
       kErrFileDamaged, fs::file_type::symlink},
      {"link to nothing",
       [](const std::string& n, const std::string&, const std::string& m) {
         fs::create_symlink(m, n);
       },
       kErrFileDamaged, fs::file_type::symlink},
      {"link to itself",
       [](const std::string& n, const std::string&, const std::string&) {
         fs::create_symlink(fs::path(n).filename(), n);
       },
       kErrFileDamaged, fs::file_type::symlink},
      {"link to a folder",
       [](const std::string& n, const std::string& t, const std::string&) {
         fs::create_directory_symlink(fs::path(t).parent_path(), n);
       },
       kErrFileDamaged, fs::file_type::symlink},
      {"FIFO",
       [](const std::string& n, const std::string&, const std::string&) {
         ASSERT_EQ(::mkfifo(n.c_str(), 0666), 0);
       },
       kErrFileDamaged, fs::file_type::fifo},
      {"socket",
       [](const std::string& n, const std::string&, const std::string&) {
         const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
         ASSERT_GE(s, 0);
         sockaddr_un a = {};
         a.sun_family = AF_UNIX;
         ASSERT_LT(n.size(), sizeof a.sun_path);
         std::memcpy(a.sun_path, n.c_str(), n.size() + 1);
         ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
         ::close(s);
       },
       kErrFileDamaged, fs::file_type::socket},
      {"folder",
       [](const std::string& n, const std::string&, const std::string&) {
         fs::create_directory(n);
       },
       kErrBadFileName, fs::file_type::directory},
  };
  const Disposition kDispositions[] = {Disposition::kOpenExisting, Disposition::kOpenOrCreate,
                                       Disposition::kCreateTruncate, Disposition::kCreateNew};
  const Access kAccesses[] = {Access::kRead, Access::kWrite, Access::kReadWrite};
  auto files = MakePosixFileSystem();
  fs::create_directory(dir.File("other"));
  std::ofstream(target, std::ios::binary) << "TARGET";
  for (size_t k = 0; k < std::size(kinds); ++k) {
    SCOPED_TRACE(kinds[k].what);
    const std::string name = dir.File("f" + std::to_string(k) + ".dat");
    kinds[k].plant(name, target, nowhere);
    for (const Disposition disp : kDispositions) {
      for (const Access access : kAccesses) {
        SCOPED_TRACE(static_cast<int>(disp) * 10 + static_cast<int>(access));
        std::unique_ptr<File> f;
        EXPECT_EQ(files->Open(name, access, Deny::kNone, disp, &f), kinds[k].error);
        EXPECT_EQ(f, nullptr);
        EXPECT_EQ(fs::symlink_status(name).type(), kinds[k].stands);
      }
    }
    EXPECT_EQ(ReadBytes(target), "TARGET");
    EXPECT_FALSE(fs::exists(nowhere));
  }

  // A folder reached through a link: its files are opened, and made, as anywhere.
  fs::create_directory_symlink(dir.File("other"), dir.File("linked"));
  for (const Disposition disp : kDispositions) {
    SCOPED_TRACE(static_cast<int>(disp));
    const std::string name =
        dir.File(disp == Disposition::kOpenExisting ? "linked/target.dat" : "linked/new.dat");
    std::unique_ptr<File> f;
    ASSERT_EQ(files->Open(name, Access::kReadWrite, Deny::kWrite, disp, &f), 0);
    // A plain open from here on: reads and writes wait as they do on any file.
    EXPECT_EQ(::fcntl(f->Descriptor(), F_GETFL) & O_NONBLOCK, 0);
    f.reset();
    ASSERT_TRUE(files->Remove(dir.File("linked/new.dat")) == 0 ||
                disp == Disposition::kOpenExisting);
  }
  EXPECT_EQ(ReadBytes(target), "TARGET");
}

// The in-memory file system keeps no links; a folder at a file's name is refused there
// as on the real one.
TEST(MemoryFilesTest, AFolderAtAFilesNameIsNoFile) {
  auto files = MakeMemoryFileSystem();
  ASSERT_EQ(files->MakeDirectory("data"), 0);
  for (const Disposition disp : {Disposition::kOpenExisting, Disposition::kOpenOrCreate,
                                 Disposition::kCreateTruncate, Disposition::kCreateNew}) {
    std::unique_ptr<File> f;
    EXPECT_EQ(files->Open("data", Access::kReadWrite, Deny::kNone, disp, &f), kErrBadFileName);
    EXPECT_EQ(f, nullptr);
  }
  EXPECT_TRUE(files->IsDirectory("data"));
  EXPECT_FALSE(files->Exists("data"));
}

}  // namespace
}  // namespace platform
