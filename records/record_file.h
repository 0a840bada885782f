// Typed files of fixed-length records over shared files.
//
// Record n (from 1) lies at byte (n - 1) × R::kLength; there is no header. The record
// count is the file length divided by the record length, rounded down: a torn last
// record is never read, and an append writes over it. R provides kLength,
// EncodeTo(uint8_t*) and static Decode(const uint8_t*).
//
// Every failure goes to the run-error handler through platform::SharedFile (a busy
// file is retried there). A RecordFile that is not open (a file that does not exist
// yet, or an open the handler skipped) counts 0 records and reads nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/shared_file.h"

namespace records {

// Opens `path` with the given access and deny mode when it exists. A file that does
// not exist yet is no error: the result is false and *out stays closed. Other failures
// go to the handler as in SharedFile::Open (busy: retried; skipped: false).
bool OpenIfExists(const std::string& path, platform::Access access, platform::Deny deny,
                  platform::SharedFile* out);

// Whole records of `length` bytes in an open file (0 when not open), at most INT32_MAX.
int32_t CountRecords(platform::SharedFile& file, size_t length);

// Scans read this many bytes at a time (whole records).
inline constexpr size_t kScanBlockBytes = 64 * 1024;

// Record access on any open shared file (as handed out by a group open).

// Reads record n. False, *out untouched, when n is not a whole record of the file.
template <class R>
bool ReadRecord(platform::SharedFile& file, int32_t n, R* out) {
  if (n < 1 || n > CountRecords(file, R::kLength)) return false;
  uint8_t buf[R::kLength];
  file.ReadAt(static_cast<uint64_t>(n - 1) * R::kLength, buf);
  *out = R::Decode(buf);
  return true;
}

// Writes record n (n >= 1).
template <class R>
void WriteRecord(platform::SharedFile& file, int32_t n, const R& rec) {
  if (n < 1 || !file.is_open()) return;
  uint8_t buf[R::kLength];
  rec.EncodeTo(buf);
  file.WriteAt(static_cast<uint64_t>(n - 1) * R::kLength, buf);
}

// Writes the record after the last whole one (over a torn last record) and returns its
// number.
template <class R>
int32_t AppendRecord(platform::SharedFile& file, const R& rec) {
  const int32_t n = CountRecords(file, R::kLength) + 1;
  WriteRecord(file, n, rec);
  return n;
}

// Appends `recs` in one write; returns the number of the first.
template <class R>
int32_t AppendRecords(platform::SharedFile& file, const std::vector<R>& recs) {
  const int32_t n = CountRecords(file, R::kLength) + 1;
  if (!file.is_open() || recs.empty()) return n;
  std::vector<uint8_t> buf(recs.size() * R::kLength);
  for (size_t i = 0; i < recs.size(); ++i) recs[i].EncodeTo(buf.data() + i * R::kLength);
  file.WriteAt(static_cast<uint64_t>(n - 1) * R::kLength, buf);
  return n;
}

// Reads records first .. first + count - 1, clipped to the whole records of the file,
// into *out (replacing its contents), in one read.
template <class R>
void ReadRecords(platform::SharedFile& file, int32_t first, int32_t count, std::vector<R>* out) {
  out->clear();
  const int32_t total = CountRecords(file, R::kLength);
  first = std::max(first, 1);
  const int64_t last = std::min<int64_t>(int64_t{first} + count - 1, total);
  if (last < first) return;
  const size_t n = static_cast<size_t>(last - first + 1);
  std::vector<uint8_t> buf(n * R::kLength);
  file.ReadAt(static_cast<uint64_t>(first - 1) * R::kLength, buf);
  out->reserve(n);
  for (size_t i = 0; i < n; ++i) out->push_back(R::Decode(buf.data() + i * R::kLength));
}

// An open file of R records (owning the shared file).
template <class R>
class RecordFile {
 public:
  static constexpr size_t kLength = R::kLength;

  RecordFile() = default;
  explicit RecordFile(platform::SharedFile file) : file_(std::move(file)) {}

  static RecordFile Open(const std::string& path, platform::Access access, platform::Deny deny,
                         platform::Disposition disp = platform::Disposition::kOpenExisting) {
    return RecordFile(platform::SharedFile::Open(path, access, deny, disp));
  }
  // As Open, but a file that does not exist yet gives a closed RecordFile (empty).
  static RecordFile OpenIfExists(const std::string& path, platform::Access access,
                                 platform::Deny deny) {
    platform::SharedFile f;
    records::OpenIfExists(path, access, deny, &f);
    return RecordFile(std::move(f));
  }

  bool is_open() const { return file_.is_open(); }
  platform::SharedFile& file() { return file_; }
  void Close() { file_.Close(); }

  int32_t Count() { return CountRecords(file_, kLength); }
  bool Read(int32_t n, R* out) { return ReadRecord(file_, n, out); }
  void Write(int32_t n, const R& rec) { WriteRecord(file_, n, rec); }
  int32_t Append(const R& rec) { return AppendRecord(file_, rec); }
  int32_t AppendAll(const std::vector<R>& recs) { return AppendRecords(file_, recs); }
  void ReadBlock(int32_t first, int32_t count, std::vector<R>* out) {
    ReadRecords(file_, first, count, out);
  }

 private:
  platform::SharedFile file_;
};

// A scan of a record file in large blocks, forward or backward. The record count is
// taken once, when the scan starts; records appended meanwhile are not seen.
template <class R>
class RecordScan {
 public:
  enum class Direction { kForward, kBackward };

  // Forward: records from..count (from 0 means 1). Backward: from..1 (from 0, or a
  // `from` past the end, means the last record).
  RecordScan(platform::SharedFile& file, Direction dir, int32_t from = 0)
      : file_(file), dir_(dir), count_(CountRecords(file, R::kLength)) {
    if (dir_ == Direction::kForward) {
      next_ = from < 1 ? 1 : from;
    } else {
      next_ = (from < 1 || from > count_) ? count_ : from;
    }
  }
  RecordScan(RecordFile<R>& file, Direction dir, int32_t from = 0)
      : RecordScan(file.file(), dir, from) {}

  int32_t count() const { return count_; }

  // The next record and its number; false at the end.
  bool Next(R* rec, int32_t* n = nullptr) {
    if (next_ < 1 || next_ > count_) return false;
    if (pos_ >= block_.size()) Fill();
    if (pos_ >= block_.size()) return false;
    *rec = block_[pos_++];
    if (n) *n = next_;
    next_ += dir_ == Direction::kForward ? 1 : -1;
    return true;
  }

 private:
  static constexpr int32_t kPerBlock =
      static_cast<int32_t>(std::max<size_t>(1, kScanBlockBytes / R::kLength));

  void Fill() {
    pos_ = 0;
    if (dir_ == Direction::kForward) {
      ReadRecords(file_, next_, std::min(kPerBlock, count_ - next_ + 1), &block_);
    } else {
      const int32_t first = std::max(1, next_ - kPerBlock + 1);
      ReadRecords(file_, first, next_ - first + 1, &block_);
      std::reverse(block_.begin(), block_.end());
    }
  }

  platform::SharedFile& file_;
  Direction dir_;
  int32_t count_;
  int32_t next_ = 1;
  std::vector<R> block_;
  size_t pos_ = 0;
};

}  // namespace records
