// Bytes appended to an open file in large writes: the result file of a search and the
// spool of a report, which can run to millions of lines. A full disk goes to the
// run-error handler, which retries the same write, so every byte lands once.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/shared_file.h"

namespace enquiry {

class BufferedWriter {
 public:
  static constexpr size_t kWriteBytes = 1 << 20;

  explicit BufferedWriter(platform::SharedFile& file) : file_(file) { buf_.reserve(kWriteBytes); }
  ~BufferedWriter() = default;  // the owner calls Flush: a destructor must not raise errors

  void Add(const uint8_t* bytes, size_t length) {
    buf_.insert(buf_.end(), bytes, bytes + length);
    if (buf_.size() >= kWriteBytes) Flush();
  }
  void Add(std::string_view text) {
    Add(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  void Flush() {
    if (buf_.empty()) return;
    file_.WriteAt(offset_, buf_);
    offset_ += buf_.size();
    buf_.clear();
  }

 private:
  platform::SharedFile& file_;
  std::vector<uint8_t> buf_;
  uint64_t offset_ = 0;
};

}  // namespace enquiry
