#include "tests/e2e/power_cut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>

#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "platform/testing.h"

namespace e2e {
namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> FilesIn(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.is_regular_file()) files[e.path().string()] = ReadBytes(e.path().string());
  }
  return files;
}

int FailuresSoFar() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

}  // namespace

void TakeFiles(const std::vector<std::string>& paths) {
  platform::InstallRunErrorHandler([](int) { return platform::RunErrorAction::kSkip; });
  for (const std::string& path : paths) {
    platform::SharedFile f;
    const int err = platform::SharedFile::TryOpen(path, platform::Access::kRead,
                                                  platform::Deny::kNone,
                                                  platform::Disposition::kOpenExisting, &f);
    EXPECT_TRUE(err == 0 || err == platform::kErrNotFound) << path << " " << err;
  }
  platform::InstallRunErrorHandler(nullptr);
}

PowerCutSweep::PowerCutSweep(const Terminal& t) : t_(t) {
  before_ = FilesIn(t.dir());
  for (auto& [path, bytes] : FilesIn(t.data_dir())) before_[path] = std::move(bytes);
}

RunResult PowerCutSweep::Record(std::string_view program, std::string_view launch_line,
                                std::string_view keys, RunOptions options) {
  platform::testing::TempDir scratch;
  const std::string log_path = scratch.File("changes");
  options.env.push_back({"TOKA_POWER_CUT_LOG", log_path});
  RunResult r = t_.Run(program, launch_line, keys, options);
  log_ = platform::testing::ReadPowerCutLog(log_path);
  return r;
}

size_t PowerCutSweep::FirstOn(std::string_view name) const {
  for (size_t i = 0; i < log_.size(); ++i) {
    for (const std::string* p : {&log_[i].path, &log_[i].name}) {
      if (p->size() >= name.size() && p->compare(p->size() - name.size(), name.size(), name) == 0) {
        return i;
      }
    }
  }
  return log_.size();
}

void PowerCutSweep::Restore(const platform::testing::CrashState& state) const {
  for (const std::string& dir : {t_.dir(), t_.data_dir()}) {
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.is_regular_file()) fs::remove(e.path());
    }
  }
  for (const auto& [path, bytes] : before_) WriteBytes(path, bytes);
  for (const auto& [path, bytes] : state.files) {
    std::error_code ec;
    fs::remove(path, ec);
    if (bytes && state.links.count(path) == 0) WriteBytes(path, *bytes);
  }
  for (const auto& [name, first] : state.links) fs::create_hard_link(first, name);
}

int PowerCutSweep::ForEachState(
    size_t from, size_t to, size_t sample,
    const std::function<void(const platform::testing::CrashState&)>& check, int* recovered) {
  to = std::min(to, log_.size());
  std::vector<size_t> cuts;
  for (size_t k = from; k <= to; ++k) cuts.push_back(k);
  const char* full = std::getenv("TOKA_POWER_CUT_FULL");
  if ((full == nullptr || std::string(full) != "1") && cuts.size() > sample && sample >= 2) {
    std::mt19937 random(20261217);
    std::vector<size_t> inner(cuts.begin() + 1, cuts.end() - 1);
    std::shuffle(inner.begin(), inner.end(), random);
    inner.resize(sample - 2);
    inner.push_back(from);
    inner.push_back(to);
    std::sort(inner.begin(), inner.end());
    cuts = inner;
  }
  const platform::testing::InitialFiles initial =
      [this](const std::string& path) -> std::optional<std::string> {
    // A program may reach a file by a path with ".." in it (a data directory named
    // relative to the terminal's): the same file as its plain path.
    auto it = before_.find(fs::path(path).lexically_normal().string());
    if (it == before_.end()) return std::nullopt;
    return it->second;
  };
  std::set<std::pair<std::map<std::string, std::optional<std::string>>,
                     std::map<std::string, std::string>>>
      seen;
  int tried = 0;
  *recovered = 0;
  for (size_t k : cuts) {
    for (const platform::testing::CrashState& state :
         platform::testing::CrashStatesAt(log_, k, initial, 20261217)) {
      if (!seen.insert({state.files, state.links}).second) continue;
      SCOPED_TRACE("power cut before change " + std::to_string(k) + " of " +
                   std::to_string(log_.size()) + ": " + state.how);
      ++tried;
      const int failures = FailuresSoFar();
      Restore(state);
      check(state);
      if (FailuresSoFar() != failures) return tried;
      ++*recovered;
    }
  }
  return tried;
}

}  // namespace e2e
