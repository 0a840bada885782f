// Power cuts in tests: a file system that records every operation that changes a file,
// a name, or what is durable, and the states a power cut before any one of them can
// leave on a disk that keeps only what was flushed.
//
// The disk it models keeps, per file, the bytes and length as of the file's last flush
// (Sync), and per directory the names as of the directory's last flush (SyncDirectory).
// What was written or named since may be lost, wholly or in part, in any order: a write
// may be lost, kept, torn at a 512-byte sector boundary (its first sector kept, the rest
// lost), kept with sectors lost before one that was kept (the disk wrote its sectors out
// of order: one lost in the middle, or the first ones lost and the rest kept; a lost
// sector reads as it was, or as zeros where the write had made the file longer), or kept
// as length only (the file grew, the bytes appended read as zeros); a name made or
// removed since its directory's flush may come back as it was. A file's flush does not
// make its name durable, nor a directory's flush the bytes of its files.
//
// A test (or a program: TOKA_POWER_CUT_LOG names a file the record is appended to, see
// env.cpp) runs a save once through PowerCutFileSystem, then asks CrashStatesAt(k) for
// every k (0 .. operations) and recovers each state with the next start's code:
//   PowerCutFileSystem cut(&memory);  ... run the save on it ...
//   for (size_t k = 0; k <= cut.log().size(); ++k)
//     for (const CrashState& s : CrashStatesAt(cut.log(), k, initial)) { ... }
// Where the files are large, ForEachCrashStateAt hands out one state at a time, and
// CutPoints picks a sample of the k (all of them with TOKA_POWER_CUT_FULL=1).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing.h"

namespace platform::testing {

// One recorded operation. Paths are as the file system was given them, made absolute
// where the base file system has a current directory.
struct PowerCutOp {
  enum Kind : uint8_t {
    kOpen = 1,  // an open that may change the file (`at` holds its Disposition)
    kWrite,     // `bytes` at offset `at` through open `handle`
    kTruncate,  // cut (or grown) to length `at` through open `handle`
    kSync,      // the file of open `handle` flushed
    kRemove,    // the name `path` removed
    kLink,      // the file named `path` given the further name `name`
    kSyncDirectory,  // the names of directory `path` flushed
  };
  Kind kind = kOpen;
  uint32_t handle = 0;
  uint64_t at = 0;
  std::string path;
  std::string name;
  std::string bytes;
};
using PowerCutLog = std::vector<PowerCutOp>;

// Passes every call to `base` and records each one that succeeded and changes a file,
// a name or what is durable. With `log_path`, each operation is also appended to that
// file as it is made (ReadPowerCutLog reads it back).
class PowerCutFileSystem final : public ForwardingFileSystem {
 public:
  explicit PowerCutFileSystem(FileSystem* base, std::string log_path = "");
  ~PowerCutFileSystem() override;

  const PowerCutLog& log() const { return log_; }

  int Open(const std::string& path, Access access, Deny deny, Disposition disp,
           std::unique_ptr<File>* out) override;
  int Remove(const std::string& path) override;
  int Link(const std::string& existing, const std::string& name) override;
  int SyncDirectory(const std::string& dir) override;

  // Internal: records `op` (from any thread).
  void Record(PowerCutOp op);

 private:
  std::string Full(const std::string& path);

  std::mutex mu_;
  PowerCutLog log_;
  uint32_t handles_ = 0;
  int log_fd_ = -1;
};

// The log a program appended to `path`; operations torn by the program's end are left off.
PowerCutLog ReadPowerCutLog(const std::string& path);

// One state a power cut can leave: every file the operations named, by path, with its
// bytes, or nullopt where no file has that name after the cut.
struct CrashState {
  std::string how;  // which losses made it, for a test's failure message
  std::map<std::string, std::optional<std::string>> files;
  // Names that are further names of one file (a hard link), each with the file's first
  // name in `files` order.
  std::map<std::string, std::string> links;
};

// The bytes of the file at `path` before the first operation; nullopt when none was there.
using InitialFiles = std::function<std::optional<std::string>(const std::string& path)>;

// Which of the tears that lose sectors before a kept one a sweep tries.
enum class Tears {
  // For each file, its last write of several sectors with its first sector lost, and
  // with one sector between its first and last lost (picked at random); and among the
  // mixtures.
  kSampled,
  // As kSampled, and every pending write of several sectors with each of its sectors
  // lost alone and with the sectors before each one lost (of a write of more than 32
  // sectors: 16 of them, the first and last 4 and 8 spread between).
  kEvery,
};

// The distinct states a power cut just before operation `k` (0 .. log.size(); log.size()
// is after the last) can leave: only what was flushed; everything; the bytes without the
// names made or removed since their directory's flush; the names without the bytes; each
// file's last write torn at a sector boundary; every append as zeros; the sector tears of
// `tears`; each one name change, and each one file's writes, lost alone; and `sampled`
// mixtures, each write and name kept, lost or torn at random (seeded by `seed` and k).
std::vector<CrashState> CrashStatesAt(const PowerCutLog& log, size_t k,
                                      const InitialFiles& initial, uint32_t seed = 1,
                                      int sampled = 4, Tears tears = Tears::kSampled);

// As CrashStatesAt, each state handed to `visit` as it is made (one state's files in
// memory at a time), until `visit` returns false. Returns false when it was stopped.
bool ForEachCrashStateAt(const PowerCutLog& log, size_t k, const InitialFiles& initial,
                         const std::function<bool(const CrashState&)>& visit, uint32_t seed = 1,
                         int sampled = 4, Tears tears = Tears::kSampled);

// Whether TOKA_POWER_CUT_FULL=1 asks for the full sweep: every cut point, Tears::kEvery.
bool FullPowerCutSweep();

// The cut points of [from, to] a sweep tries: every one in the full sweep, else `sample`
// of them picked with a fixed seed, `from` and `to` always among them.
std::vector<size_t> CutPoints(size_t from, size_t to, size_t sample);

// A 64-bit digest of a state's files and names: a sweep keeps these to try each distinct
// state once without keeping the states.
uint64_t Fingerprint(const CrashState& state);

// The state a kill (not a power cut) just before operation `k` leaves: everything
// written before it, flushed or not.
CrashState KilledAt(const PowerCutLog& log, size_t k, const InitialFiles& initial);

// Writes a state into `files`: each file named gets exactly its bytes (a further name
// of a file is made a link to its first name), each file with no name after the cut is
// removed. Returns a run-error number.
int ApplyCrashState(FileSystem& files, const CrashState& state);

}  // namespace platform::testing
