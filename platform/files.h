// Shared files with DOS-style access and deny modes.
//
// An open names an access (read, write, read/write) and what it denies to every other
// open of the same file (nothing, writes, reads and writes), in this process or any
// other. An open that conflicts with the opens already there is refused with
// kErrBusy (70). The lock protocol (real implementation) is fixed so that programs
// outside the suite can take part: open-file-description locks on one-byte markers at
// offset 2^40 + k (k = 0 reads, 1 writes, 2 denies read, 3 denies write, 8 gate).
// The kernel drops the locks when a process dies. Every descriptor is close-on-exec.
//
// Operations here return a run-error number (0 for success) and never call the
// run-error handler; shared_file.h is the layer that reports to the handler.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

enum class Access { kRead, kWrite, kReadWrite };
enum class Deny { kNone, kWrite, kReadWrite };
enum class Disposition {
  kOpenExisting,    // kErrNotFound (53) when missing
  kOpenOrCreate,    // created empty when missing
  kCreateTruncate,  // created, or emptied when present
  kCreateNew,       // created; kErrPathAccess (75) when it exists already (nothing touched)
};

// The block of a copy whose bytes pass through the program.
inline constexpr uint64_t kCopyBlockBytes = 1024 * 1024;

class File {
 public:
  virtual ~File() = default;
  // Reads up to buf.size() bytes at `offset`; *n is the count read (short at the end).
  virtual int ReadAt(uint64_t offset, std::span<uint8_t> buf, size_t* n) = 0;
  // Writes all of `data` at `offset`, extending the file as needed.
  virtual int WriteAt(uint64_t offset, std::span<const uint8_t> data) = 0;
  virtual int Size(uint64_t* size) = 0;
  virtual int Truncate(uint64_t size) = 0;
  // Flushes what was written to stable storage (fdatasync).
  virtual int Sync() = 0;
  // Starts writing what was written to the disk without waiting for it: called on
  // several files before their Syncs, the writes go to the disk together.
  virtual void StartSync() {}
  // Copies up to `length` bytes of `from`, from `from_offset` on, into this file at
  // `offset`, extending it as needed; *n is the count copied (short where `from` ends).
  // Here in blocks through ReadAt and WriteAt; the real file system copies in the kernel
  // without the bytes passing through the program.
  virtual int CopyFrom(File& from, uint64_t from_offset, uint64_t length, uint64_t offset,
                       uint64_t* n);
  // The operating system's descriptor of the open beneath this file, for handing it
  // down to a program this one starts (HandDownClaim); -1 where there is none (a file
  // kept in memory). A file that wraps another gives the one beneath.
  virtual int Descriptor() const { return -1; }
};

// What stands at a name, looked at without following a link there.
enum class EntryKind {
  kAbsent,     // nothing (or a folder on the way is missing)
  kFile,       // a regular file
  kDirectory,  // a folder
  kOther,      // a symbolic link, a FIFO, a device or a socket
};
struct Entry {
  EntryKind kind = EntryKind::kAbsent;
  // Which file it is: two names of one file (hard links) give the same pair.
  uint64_t device = 0;
  uint64_t inode = 0;
  bool SameFileAs(const Entry& other) const {
    return kind != EntryKind::kAbsent && other.kind == kind && device == other.device &&
           inode == other.inode;
  }
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens the plain file `path` as `disp` says. Only a plain file is opened: a symbolic
  // link at the last part of `path` is never followed, dangling or not (links in the
  // folders on the way are), and a FIFO, a device or a socket there is not even opened,
  // so the call never blocks on one. A link, a FIFO, a device or a socket at the name
  // gives kErrFileDamaged (80), a folder there kErrBadFileName (64): nothing is opened,
  // made or changed, at the name or wherever a link there points. Otherwise 0 with
  // *out set, or the run error of the open (53, 75, 76...).
  virtual int Open(const std::string& path, Access access, Deny deny, Disposition disp,
                   std::unique_ptr<File>* out) = 0;
  virtual int Remove(const std::string& path) = 0;  // 53 when missing
  // Gives the file `existing` the further name `name` (a hard link: one file, two
  // names, one set of markers). kErrPathAccess (75) when `name` exists already; some
  // file systems cannot do it at all and give another error.
  virtual int Link(const std::string& existing, const std::string& name) = 0;
  virtual bool Exists(const std::string& path) = 0;
  virtual bool IsDirectory(const std::string& path) = 0;
  virtual int MakeDirectory(const std::string& path) = 0;
  virtual int ChangeDirectory(const std::string& path) = 0;
  virtual int CurrentDirectory(std::string* path) = 0;
  // The names of the entries (files and directories) of directory `dir` ("" or "." the
  // current one), "." and ".." left out, in no particular order. kErrPathNotFound (76)
  // when `dir` is no directory.
  virtual int ListDirectory(const std::string& dir, std::vector<std::string>* names) = 0;
  // Makes the creations and deletions of names in directory `dir` durable (fsync of the
  // directory). Where names are durable at once, nothing to do.
  virtual int SyncDirectory(const std::string& dir) = 0;
  // Whether this user can make a file in folder `dir` ("" or "." the current one): one
  // is made there that no name reaches, and it is gone when the call returns, so nothing
  // is left in the folder whenever the process dies. (Where the file system cannot make
  // a file without a name, one of a name no file has is made and removed.) 0 when it
  // could; kErrPathAccess (75) when the folder takes no new file from this user (no
  // access, a read-only disk); kErrPathNotFound (76) when `dir` is no folder; otherwise
  // the run error of making it (61 for a full disk...).
  virtual int TryMakeFileIn(const std::string& dir) = 0;

