// Helpers shared by the records tests: bytes written out by hand, record images, a
// run-error handler that retries a busy file after a short pause and records everything
// else, and several terminals run at once as separate processes.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/run_error.h"
#include "records/code_index.h"
#include "records/coding.h"

namespace records::test {

// A code index entry: the code blank-padded to 10 and the record it points at.
inline CodeIndexRecord Entry(std::string_view code, int32_t record_no) {
  CodeIndexRecord e;
  e.code = PadTo(code, kCodeWidth);
  e.record_no = record_no;
  return e;
}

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

// The bytes `rec` encodes to.
template <class R>
std::string Encoded(const R& rec) {
  std::string out(R::kLength, '\0');
  rec.EncodeTo(reinterpret_cast<uint8_t*>(out.data()));
  return out;
}

// A file of `recs`, one after another.
template <class R>
std::string Image(const std::vector<R>& recs) {
  std::string out;
  for (const R& r : recs) out += Encoded(r);
  return out;
}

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

// A real data directory for tests that run several processes: made empty under the
// system's temporary directory, removed again with the object.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& tag)
      : dir_(std::filesystem::temp_directory_path() / (tag + "_" + std::to_string(getpid()))) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~ScratchDir() { std::filesystem::remove_all(dir_); }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // The directory as a data directory prefix (ending in "/").
  std::string prefix() const { return dir_.string() + "/"; }

 private:
  std::filesystem::path dir_;
};

// Runs `terminal(0)` .. `terminal(count - 1)` at the same time, each in its own process
// with the test handler installed. True when every one returned true and its handler
// saw no error other than "busy".
inline bool RunTerminals(int count, const std::function<bool(int)>& terminal) {
  std::vector<pid_t> children;
  for (int t = 0; t < count; ++t) {
    const pid_t pid = fork();
    if (pid < 0) break;
    if (pid == 0) {
      InstallTestHandler();
      const bool ok = terminal(t) && SeenErrors().empty();
      _exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  bool all_ok = children.size() == static_cast<size_t>(count);
  for (pid_t child : children) {
    int status = 0;
    all_ok = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
             all_ok;
  }
  return all_ok;
}

}  // namespace records::test
