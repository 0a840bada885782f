#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/run_error.h"
#include "platform/sharing.h"

namespace platform {
namespace {

constexpr off_t kMarkerBase = off_t{1} << 40;

bool IsDir(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

using sharing::BadName;

// The claim this process hands down to the programs it starts (-1: none).
int handed_down_descriptor = -1;

// The descriptor a claim variable names: its decimal digits alone, one the process has
// open; -1 for anything else.
int DescriptorNamedBy(const char* text) {
  if (text == nullptr || *text == '\0') return -1;
  int fd = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9' || fd > 100000) return -1;
    fd = fd * 10 + (*c - '0');
  }
  return ::fcntl(fd, F_GETFD) < 0 ? -1 : fd;
}

// The run error for a failed system call on `path`.
int MapErrno(int err, const std::string& path) {
  switch (err) {
    case ENOENT:
      return IsDir(DirectoryOf(path)) ? kErrNotFound : kErrPathNotFound;
    case ENOTDIR:
      return kErrPathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      // Not to be written by this user (or on this disk): waiting cannot help, so this
      // is no sharing conflict but a path or file access error.
      return kErrPathAccess;
    case ETXTBSY:
    case EAGAIN:
      return kErrBusy;
    case ENAMETOOLONG:
    case EINVAL:
    case EISDIR:
    case ELOOP:
      return kErrBadFileName;
    case EMFILE:
    case ENFILE:
      return kErrTooManyFiles;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case ESTALE:
    case ENOTCONN:
      return kErrDiskNotReady;
    default:
      return kErrMedia;
  }
}

// An open of a name as a plain file and nothing else (OpenPlain).
struct PlainOpen {
  int fd = -1;             // the open, or -1
  uint64_t device = 0;     // which file it is
  uint64_t inode = 0;
  int error = 0;           // errno of an open that failed with nothing refused
  bool refused = false;    // no plain file stood at the name: nothing was opened or made
  bool directory = false;  // ... but a folder
};

// Opens `path` (with `flags`: access and creation) where a plain file stands at its last
// part, or where nothing does and `flags` make one; `one_name` also refuses a plain file
// with a further name (a hard link). A symbolic link there is never followed, dangling
// or not (links in the folders on the way are), so a create through one makes nothing
// anywhere. What stands at the name is looked at first, so that a FIFO, a device or a
// socket is not even opened; what was opened is looked at too, as it may have been put
// there since, through an open that never waits (a FIFO's) and never takes a terminal,
// made a plain blocking open once it is known to be a plain file.
PlainOpen OpenPlain(const std::string& path, int flags, bool one_name) {
  PlainOpen result;
  const auto plain = [one_name](const struct stat& st) {
    return S_ISREG(st.st_mode) && (!one_name || st.st_nlink == 1);
  };
  const auto refuse = [&result](const struct stat& st) {
    result.refused = true;
    result.directory = S_ISDIR(st.st_mode);
    return result;
  };
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && !plain(st)) return refuse(st);
  const int fd =
      ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    result.error = errno;
    // Something else put at the name since the look (a link gives ELOOP): what stands
    // there now says which.
    if (::lstat(path.c_str(), &st) == 0 && !plain(st)) return refuse(st);
    return result;
  }
  if (::fstat(fd, &st) != 0) {
    result.error = errno;
    ::close(fd);
    return result;
  }
  if (!plain(st)) {
    ::close(fd);
    return refuse(st);
  }
  ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);  // the status flags but O_NONBLOCK, as asked
  result.fd = fd;
  result.device = static_cast<uint64_t>(st.st_dev);
  result.inode = static_cast<uint64_t>(st.st_ino);
  return result;
}

