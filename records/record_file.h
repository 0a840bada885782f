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
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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

// Every file that is read whole, or into memory in proportion to its length, has a bound
// by construction: the most bytes that what the suite writes there (or what the file's
// layout allows) can come to. Whether the open `file` is no longer than `max_bytes`,
// checked from its length before anything is read. A longer file is damaged: it is
// reported to the run-error handler as kErrFileDamaged naming file.path(), and the
// program's handler ends the run on the "File Damaged:- " box; false should a handler
// go on. A file that is not open is within any bound.
bool WithinBound(platform::SharedFile& file, uint64_t max_bytes);
// Reports the file at `path` as damaged (kErrFileDamaged naming it), as WithinBound does
// for a file beyond its bound: for a file whose records show it damaged (more lines of
// one document than a document can hold).
void ReportDamagedFile(const std::string& path);
// The same for a file of `length`-byte records that may hold at most `max_records`.
inline bool WithinRecordBound(platform::SharedFile& file, size_t length, uint64_t max_records) {
  return WithinBound(file, max_records * length + (length > 0 ? length - 1 : 0));
}

// Where a file whose records are only ever appended ended when it was searched without
// being held: its record count and the bytes of its last record. While the file still
// holds those bytes there under a hold taken later, what the search found stands and
// only the records appended since need searching. A file cut back meanwhile (a save
// undone after a kill, whose records the search may have read) or a last record read
// while it was being written fails the check: the file is then searched afresh.
struct SearchedEnd {
  int32_t count = 0;
  std::vector<uint8_t> last;
};
SearchedEnd EndOfRecords(platform::SharedFile& file, size_t length);
bool EndStands(platform::SharedFile& file, size_t length, const SearchedEnd& end);

// Scans read about this many bytes at a time (whole records) into one buffer.
inline constexpr size_t kScanBlockBytes = 1024 * 1024;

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

// Moves records first..last of an open file of `length`-byte records `by` places on (to
// first + by .. last + by, growing the file when they pass its end), so that records
// first .. first + by - 1 can be written over: the space for an insert in a sorted file.
// The records move in blocks of about kShiftBlockBytes, the last block first; each block
// is read once, whole, before it is written, so a move stopped between two writes leaves
// at worst some records twice, never one lost (a group journal undoes even that, keeping
// each block as it was read, so neither the move nor the write of the records left free
// reads anything again, and holding the block itself back until the group's one flush of
// its journal). Nothing happens when first > last, first < 1 or by < 1. `block_bytes` is
// for tests.
inline constexpr size_t kShiftBlockBytes = 8 * 1024 * 1024;
void ShiftRecordsOn(platform::SharedFile& file, size_t length, int32_t first, int32_t last,
                    int32_t by, size_t block_bytes = kShiftBlockBytes);
// As ShiftRecordsOn, where the caller has just read records first.. (as many as
// `records` holds, whole; at most kShiftBlockBytes) to decide on the move: they move
// from there, in one block, without being read again.
void ShiftReadRecordsOn(platform::SharedFile& file, size_t length, int32_t first, int32_t by,
                        std::vector<uint8_t> records);

template <class R>
void ShiftRecordsOn(platform::SharedFile& file, int32_t first, int32_t last, int32_t by) {
  ShiftRecordsOn(file, R::kLength, first, last, by);
}

// Bytes appended to an open file in writes of about kWriteBytes: block copies of records
// into a work file, the result file of a search, the spool of a report, which can run to
// millions of lines, all with the memory of one block: what is added goes to the file
// before it would outgrow the block, so the buffer taken at the start is the only one.
// Every page of a buffer costs a fault the first time it is filled, so the block is no
// larger than it takes for the writes themselves to cost no more than one large write. A full disk goes to the run-error handler, which retries the same write, so
// every byte lands once. The owner calls Flush at the end (a destructor must not raise
// errors).
class BlockWriter {
 public:
  static constexpr size_t kWriteBytes = 256 * 1024;

