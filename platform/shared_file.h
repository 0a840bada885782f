// Shared files as the programs use them: every failure goes to the run-error handler
// (run_error.h), which retries or skips; callers test nothing the handler dealt with.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/files.h"

namespace platform {

class SharedFile {
 public:
  SharedFile() = default;
  SharedFile(SharedFile&&) noexcept = default;
  SharedFile& operator=(SharedFile&&) noexcept = default;
  ~SharedFile() = default;  // closes

  // Opens `path` in the current environment's file system. A failure is reported to
  // the handler (a busy file is retried there); when the handler skips, the result is
  // not open.
  static SharedFile Open(const std::string& path, Access access, Deny deny,
                         Disposition disp = Disposition::kOpenExisting);
  // As Open, but returns the run-error number instead of reporting it (0 = opened).
  static int TryOpen(const std::string& path, Access access, Deny deny, Disposition disp,
                     SharedFile* out);

  bool is_open() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }
  void Close() { file_.reset(); }

  // Reads exactly buf.size() bytes at offset; bytes past the end read as 0x00 and the
  // result is false (true when all were in the file).
  bool ReadAt(uint64_t offset, std::span<uint8_t> buf);
  void WriteAt(uint64_t offset, std::span<const uint8_t> data);
  uint64_t Size();
  void Truncate(uint64_t size);
  void Sync();

 private:
  std::unique_ptr<File> file_;
  std::string path_;
};

struct OpenRequest {
  std::string path;
  Access access;
  Deny deny;
  Disposition disp = Disposition::kOpenExisting;
};

// Opens a group of files all or nothing, in the order given: when any open is busy,
// the ones already taken are closed, kErrBusy goes to the handler (which shows the busy
// box and pauses) and the whole group is tried again. Other failures go to the handler
// one by one as in SharedFile::Open.
std::vector<SharedFile> OpenGroup(const std::vector<OpenRequest>& requests);

// Deletes a file; a missing file is no error.
void RemoveFile(const std::string& path);
bool FileExists(const std::string& path);

}  // namespace platform
