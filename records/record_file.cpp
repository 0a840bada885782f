#include "records/record_file.h"

#include <algorithm>
#include <limits>
#include <new>
#include <numeric>

#include <sys/mman.h>

#include "platform/run_error.h"
#include "records/coding.h"
#include "records/run_errors.h"

namespace records {

bool OpenIfExists(const std::string& path, platform::Access access, platform::Deny deny,
                  platform::SharedFile* out) {
  bool missing = false;
  const bool opened = platform::RunOpenThroughHandler(path, [&] {
    const int err = platform::SharedFile::TryOpen(path, access, deny,
                                                  platform::Disposition::kOpenExisting, out);
    if (err == platform::kErrNotFound) {
      missing = true;
      return 0;
    }
    return err;
  });
  return opened && !missing;
}

int32_t CountRecords(platform::SharedFile& file, size_t length) {
  if (!file.is_open() || length == 0) return 0;
  const uint64_t n = file.Size() / length;
  constexpr uint64_t kMax = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(n > kMax ? kMax : n);
}

bool WithinBound(platform::SharedFile& file, uint64_t max_bytes) {
  if (!file.is_open() || file.Size() <= max_bytes) return true;
  ReportDamagedFile(file.path());
  return false;
}

void ReportDamagedFile(const std::string& path) { platform::RaiseOpenError(kErrFileDamaged, path); }

SearchedEnd EndOfRecords(platform::SharedFile& file, size_t length) {
  SearchedEnd end;
  end.count = CountRecords(file, length);
  if (end.count > 0) {
    end.last.resize(length);
    if (!file.ReadAt(static_cast<uint64_t>(end.count - 1) * length, end.last)) end.last.clear();
  }
  return end;
}

bool EndStands(platform::SharedFile& file, size_t length, const SearchedEnd& end) {
  if (CountRecords(file, length) < end.count) return false;
  if (end.count == 0) return true;
  if (end.last.size() != length) return false;
  std::vector<uint8_t> now(length);
  return file.ReadAt(static_cast<uint64_t>(end.count - 1) * length, now) && now == end.last;
}

namespace {

// Writes records first.. (the whole of `block`, just read) `by` places on. The journal of
// a group keeps the block as it was read, so the writes over it (this one, and the one
// that fills the records left free) read nothing and add no record; the block itself is
// handed to the write.
void MoveBlockOn(platform::SharedFile& file, size_t length, int32_t first, int32_t by,
                 std::vector<uint8_t> block) {
  const uint64_t from = static_cast<uint64_t>(first - 1) * length;
  file.KeepRead(from, block);
  const size_t over = static_cast<size_t>(by) * length;
  const std::span<const uint8_t> was = over < block.size()
                                           ? std::span<const uint8_t>(block).subspan(over)
                                           : std::span<const uint8_t>();
  file.WriteOver(from + over, std::move(block), was);
}

}  // namespace

void ShiftRecordsOn(platform::SharedFile& file, size_t length, int32_t first, int32_t last,
                    int32_t by, size_t block_bytes) {
  if (first < 1 || first > last || by < 1 || length == 0 || !file.is_open()) return;
  const int32_t per_block =
      static_cast<int32_t>(std::clamp<size_t>(block_bytes / length, 1, INT32_MAX));
  for (int32_t end = last; end >= first;) {
    const int32_t begin = std::max(first, end - per_block + 1);
    std::vector<uint8_t> block(static_cast<size_t>(end - begin + 1) * length);
    file.ReadAt(static_cast<uint64_t>(begin - 1) * length, block);
    MoveBlockOn(file, length, begin, by, std::move(block));
    end = begin - 1;
  }
}

void ShiftReadRecordsOn(platform::SharedFile& file, size_t length, int32_t first, int32_t by,
                        std::vector<uint8_t> records) {
  if (first < 1 || by < 1 || length == 0 || records.empty() || !file.is_open()) return;
  MoveBlockOn(file, length, first, by, std::move(records));
}

RecordMatch& RecordMatch::Where(size_t offset, std::string_view wanted) {
  tests_.push_back(Test{offset, std::string(wanted), false});
  return *this;
}

RecordMatch& RecordMatch::WhereText(size_t offset, size_t width, std::string_view text) {
  if (text.size() > width) {
    never_ = true;  // no field of `width` bytes holds it
    return *this;
  }
  tests_.push_back(Test{offset, PadTo(text, width), false});
  return *this;
}

RecordMatch& RecordMatch::WhereNot(size_t offset, std::string_view unwanted) {
  tests_.push_back(Test{offset, std::string(unwanted), true});
  return *this;
}

BlockScan::BlockScan(platform::SharedFile& file, size_t length, ScanDirection dir, int32_t from)
    : file_(file),
      length_(length),
      dir_(dir),
      count_(CountRecords(file, length)) {
  if (dir_ == ScanDirection::kForward) {
    next_ = from < 1 ? 1 : from;
  } else {
    next_ = (from < 1 || from > count_) ? count_ : from;
  }
}

bool BlockScan::Fill() {
  if (length_ == 0 || next_ < 1 || next_ > count_) return false;
  size_t bytes_wanted = block_bytes_;
  if (grow_bytes_ != 0) {
    bytes_wanted = std::min(grow_bytes_, block_bytes_);
    grow_bytes_ = bytes_wanted >= block_bytes_ ? 0 : bytes_wanted * 2;
  }
  const int32_t per_block =
      static_cast<int32_t>(std::clamp<size_t>(bytes_wanted / length_, 1, INT32_MAX));
  // The block: up to per_block records from next_ onwards (forward) or ending at next_
  // (backward), read in one go into the one buffer.
  int32_t first, n;
  if (dir_ == ScanDirection::kForward) {
    first = next_;
    n = std::min(per_block, count_ - next_ + 1);
  } else {
    first = std::max(1, next_ - per_block + 1);
    n = next_ - first + 1;
  }
  const size_t bytes = static_cast<size_t>(n) * length_;
  if (room_ < bytes) {
    // A first block is taken at its size; a scan that goes on to larger blocks gets room
    // for the largest it can still read, once, rather than a new buffer each time a
    // block grows.
    size_t room = bytes;
    if (room_ != 0) {
      const int32_t left = dir_ == ScanDirection::kForward ? count_ - first + 1 : next_;
      const int32_t most = static_cast<int32_t>(
          std::clamp<size_t>(block_bytes_ / length_, 1, INT32_MAX));
      room = std::max(bytes, static_cast<size_t>(std::min(most, left)) * length_);
    }
    buf_.reset(new uint8_t[room]);
    room_ = room;
  }
  file_.ReadAt(static_cast<uint64_t>(first - 1) * length_, std::span<uint8_t>(buf_.get(), bytes));
  left_ = n;
  pos_ = dir_ == ScanDirection::kForward ? 0 : bytes - length_;
  return true;
}

void BulkBuffer::Reserve(size_t bytes) {
  if (bytes <= room_) return;
  Free();
  constexpr size_t kLargePage = size_t{2} << 20;
  if (bytes < kLargePage / 2) {
    data_ = new uint8_t[bytes];
    room_ = bytes;
    return;
  }
  // Whole large pages, at a large-page boundary: one more page is mapped than needed,
  // so that an aligned start lies inside it, and the parts outside are given back.
  const size_t room = (bytes + kLargePage - 1) / kLargePage * kLargePage;
  void* m = ::mmap(nullptr, room + kLargePage, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<uintptr_t>(m);
  const uintptr_t aligned = (start + kLargePage - 1) & ~(uintptr_t{kLargePage} - 1);
  if (aligned > start) ::munmap(m, aligned - start);
  const uintptr_t end = start + room + kLargePage;
  if (end > aligned + room) ::munmap(reinterpret_cast<void*>(aligned + room), end - aligned - room);
  mapped_ = reinterpret_cast<void*>(aligned);
  mapped_bytes_ = room;
#ifdef MADV_HUGEPAGE
  ::madvise(mapped_, mapped_bytes_, MADV_HUGEPAGE);  // advice: ignored where not offered
#endif
  data_ = static_cast<uint8_t*>(mapped_);
  room_ = room;
}

void BulkBuffer::Free() {
  if (mapped_ != nullptr) {
    ::munmap(mapped_, mapped_bytes_);
  } else {
    delete[] data_;
  }
  data_ = nullptr;
  mapped_ = nullptr;
  room_ = mapped_bytes_ = 0;
}

int32_t IndexRecordNo(const uint8_t* entry, size_t length) {
  return GetInt32(entry + length - 5);
}

int32_t FirstNotBefore(platform::SharedFile& file, size_t length, int32_t first, int32_t last,
                       const std::function<bool(const uint8_t*)>& before, int32_t block_entries) {
  first = std::max(first, 1);
  last = std::min(last, CountRecords(file, length));
  if (first > last || length == 0) return std::max(first, last + 1);
  // The answer lies in lo..hi: entries before lo are before, entry hi is not (or hi is
  // last + 1).
  int32_t lo = first, hi = last + 1;
  std::vector<uint8_t> buf(length);
  block_entries = std::max(block_entries, 1);
  while (hi - lo > block_entries) {
    const int32_t mid = lo + (hi - lo) / 2;
    file.ReadAt(static_cast<uint64_t>(mid - 1) * length, buf);
    if (before(buf.data())) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  const int32_t n = std::min(hi, last) - lo + 1;
  if (n <= 0) return hi;
  buf.resize(static_cast<size_t>(n) * length);
  file.ReadAt(static_cast<uint64_t>(lo - 1) * length, buf);
  for (int32_t k = 0; k < n; ++k) {
    if (!before(buf.data() + static_cast<size_t>(k) * length)) return lo + k;
  }
  return lo + n;
}

IndexOrderWalk::IndexOrderWalk(platform::SharedFile& index, size_t index_length,
                               platform::SharedFile& data, size_t data_length, int32_t first,
                               int32_t last)
    : entries_(index, index_length, ScanDirection::kForward, std::max(first, 1)),
      last_(last),
      data_(data),
      index_length_(index_length),
      data_length_(data_length),
      data_count_(CountRecords(data, data_length)) {
  entries_.BlockBytes(kIndexReadBytes).StartSmall(kIndexBlockEntries * index_length);
  entries_left_ = std::max(0, std::min(last, entries_.count()) - std::max(first, 1) + 1);
}

bool IndexOrderWalk::Fill() {
  wanted_.clear();
  at_ = 0;
  if (ended_ || data_length_ == 0) return false;
  const size_t batch = std::max<size_t>(batch_bytes_ / data_length_, 1);
  // Room for the numbers of a whole batch, taken once (the walk ends sooner or the
  // batches that follow are no larger).
  if (wanted_.capacity() == 0) wanted_.reserve(std::min(batch, static_cast<size_t>(entries_left_)));
  int32_t lowest = INT32_MAX, highest = 0;
  while (wanted_.size() < batch) {
    int32_t n = 0;
    const uint8_t* entry = entries_.Next(&n);
    if (entry == nullptr || n > last_) {
      ended_ = true;
      break;
    }
    const EntryTest t = test_ ? test_(entry) : EntryTest::kTake;
    if (t == EntryTest::kStop) {
      ended_ = true;
      break;
    }
    if (t == EntryTest::kSkip) continue;
    const int32_t record_no = IndexRecordNo(entry, index_length_);
    if (record_no < 1 || record_no > data_count_) continue;
    wanted_.push_back(record_no);
    lowest = std::min(lowest, record_no);
    highest = std::max(highest, record_no);
  }
  if (wanted_.empty()) return false;

  const size_t span = static_cast<size_t>(highest - lowest) + 1;
  if (span <= batch && span <= wanted_.size() * kDenseSpan) {
    ReadSpan(lowest, highest);
  } else {
    ReadRuns();
  }
  return true;
}

// Records first..last into span_, in reads of the block size.
void IndexOrderWalk::ReadSpan(int32_t first, int32_t last) {
  span_first_ = first;
  const size_t bytes = static_cast<size_t>(last - first + 1) * data_length_;
  span_.Reserve(bytes);
  const size_t block = std::max<size_t>(block_bytes_ / data_length_, 1) * data_length_;
  for (size_t at = 0; at < bytes; at += block) {
    data_.ReadAt(static_cast<uint64_t>(first - 1) * data_length_ + at,
                 std::span<uint8_t>(span_.data() + at, std::min(block, bytes - at)));
  }
}

// The batch's records in ascending order of their numbers, each run that fits in one
// block read at once, then put back in index order in records_.
void IndexOrderWalk::ReadRuns() {
  span_first_ = 0;
  std::vector<uint32_t> order(wanted_.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(),
            [&](uint32_t a, uint32_t b) { return wanted_[a] < wanted_[b]; });
  records_.Reserve(wanted_.size() * data_length_);
  const int32_t per_block =
      static_cast<int32_t>(std::clamp<size_t>(block_bytes_ / data_length_, 1, INT32_MAX));
  for (size_t i = 0; i < order.size();) {
    const int32_t from = wanted_[order[i]];
    size_t j = i + 1;
    while (j < order.size() && wanted_[order[j]] - from < per_block) ++j;
    const size_t bytes = static_cast<size_t>(wanted_[order[j - 1]] - from + 1) * data_length_;
    block_.Reserve(bytes);
    data_.ReadAt(static_cast<uint64_t>(from - 1) * data_length_,
                 std::span<uint8_t>(block_.data(), bytes));
    for (; i < j; ++i) {
      std::memcpy(records_.data() + order[i] * data_length_,
                  block_.data() + static_cast<size_t>(wanted_[order[i]] - from) * data_length_,
                  data_length_);
    }
  }
}

}  // namespace records
