// Shared files as the programs use them: every failure goes to the run-error handler
// (run_error.h), which retries or skips; callers test nothing the handler dealt with.
#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/files.h"

namespace platform {

class GroupJournal;
class Group;
struct OpenRequest;
Group OpenGroup(const std::vector<OpenRequest>& requests);

class SharedFile {
 public:
  SharedFile() = default;
  SharedFile(SharedFile&&) noexcept = default;
  SharedFile& operator=(SharedFile&&) noexcept = default;
  ~SharedFile() = default;  // closes

  // Opens `path` in the current environment's file system. A failure is reported to
  // the handler (a busy file is retried there); when the handler skips, the result is
  // not open. A journal left beside the file by a group whose terminal died is rolled
  // back first (group_journal.h).
  static SharedFile Open(const std::string& path, Access access, Deny deny,
                         Disposition disp = Disposition::kOpenExisting);
  // As Open, without looking for a journal beside the file: only for reading a field no
  // group ever changes, to learn where the files lie that a group of it may name (the
  // company directory of a set-up's record in "kemo.con").
  static SharedFile OpenAsFound(const std::string& path, Access access, Deny deny);
  // As Open, but returns the run-error number instead of reporting it (0 = opened).
  static int TryOpen(const std::string& path, Access access, Deny deny, Disposition disp,
                     SharedFile* out);

  bool is_open() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }
  void Close() { file_.reset(); }

  // Reads exactly buf.size() bytes at offset; bytes past the end read as 0x00 and the
  // result is false (true when all were in the file).
  bool ReadAt(uint64_t offset, std::span<uint8_t> buf);
  // In a group, a write or a cut first keeps in the group's journal what it changes.
  // The group's writes go in batches: each write's record is kept without a flush and
  // the write held back, until the group next reads, sizes, cuts, flushes or ends (or
  // this process reads any shared file): then the batch's records are flushed once and
  // its writes made, in order. Sizing a member of the one group holding writes back
  // counts them without making them.
  void WriteAt(uint64_t offset, std::span<const uint8_t> data);
  // As WriteAt, where the caller has just read what the file holds at `offset` (`was`,
  // at most data.size() bytes): a group's journal keeps that without reading it again.
  void WriteOver(uint64_t offset, std::span<const uint8_t> data, std::span<const uint8_t> was);
  // As WriteOver, handing `data` on: a group holds it back as it is, without a copy.
  // `was` may lie inside `data`.
  void WriteOver(uint64_t offset, std::vector<uint8_t>&& data, std::span<const uint8_t> was);
  // In a group, has the journal keep `was`, which the caller has just read at `offset`,
  // as what the file held there before the group changed it: a write over those bytes
  // later in the group is kept without a record (or a read) of its own. Does nothing
  // outside a group.
  void KeepRead(uint64_t offset, std::span<const uint8_t> was);
  // Copies up to `length` bytes of `from`, from `from_offset` on, into this file at
  // `offset`; the count copied (fewer where `from` ends). A file outside any group that
  // writes is copied into by the kernel; a group's member writes through its journal.
  uint64_t CopyFrom(SharedFile& from, uint64_t from_offset, uint64_t length, uint64_t offset);
  uint64_t Size();
  void Truncate(uint64_t size);
  void Sync();

 private:
  friend class Group;
  friend void SyncTogether(const std::vector<SharedFile*>& files,
                           const std::vector<std::string>& directories);
  friend Group OpenGroup(const std::vector<OpenRequest>& requests);
  static int OpenNoRecovery(const std::string& path, Access access, Deny deny, Disposition disp,
                            SharedFile* out);

  std::unique_ptr<File> file_;
  std::string path_;
  std::shared_ptr<GroupJournal> journal_;  // set for a member of a group that may write
  size_t member_ = 0;
};

struct OpenRequest {
  std::string path;
  Access access;
  Deny deny;
  Disposition disp = Disposition::kOpenExisting;
};

// Shared files held together (OpenGroup), all or nothing, also across a crash: every
// change made through a member is journaled (group_journal.h), and the group's end is
// the commit. Members are indexed in the order of the requests.
class Group {
 public:
  Group() = default;
  Group(Group&&) noexcept;
  Group& operator=(Group&&);
  // The group's end (Release). While an exception unwinds (the program ending on a run
  // error, or a test's simulated kill) nothing is committed: the journal is left for
  // the next opener to roll back, exactly as if the terminal had died.
  ~Group() noexcept(false);

  size_t size() const { return files_.size(); }
  SharedFile& operator[](size_t i) { return files_[i]; }
  SharedFile& back() { return files_.back(); }
  std::vector<SharedFile>::iterator begin() { return files_.begin(); }
  std::vector<SharedFile>::iterator end() { return files_.end(); }
  // Whether every member is open (false after an open the handler skipped).
  bool all_open() const;

  // The end of the group: when anything was changed, every member changed is flushed
  // to disk (all at once) and then the journal is spoilt (the commit); then the files
  // are released in the reverse of the order they were taken (data files before their
  // index).
  void Release();

  // `file`, outside the group, must be on disk before the group commits: it is flushed
  // with the members changed (all at once), and with it `directory` where the file is
  // new there. For what a terminal keeps in its own folder to prove a save of shared
  // files its own (frame/terminal_files.h). `file` must outlive the group's end.
  void FlushBeforeCommit(SharedFile* file, std::string directory);

 private:
  friend Group OpenGroup(const std::vector<OpenRequest>& requests);
  void Close();  // releases without committing

  std::vector<SharedFile> files_;
  std::shared_ptr<GroupJournal> journal_;
  std::vector<SharedFile*> flushed_with_;
  std::vector<std::string> directories_with_;
  int unwinding_at_open_ = 0;
};

// Opens a group of files all or nothing, in the order given: when any open is busy,
// the ones already taken are closed, kErrBusy goes to the handler (which shows the busy
// box and pauses) and the whole group is tried again. Other failures go to the handler
// one by one as in SharedFile::Open. Journals left beside any of the files by a dead
// terminal are rolled back before the first file is taken.
//
// Callers write nothing about journals: they write through the members, and the
// group's end (Release, or the destructor) commits. A group that only reads writes no
// journal; finding that there is none costs one failed stat per file.
Group OpenGroup(const std::vector<OpenRequest>& requests);

// Deletes a file; a missing file is no error.
void RemoveFile(const std::string& path);
bool FileExists(const std::string& path);

// Makes the names made or removed in the directory of `path` durable (a flush of the
// directory), for a file written outside any group: a log the append outside a save
// has just made. Failures go to the handler.
void SyncDirectoryOf(const std::string& path);

// Flushes `files` (open) and the names of `directories` all at once: the wait of one
// flush, not of one after another. A failure is then reported to the handler, and
// retried, one by one.
void SyncTogether(const std::vector<SharedFile*>& files, const std::vector<std::string>& directories);

// Pauses before an open refused as busy is tried again: `d` at most, less when the
// group holding the file that was refused commits and lets go sooner (its journal's
// name beside the file goes, then the file is closed). The busy box's wait.
void PauseForBusyFile(std::chrono::microseconds d);

}  // namespace platform