  // What stands at `path`: a link there is reported as kOther, never followed (links in
  // the folders on the way are followed). 0, or a run-error number when it cannot be
  // looked at (a name the file system refuses: kErrBadFileName).
  virtual int Look(const std::string& path, Entry* out) = 0;
  // The one name of `path` that another terminal can find it by: its folder's path
  // from the root without ".", ".." or symbolic links, then its name. The folder must
  // exist. Where the file system has no folders to speak of (in memory), `path` itself.
  virtual int Resolve(const std::string& path, std::string* out) = 0;
  // Whether this process holds an open of the file `file` (Look's answer): an open
  // denied by such an open would wait on itself for ever.
  virtual bool HeldHere(const Entry& file) = 0;
  // Takes the claim `path`: an empty plain file whose open, for reading and writing and
  // denying both to every other open, says that its holder is running (a program on a
  // terminal). The claim is held until *out is destroyed; the kernel drops it when the
  // process ends. When nothing stands at the name the file is made there, empty.
  // A claim reaches no file but its own: a symbolic link is never followed, nothing but
  // a plain file is opened (so the call never blocks on a FIFO or a device), and a file
  // that has a further name (a hard link) is not taken.
  // Returns 0 with *out set; kErrBusy (70) when another open holds the claim;
  // kErrBadFileName (64) when what stands at the name cannot be a claim: a symbolic link
  // (dangling, looping or not), a directory, a FIFO, a device, a socket or a file with a
  // further name (nothing is opened, made or changed); kErrPathAccess (75) when a plain
  // file stands there that this user may not open for reading and writing (another
  // user's), or when none stands there and this user may not make one in the folder;
  // otherwise the error of making the file (76 for a folder that is not there).
  virtual int OpenClaim(const std::string& path, std::unique_ptr<File>* out) = 0;
  // Takes up the claim `path` that the program which started this one handed down
  // (HandDownClaim): this process was started holding that very open of the claim, so
  // the claim stays held while either of them runs, and the kernel drops it only when
  // both have ended. Returns 0 with *out set when it is so: the open handed down is the
  // file at `path` (a plain file of one name, never reached through a link) and the
  // claim is held through it, or free and taken through it now. kErrNotFound (53) when
  // nothing was handed down, or what was is no such open (another file, an open that
  // another open keeps from the claim): nothing is taken, and the run is a stranger to
  // the claim, to take it by OpenClaim like any other.
  virtual int InheritClaim(const std::string& path, std::unique_ptr<File>* out) = 0;
};

// The environment variable through which a program learns the descriptor of the claim
// handed down to it, and that descriptor in every program started.
inline constexpr char kClaimVariable[] = "TOKA_CLAIM_FD";
inline constexpr int kClaimDescriptor = 3;

// Hands `claim` (an open from OpenClaim or InheritClaim of the real file system, or of a
// file system wrapping it) down to
// every program that this one starts from now on (Programs::Run); null hands nothing
// down. The caller keeps `claim` open until it hands down another or null.
void HandDownClaim(const File* claim);
// The descriptor of the claim being handed down; -1 when none.
int HandedDownDescriptor();

// The directory part of `path` ("." when it has none, "/" for a file at the root), and
// the name after it.
std::string DirectoryOf(const std::string& path);
std::string NameOf(const std::string& path);

// The real file system (POSIX, lock protocol above).
std::unique_ptr<FileSystem> MakePosixFileSystem();
// An in-memory file system that enforces the same access/deny rules between its
// opens (tests). Paths are plain keys; the current directory is "".
std::unique_ptr<FileSystem> MakeMemoryFileSystem();

}  // namespace platform