  // Writing starts at byte `offset` of the file.
  explicit BlockWriter(platform::SharedFile& file, uint64_t offset = 0)
      : file_(file), offset_(offset) {
    buf_.reserve(kWriteBytes);
  }
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  void Add(const uint8_t* bytes, size_t length) {
    if (buf_.size() + length > kWriteBytes) Flush();
    if (length > kWriteBytes) {  // more than a block at once: written as it is
      file_.WriteAt(offset_, std::span<const uint8_t>(bytes, length));
      offset_ += length;
      return;
    }
    buf_.insert(buf_.end(), bytes, bytes + length);
  }
  void Add(std::string_view text) {
    Add(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  // Encodes `rec` at the end of what is waiting to be written.
  template <class R>
  void AddRecord(const R& rec) {
    if (buf_.size() + R::kLength > kWriteBytes) Flush();
    const size_t at = buf_.size();
    buf_.resize(at + R::kLength);
    rec.EncodeTo(buf_.data() + at);
  }
  void Flush() {
    if (buf_.empty()) return;
    file_.WriteAt(offset_, buf_);
    offset_ += buf_.size();
    buf_.clear();
  }
  // The byte of the file the next Add lands at.
  uint64_t position() const { return offset_ + buf_.size(); }

 private:
  platform::SharedFile& file_;
  uint64_t offset_;
  std::vector<uint8_t> buf_;
};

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

enum class ScanDirection { kForward, kBackward };

// Tests on a record's raw bytes, so that a scan decodes only the records it wants.
// Every test added must hold: Where(offset, wanted) compares the wanted.size() bytes at
// `offset` with `wanted`; WhereText does the same for a text field of `width` bytes with
// `text` blank-padded to the width (a longer text matches nothing); WhereNot holds when
// the bytes differ. The tests run in the order added.
class RecordMatch {
 public:
  RecordMatch& Where(size_t offset, std::string_view wanted);
  RecordMatch& WhereText(size_t offset, size_t width, std::string_view text);
  RecordMatch& WhereNot(size_t offset, std::string_view unwanted);

  bool empty() const { return tests_.empty() && !never_; }
  // Whether `rec` (at least `length` bytes, the record length) passes every test. A test
  // that reaches past the record's end fails.
  bool Matches(const uint8_t* rec, size_t length) const {
    if (never_) return false;
    for (const Test& t : tests_) {
      if (t.offset + t.bytes.size() > length) return false;
      const bool same = std::memcmp(rec + t.offset, t.bytes.data(), t.bytes.size()) == 0;
      if (same == t.negate) return false;
    }
    return true;
  }

 private:
  struct Test {
    size_t offset;
    std::string bytes;
    bool negate;
  };
  std::vector<Test> tests_;
  bool never_ = false;
};

// The one scanner of record files: whole records of `length` bytes read in blocks of
// about kScanBlockBytes into one buffer, forward or backward, handing out each record's
// bytes where they lie in the buffer. The record count is taken once, when the scan
// starts: records appended meanwhile are not seen, and a torn last record never is.
class BlockScan {
 public:
  // Forward: records from..count (from < 1 means 1). Backward: from..1 (from < 1, or a
  // `from` past the end, means the last record).
  BlockScan(platform::SharedFile& file, size_t length, ScanDirection dir, int32_t from = 0);

  // Only records passing `match` (and the tests added with Where...) are handed out.
  // Set before the first Next.
  BlockScan& Match(RecordMatch match) {
    match_ = std::move(match);
    return *this;
  }
  BlockScan& Where(size_t offset, std::string_view wanted) {
    match_.Where(offset, wanted);
    return *this;
  }
  BlockScan& WhereText(size_t offset, size_t width, std::string_view text) {
    match_.WhereText(offset, width, text);
    return *this;
  }
  BlockScan& WhereNot(size_t offset, std::string_view unwanted) {
    match_.WhereNot(offset, unwanted);
    return *this;
  }
  // Bytes read at a time (rounded down to whole records, at least one); set before the
  // first Next. Lookups that stop early use small blocks.
  BlockScan& BlockBytes(size_t bytes) {
    block_bytes_ = bytes;
    return *this;
  }
  // The first block of `bytes`, each next one twice the last, up to the block size: for
  // walks that may stop after a few records or run to the end.
  BlockScan& StartSmall(size_t bytes) {
    grow_bytes_ = bytes;
    return *this;
  }

  int32_t count() const { return count_; }

  // The next matching record's bytes (length() of them, valid until the next call) and
  // its number in *n; nullptr at the end.
  const uint8_t* Next(int32_t* n = nullptr) {
    for (;;) {
      if (left_ == 0 && !Fill()) return nullptr;
      const uint8_t* rec = buf_.get() + pos_;
      const int32_t no = next_;
      const bool forward = dir_ == ScanDirection::kForward;
      if (--left_ > 0) pos_ = forward ? pos_ + length_ : pos_ - length_;
      next_ += forward ? 1 : -1;
      if (match_.empty() || match_.Matches(rec, length_)) {
        if (n) *n = no;
        return rec;
      }
    }
  }

  size_t length() const { return length_; }

 private:
  bool Fill();

  platform::SharedFile& file_;
  size_t length_;
  ScanDirection dir_;
  int32_t count_;
  int32_t next_ = 0;  // number of the record at pos_
  size_t block_bytes_ = kScanBlockBytes;
  size_t grow_bytes_ = 0;  // the next block's size while it grows; 0: block_bytes_
  RecordMatch match_;
  // The block buffer, not initialised: only the bytes read into it are touched.
  std::unique_ptr<uint8_t[]> buf_;
  size_t room_ = 0;
  size_t pos_ = 0;
  int32_t left_ = 0;  // records of the block not yet handed out
};

// A typed scan: BlockScan over R records, decoding only the records that match.
//   RecordScan<DocketLineRecord> scan(file, ScanDirection::kBackward);
//   scan.WhereText(17, 10, customer_code);
//   while (scan.Next(&line, &n)) ...
template <class R>
class RecordScan {
 public:
  using Direction = ScanDirection;

  RecordScan(platform::SharedFile& file, Direction dir, int32_t from = 0)
      : scan_(file, R::kLength, dir, from) {}
  RecordScan(RecordFile<R>& file, Direction dir, int32_t from = 0)
      : RecordScan(file.file(), dir, from) {}

  RecordScan& Match(RecordMatch match) {
    scan_.Match(std::move(match));
    return *this;
  }
  RecordScan& Where(size_t offset, std::string_view wanted) {
    scan_.Where(offset, wanted);
    return *this;
  }
  RecordScan& WhereText(size_t offset, size_t width, std::string_view text) {
    scan_.WhereText(offset, width, text);
    return *this;
  }
  RecordScan& WhereNot(size_t offset, std::string_view unwanted) {
    scan_.WhereNot(offset, unwanted);
    return *this;
  }
  RecordScan& BlockBytes(size_t bytes) {
    scan_.BlockBytes(bytes);
    return *this;
  }

  int32_t count() const { return scan_.count(); }

  // The next matching record, decoded, and its number; false at the end.
  bool Next(R* rec, int32_t* n = nullptr) {
    const uint8_t* bytes = scan_.Next(n);
    if (!bytes) return false;
    *rec = R::Decode(bytes);
    return true;
  }
  // The next matching record's bytes (R::kLength of them, valid until the next call);
  // nullptr at the end.
  const uint8_t* NextBytes(int32_t* n = nullptr) { return scan_.Next(n); }

 private:
  BlockScan scan_;
};

// Index files: entries of `length` bytes whose key is their first bytes and whose record
// number in the data file is the 32-bit integer just before their last byte. Lookups
// read index entries this many at a time (a lookup reads only a short run).
inline constexpr int32_t kIndexBlockEntries = 256;

int32_t IndexRecordNo(const uint8_t* entry, size_t length);

// The first entry n of first..last of an open file of `length`-byte entries for which
// `before(entry)` is false, or last + 1 when it holds for every one; `before` must hold
// for a leading run of the entries only (a key less than the one sought, in a file
// sorted by key). A binary search reading one entry per step until the range is one
// block of `block_entries`, then that block in one read.
int32_t FirstNotBefore(platform::SharedFile& file, size_t length, int32_t first, int32_t last,
                       const std::function<bool(const uint8_t*)>& before,
                       int32_t block_entries = kIndexBlockEntries);

// Room for one batch of records that can run to tens of megabytes (a data file walked in
// the order of its index is held whole while it is handed out). Fresh memory is taken a
// page at a time as it is first touched; in 4 KiB pages that is thousands of faults per
// walk and a cache of address translations too small for a walk that jumps about the
// batch. Room of 1 MiB or more is therefore asked of the system in whole 2 MiB pages
// where it offers them (and in ordinary pages where it does not). Contents are not kept
// when it grows.
class BulkBuffer {
 public:
  BulkBuffer() = default;
  BulkBuffer(const BulkBuffer&) = delete;
  BulkBuffer& operator=(const BulkBuffer&) = delete;
  ~BulkBuffer() { Free(); }

  // Makes room for at least `bytes`.
  void Reserve(size_t bytes);
  uint8_t* data() const { return data_; }
  size_t room() const { return room_; }

 private:
  void Free();

  uint8_t* data_ = nullptr;
  size_t room_ = 0;
  void* mapped_ = nullptr;  // what the system handed out, when the room came from it
  size_t mapped_bytes_ = 0;
};

enum class EntryTest { kTake, kSkip, kStop };

// A data file walked in the order of an index over it. The index entries first..last
// (clipped to the index) are read in blocks and tested in turn: kTake hands out the data
// record at the entry's record number, kSkip passes the entry over, kStop ends the walk.
// An entry whose record number is 0, negative or past the end of the data file is
// passed over. The records are read a batch of up to `batch_bytes` at a time. When the
// batch's records lie close together (their span, first to last, fits the batch and at
// least one record in kDenseSpan of it is wanted) the span is read whole, in blocks, and
// each record is handed out where it lies; otherwise the batch's record numbers are
// taken in ascending order, records lying within one scan block of each other in one
// read. Either way a walk over a whole file reads it in large blocks whatever the order
// of the index, and a walk that takes one entry reads one record. Both counts are taken
// when the walk starts.
class IndexOrderWalk {
 public:
  static constexpr size_t kBatchBytes = 32 * 1024 * 1024;
  // The index is read in blocks of up to this many bytes (its entries are used once, in
  // order, so a larger block would only cost more fresh pages).
  static constexpr size_t kIndexReadBytes = 256 * 1024;
  static constexpr int32_t kDenseSpan = 4;
  using Test = std::function<EntryTest(const uint8_t* entry)>;

  IndexOrderWalk(platform::SharedFile& index, size_t index_length, platform::SharedFile& data,
                 size_t data_length, int32_t first = 1, int32_t last = INT32_MAX);

  // Set before the first Next; without one every entry is taken.
  IndexOrderWalk& Where(Test test) {
    test_ = std::move(test);
    return *this;
  }
  // For tests: the batch and read sizes.
  IndexOrderWalk& Sizes(size_t batch_bytes, size_t block_bytes) {
    batch_bytes_ = batch_bytes;
    block_bytes_ = block_bytes;
    return *this;
  }

  // The next record's bytes (valid until the next call) and its record number in *n;
  // nullptr at the end.
  const uint8_t* Next(int32_t* n = nullptr) {
    if (at_ == wanted_.size() && !Fill()) return nullptr;
    const int32_t no = wanted_[at_++];
    if (n) *n = no;
    if (span_first_ == 0) return records_.data() + (at_ - 1) * data_length_;
    // Index order jumps about the span: the record a few places on is fetched into the
    // cache while this one is used.
    if (at_ + kPrefetchAhead < wanted_.size()) {
      const uint8_t* ahead = SpanRecord(wanted_[at_ + kPrefetchAhead]);
      for (size_t b = 0; b < data_length_; b += 64) __builtin_prefetch(ahead + b);
      __builtin_prefetch(ahead + data_length_ - 1);
    }
    return SpanRecord(no);
  }

 private:
  static constexpr size_t kPrefetchAhead = 8;

  const uint8_t* SpanRecord(int32_t no) const {
    return span_.data() + static_cast<size_t>(no - span_first_) * data_length_;
  }
  bool Fill();
  void ReadSpan(int32_t first, int32_t last);
  void ReadRuns();

  BlockScan entries_;
  int32_t last_;
  platform::SharedFile& data_;
  size_t index_length_, data_length_;
  int32_t data_count_;
  int32_t entries_left_;  // entries from `first` to `last` (clipped) when the walk starts
  Test test_;
  size_t batch_bytes_ = kBatchBytes;
  size_t block_bytes_ = kScanBlockBytes;
  bool ended_ = false;
  std::vector<int32_t> wanted_;   // record numbers of the batch, in index order
  // A span read whole: records span_first_ on (0: the batch was read by runs).
  int32_t span_first_ = 0;
  BulkBuffer span_;
  // The records of a batch read by runs, in index order (room for `room_` records,
  // filled by reads, never cleared first), and the buffer of one read.
  BulkBuffer records_;
  BulkBuffer block_;
  size_t at_ = 0;
};

}  // namespace records