int LockMarker(int fd, int k, short type, bool wait) {
  struct flock fl = {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = kMarkerBase + k;
  fl.l_len = 1;
  for (;;) {
    if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

// Whether an open other than this one holds marker k (1), or not (0); <0 is -errno.
int MarkerHeld(int fd, int k) {
  struct flock fl = {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = kMarkerBase + k;
  fl.l_len = 1;
  if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return -errno;
  return fl.l_type != F_UNLCK ? 1 : 0;
}

// The files this process holds open, by device and inode, with how many opens each: a
// look-up that lets recovery refuse to wait for a file that only this process holds.
class OpenFiles {
 public:
  using Key = std::pair<uint64_t, uint64_t>;
  static OpenFiles& Of() {
    static OpenFiles* all = new OpenFiles;  // never destroyed: files close after main
    return *all;
  }
  void Add(const Key& k) {
    std::lock_guard lock(mu_);
    ++count_[k];
  }
  void Drop(const Key& k) {
    std::lock_guard lock(mu_);
    auto it = count_.find(k);
    if (it != count_.end() && --it->second == 0) count_.erase(it);
  }
  bool Holds(const Key& k) {
    std::lock_guard lock(mu_);
    return count_.count(k) == 1;
  }

 private:
  std::mutex mu_;
  std::map<Key, int> count_;
};

OpenFiles::Key KeyOf(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return {0, 0};
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

class PosixFile final : public File {
 public:
  PosixFile(int fd, Access access, std::string path)
      : PosixFile(fd, access, std::move(path), KeyOf(fd)) {}
  PosixFile(const PlainOpen& opened, Access access, std::string path)
      : PosixFile(opened.fd, access, std::move(path), {opened.device, opened.inode}) {}
  PosixFile(int fd, Access access, std::string path, OpenFiles::Key key)
      : fd_(fd), access_(access), path_(std::move(path)), key_(key) {
    OpenFiles::Of().Add(key_);
  }
  ~PosixFile() override {
    OpenFiles::Of().Drop(key_);
    ::close(fd_);  // the kernel drops this open's locks
  }

  int ReadAt(uint64_t offset, std::span<uint8_t> buf, size_t* n) override {
    *n = 0;
    if (!sharing::Reads(access_)) return kErrBadFileMode;
    while (*n < buf.size()) {
      ssize_t got = ::pread(fd_, buf.data() + *n, buf.size() - *n, static_cast<off_t>(offset + *n));
      if (got < 0) {
        if (errno == EINTR) continue;
        return MapErrno(errno, path_);
      }
      if (got == 0) break;
      *n += static_cast<size_t>(got);
    }
    return 0;
  }

  int WriteAt(uint64_t offset, std::span<const uint8_t> data) override {
    if (!sharing::Writes(access_)) return kErrBadFileMode;
    size_t done = 0;
    while (done < data.size()) {
      ssize_t put =
          ::pwrite(fd_, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
      if (put < 0) {
        if (errno == EINTR) continue;
        return MapErrno(errno, path_);
      }
      if (put == 0) return kErrDiskFull;
      done += static_cast<size_t>(put);
    }
    return 0;
  }

  int Size(uint64_t* size) override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return MapErrno(errno, path_);
    *size = static_cast<uint64_t>(st.st_size);
    return 0;
  }

  int Truncate(uint64_t size) override {
    if (!sharing::Writes(access_)) return kErrBadFileMode;
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return MapErrno(errno, path_);
    return 0;
  }

  int Sync() override {
    if (::fdatasync(fd_) != 0) return MapErrno(errno, path_);
    return 0;
  }

  void StartSync() override { ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE); }

  int CopyFrom(File& from, uint64_t from_offset, uint64_t length, uint64_t offset,
               uint64_t* n) override {
    *n = 0;
    auto* source = dynamic_cast<PosixFile*>(&from);
    if (source == nullptr) return File::CopyFrom(from, from_offset, length, offset, n);
    if (!sharing::Reads(source->access_)) return kErrBadFileMode;
    if (!sharing::Writes(access_)) return kErrBadFileMode;
    while (*n < length) {
      auto in = static_cast<off_t>(from_offset + *n);
      auto out = static_cast<off_t>(offset + *n);
      const ssize_t put = ::copy_file_range(source->fd_, &in, fd_, &out, length - *n, 0);
      if (put == 0) return 0;
      if (put > 0) {
        *n += static_cast<uint64_t>(put);
        continue;
      }
      if (errno == EINTR) continue;
      if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
        // Files on two file systems, or one that cannot: the rest in blocks.
        uint64_t rest = 0;
        const int err = File::CopyFrom(from, from_offset + *n, length - *n, offset + *n, &rest);
        *n += rest;
        return err;
      }
      return MapErrno(errno, path_);
    }
    return 0;
  }

  int Descriptor() const override { return fd_; }

 private:
  int fd_;
  Access access_;
  std::string path_;
  OpenFiles::Key key_;
};

class PosixFileSystem final : public FileSystem {
 public:
  int Open(const std::string& path, Access access, Deny deny, Disposition disp,
           std::unique_ptr<File>* out) override {
    out->reset();
    if (BadName(path)) return kErrBadFileName;
    int create = disp == Disposition::kOpenExisting ? 0 : O_CREAT;
    if (disp == Disposition::kCreateNew) create |= O_EXCL;
    // The descriptor is opened for reading and writing where the file allows it, so
    // that it can take the exclusive gate lock whatever the access asked for.
    bool gated = true;
    PlainOpen opened = OpenPlain(path, O_RDWR | create, /*one_name=*/false);
    if (opened.fd < 0 && (opened.error == EACCES || opened.error == EROFS) &&
        access == Access::kRead) {
      // A file this user may only read: no gate can be taken, so the test of the
      // others' markers and the taking of ours are not one step.
      gated = false;
      opened = OpenPlain(path, O_RDONLY | create, /*one_name=*/false);
    }
    // A folder where the file should be is a name that cannot be opened; a link, a FIFO,
    // a device or a socket stands there only where someone put it in the file's place.
    if (opened.refused) return opened.directory ? kErrBadFileName : kErrFileDamaged;
    if (opened.fd < 0 && opened.error == EEXIST && disp == Disposition::kCreateNew) {
      return kErrPathAccess;
    }
    if (opened.fd < 0) return MapErrno(opened.error, path);

    int err = Share(opened.fd, access, deny, gated);
    if (err == 0 && disp == Disposition::kCreateTruncate) err = Empty(opened.fd, path);
    if (err != 0) {
      ::close(opened.fd);
      return err;
    }
    *out = std::make_unique<PosixFile>(opened, access, path);
    return 0;
  }

  int Remove(const std::string& path) override {
    if (BadName(path)) return kErrBadFileName;
    if (IsDir(path)) return kErrPathAccess;
    if (::unlink(path.c_str()) != 0) return MapErrno(errno, path);
    return 0;
  }

  int Link(const std::string& existing, const std::string& name) override {
    if (BadName(existing) || BadName(name)) return kErrBadFileName;
    if (::link(existing.c_str(), name.c_str()) != 0) {
      return errno == EEXIST ? kErrPathAccess : MapErrno(errno, name);
    }
    return 0;
  }

  bool Exists(const std::string& path) override {
    struct stat st;
    return !BadName(path) && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
  }

  bool IsDirectory(const std::string& path) override { return !path.empty() && IsDir(path); }

  int MakeDirectory(const std::string& path) override {
    if (BadName(path)) return kErrBadFileName;
    if (::mkdir(path.c_str(), 0777) != 0) {
      return errno == EEXIST ? kErrPathAccess : MapErrno(errno, path);
    }
    return 0;
  }

  int ChangeDirectory(const std::string& path) override {
    if (BadName(path)) return kErrBadFileName;
    if (::chdir(path.c_str()) != 0) {
      return errno == ENOENT ? kErrPathNotFound : MapErrno(errno, path);
    }
    return 0;
  }

  int SyncDirectory(const std::string& dir) override {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return MapErrno(errno, dir);
    const int rc = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    // Some file systems cannot flush a directory; their names are as durable as they get.
    return (rc == 0 || err == EINVAL || err == EROFS) ? 0 : MapErrno(err, dir);
  }

  int TryMakeFileIn(const std::string& dir) override {
    const std::string folder = dir.empty() ? "." : dir;
    if (BadName(folder)) return kErrBadFileName;
    if (!IsDir(folder)) return kErrPathNotFound;
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return 0;
    }
    // Only some file systems make a file without a name (not a network share, as a rule).
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      return errno == ENOENT || errno == ENOTDIR ? kErrPathNotFound : MapErrno(errno, folder);
    }
    const std::string prefix = (folder.back() == '/' ? folder : folder + "/") + "tk" +
                               std::to_string(::getpid() % 100000) + "-";
    for (int n = 0; n < 1000; ++n) {
      const std::string path = prefix + std::to_string(n) + ".prb";
      const int made =
          ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (made < 0 && errno == EEXIST) continue;  // a name taken (or a link there): another
      if (made < 0) return MapErrno(errno, path);
      ::close(made);
      ::unlink(path.c_str());
      return 0;
    }
    return kErrPathAccess;
  }

  int CurrentDirectory(std::string* path) override {
    char buf[PATH_MAX];
    if (::getcwd(buf, sizeof buf) == nullptr) return MapErrno(errno, ".");
    *path = buf;
    return 0;
  }

  int Look(const std::string& path, Entry* out) override {
    *out = Entry{};
    if (BadName(path)) return kErrBadFileName;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT || errno == ENOTDIR) return 0;
      return MapErrno(errno, path);
    }
    out->kind = S_ISREG(st.st_mode)   ? EntryKind::kFile
                : S_ISDIR(st.st_mode) ? EntryKind::kDirectory
                                      : EntryKind::kOther;
    out->device = static_cast<uint64_t>(st.st_dev);
    out->inode = static_cast<uint64_t>(st.st_ino);
    return 0;
  }

  int Resolve(const std::string& path, std::string* out) override {
    if (BadName(path)) return kErrBadFileName;
    const std::string name = NameOf(path);
    if (name.empty() || name == "." || name == "..") return kErrBadFileName;
    char* real = ::realpath(DirectoryOf(path).c_str(), nullptr);
    if (real == nullptr) return MapErrno(errno, path);
    const std::string dir = real;
    std::free(real);
    *out = dir + (dir == "/" ? "" : "/") + name;
    return 0;
  }

  bool HeldHere(const Entry& file) override {
    return file.kind != EntryKind::kAbsent && OpenFiles::Of().Holds({file.device, file.inode});
  }

  int OpenClaim(const std::string& path, std::unique_ptr<File>* out) override {
    out->reset();
    if (BadName(path)) return kErrBadFileName;
    // A plain file with this one name: what a claim is, and all it may be. Made where
    // nothing stands (another run making it at the same moment opens the same file).
    const PlainOpen opened = OpenPlain(path, O_RDWR | O_CREAT, /*one_name=*/true);
    if (opened.refused) return kErrBadFileName;
    if (opened.fd < 0) {
      // A plain file this user may not open (another user's) gives 75 as it is; one in
      // use as a program, or under another's lease, is no claim either.
      const bool not_a_claim = opened.error == ETXTBSY || opened.error == EWOULDBLOCK;
      return not_a_claim ? kErrBadFileName : MapErrno(opened.error, path);
    }
    if (int err = Share(opened.fd, Access::kReadWrite, Deny::kReadWrite, /*gated=*/true)) {
      ::close(opened.fd);
      return err;
    }
    *out = std::make_unique<PosixFile>(opened, Access::kReadWrite, path);
    return 0;
  }

  int InheritClaim(const std::string& path, std::unique_ptr<File>* out) override {
    out->reset();
    const int fd = DescriptorNamedBy(std::getenv(kClaimVariable));
    if (fd < 0 || BadName(path)) return kErrNotFound;
    // The open handed down, for reading and writing, of the one plain file at `path`.
    const int flags = ::fcntl(fd, F_GETFL);
    struct stat held, named;
    if (flags < 0 || (flags & O_ACCMODE) != O_RDWR || ::fstat(fd, &held) != 0 ||
        ::lstat(path.c_str(), &named) != 0 || !S_ISREG(held.st_mode) || held.st_nlink != 1 ||
        !S_ISREG(named.st_mode) || held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
      return kErrNotFound;
    }
    // The claim is taken through that open as any claim is: an open that holds it
    // already goes through, one that another open keeps out does not.
    if (Share(fd, Access::kReadWrite, Deny::kReadWrite, /*gated=*/true) != 0) return kErrNotFound;
    // Now this run's own, passed on only where it hands it down in turn.
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::unsetenv(kClaimVariable);
    *out = std::make_unique<PosixFile>(fd, Access::kReadWrite, path);
    return 0;
  }

  int ListDirectory(const std::string& dir, std::vector<std::string>* names) override {
    names->clear();
    if (!dir.empty() && BadName(dir)) return kErrBadFileName;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) {
      return errno == ENOENT || errno == ENOTDIR ? kErrPathNotFound : MapErrno(errno, dir);
    }
    while (const struct dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names->push_back(name);
    }
    ::closedir(d);
    return 0;
  }

 private:
  // Cuts an open file to nothing. A file already empty (one just created) is left alone:
  // ext4 takes a cut to nothing as a file being replaced and starts writing it all out
  // when it is closed, and removing the file while those writes run waits for them, so
  // a work file rewritten at every search would go to the disk each time for nothing.
  static int Empty(int fd, const std::string& path) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return MapErrno(errno, path);
    if (st.st_size != 0 && ::ftruncate(fd, 0) != 0) return MapErrno(errno, path);
    return 0;
  }

  // Under the gate: refuses the open when another open holds a marker that conflicts
  // with it, else takes this open's own markers (shared, so that equal opens agree).
  static int Share(int fd, Access access, Deny deny, bool gated) {
    if (gated) {
      int err = LockMarker(fd, sharing::kGate, F_WRLCK, /*wait=*/true);
      if (err != 0) return MapErrno(err, "");
    }
    int result = 0;
    sharing::Markers conflicts = sharing::ConflictsOf(access, deny);
    for (int k = 0; k < 4 && result == 0; ++k) {
      if (!conflicts.held[k]) continue;
      int held = MarkerHeld(fd, k);
      if (held < 0) result = MapErrno(-held, "");
      if (held > 0) result = kErrBusy;
    }
    sharing::Markers own = sharing::MarkersOf(access, deny);
    for (int k = 0; k < 4 && result == 0; ++k) {
      if (!own.held[k]) continue;
      int err = LockMarker(fd, k, F_RDLCK, /*wait=*/false);
      if (err != 0) result = (err == EAGAIN || err == EACCES) ? kErrBusy : MapErrno(err, "");
    }
    if (gated) LockMarker(fd, sharing::kGate, F_UNLCK, /*wait=*/false);
    return result;
  }
};

}  // namespace

bool sharing::NoOpenHoldsMarkers(int fd) {
  struct flock fl = {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = kMarkerBase + kReads;
  fl.l_len = kDeniesWrite - kReads + 1;
  return ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type == F_UNLCK;
}

int File::CopyFrom(File& from, uint64_t from_offset, uint64_t length, uint64_t offset,
                   uint64_t* n) {
  *n = 0;
  std::vector<uint8_t> buf(static_cast<size_t>(std::min<uint64_t>(length, kCopyBlockBytes)));
  while (*n < length) {
    const auto want = static_cast<size_t>(std::min<uint64_t>(length - *n, buf.size()));
    size_t got = 0;
    if (int err = from.ReadAt(from_offset + *n, std::span(buf.data(), want), &got)) return err;
    if (got == 0) return 0;
    if (int err = WriteAt(offset + *n, std::span(buf.data(), got))) return err;
    *n += got;
  }
  return 0;
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void HandDownClaim(const File* claim) {
  handed_down_descriptor = claim != nullptr ? claim->Descriptor() : -1;
}

int HandedDownDescriptor() { return handed_down_descriptor; }

std::unique_ptr<FileSystem> MakePosixFileSystem() { return std::make_unique<PosixFileSystem>(); }

}  // namespace platform
