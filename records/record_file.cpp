#include "records/record_file.h"

#include <algorithm>
#include <limits>

#include "platform/run_error.h"
#include "records/coding.h"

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

void ShiftRecordsOn(platform::SharedFile& file, size_t length, int32_t first, int32_t last,
                    int32_t by, size_t block_bytes) {
  if (first < 1 || first > last || by < 1 || length == 0 || !file.is_open()) return;
  const int32_t per_block =
      static_cast<int32_t>(std::clamp<size_t>(block_bytes / length, 1, INT32_MAX));
  std::vector<uint8_t> buf;
  for (int32_t end = last; end >= first;) {
    const int32_t begin = std::max(first, end - per_block + 1);
    const size_t bytes = static_cast<size_t>(end - begin + 1) * length;
    buf.resize(bytes);
    file.ReadAt(static_cast<uint64_t>(begin - 1) * length, buf);
    file.WriteAt(static_cast<uint64_t>(begin - 1 + by) * length, buf);
    end = begin - 1;
  }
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
  const int32_t per_block =
      static_cast<int32_t>(std::clamp<size_t>(block_bytes_ / length_, 1, INT32_MAX));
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
  if (buf_.size() < bytes) buf_.resize(bytes);
  file_.ReadAt(static_cast<uint64_t>(first - 1) * length_, std::span<uint8_t>(buf_.data(), bytes));
  left_ = n;
  pos_ = dir_ == ScanDirection::kForward ? 0 : bytes - length_;
  return true;
}

}  // namespace records
