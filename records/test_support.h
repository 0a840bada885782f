// Helpers shared by the records tests: bytes written out by hand, and a run-error
// handler that retries a busy file after a short pause and records everything else.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/run_error.h"

namespace records::test {

// A record image built field by field from a layout table: every byte starts 0x00.
class Bytes {
 public:
  explicit Bytes(size_t length) : b_(length, 0) {}
  // Text at `offset`, exactly as given (the test writes the padding itself).
  Bytes& Text(size_t offset, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) b_.at(offset + i) = static_cast<uint8_t>(text[i]);
    return *this;
  }
  Bytes& Raw(size_t offset, std::initializer_list<uint8_t> bytes) {
    size_t i = offset;
    for (uint8_t v : bytes) b_.at(i++) = v;
    return *this;
  }
  const std::vector<uint8_t>& vec() const { return b_; }
  std::string str() const { return std::string(b_.begin(), b_.end()); }
  const uint8_t* data() const { return b_.data(); }

 private:
  std::vector<uint8_t> b_;
};

// Errors the handler saw other than "busy"; each is skipped.
inline std::vector<int>& SeenErrors() {
  static std::vector<int> seen;
  return seen;
}

inline void InstallTestHandler() {
  SeenErrors().clear();
  platform::InstallRunErrorHandler([](int error) {
    if (error == platform::kErrBusy) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return platform::RunErrorAction::kRetry;
    }
    SeenErrors().push_back(error);
    return platform::RunErrorAction::kSkip;
  });
}

}  // namespace records::test
