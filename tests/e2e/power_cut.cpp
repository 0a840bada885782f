/*
 * Replays the states a power cut could leave behind a save and lets a test check the recovery from
 * each. The constructor takes the starting bytes, Record runs the save once and keeps its change
 * log, and ForEachState turns that log into crash states, using Restore to lay each one on disk
 * before the test's check. Record has to come before ForEachState and FirstOn, which read the log
 * it stores. A check reports through gtest expectations, so a rise in the test's recorded results
 * ends the sweep.
 */
#include "tests/e2e/power_cut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/group_journal.h"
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

// Passing EXPECTs record no part, so the count moves only on a failure or an explicit result such
// as SUCCEED(). It needs a running test: current_test_info() is null outside one.
int FailuresSoFar() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

}  // namespace

void TakeFiles(const Terminal& t, const std::vector<std::string>& paths,
               const std::string& drive_root, std::vector<std::string> drive_files) {
  platform::SetJournalRoots({t.data_dir(), t.dir(), drive_root, std::move(drive_files)});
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

// Keeps a reference to the terminal, which must outlive the sweep. Subdirectories are not
// captured.
PowerCutSweep::PowerCutSweep(const Terminal& t, std::vector<std::string> more_dirs)
    : t_(t), drive_(DriveNow()) {
  dirs_ = {t.dir(), t.data_dir()};
  for (std::string& dir : more_dirs) dirs_.push_back(std::move(dir));
  for (const std::string& dir : dirs_) {
    for (auto& [path, bytes] : FilesIn(dir)) before_[path] = std::move(bytes);
  }
}

RunResult PowerCutSweep::Record(std::string_view program, std::string_view launch_line,
                                std::string_view keys, RunOptions options) {
  platform::testing::TempDir scratch;
  const std::string log_path = scratch.File("changes");
  options.env.push_back({"TOKA_POWER_CUT_LOG", log_path});
  RunResult r = t_.Run(program, launch_line, keys, options);
  // Read while `scratch` is still in scope, since the log lies inside it. A second Record replaces
  // the first log.
  log_ = platform::testing::ReadPowerCutLog(log_path);
  return r;
}

// Matches by suffix on either path of a change, so "a.dat" also finds "/d/extra.dat".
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
  MoveDriveTo(drive_);  // the paths of the record are where the drive was then
  for (const std::string& dir : dirs_) {
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.is_regular_file()) fs::remove(e.path());
    }
  }
  for (const auto& [path, bytes] : before_) WriteBytes(path, bytes);
  for (const auto& [path, bytes] : state.files) {
    std::error_code ec;
    fs::remove(path, ec);
    // No bytes means the file is absent in this state. A linked name is left absent too, because
    // create_hard_link fails on an existing name; the links come last so that their targets are
    // there.
    if (bytes && state.links.count(path) == 0) WriteBytes(path, *bytes);
  }
  for (const auto& [name, first] : state.links) fs::create_hard_link(first, name);
  PrepareRecovery();
}

// The state that fails counts as tried but not recovered: if the third fails, 3 is returned and
// *recovered is 2.
int PowerCutSweep::ForEachState(
    size_t from, size_t to, size_t sample,
    const std::function<void(const platform::testing::CrashState&)>& check, int* recovered) {
  to = std::min(to, log_.size());
  const platform::testing::InitialFiles initial =
      [this](const std::string& path) -> std::optional<std::string> {
    // A program may reach a file by a path with ".." in it (a data directory named
    // relative to the terminal's): the same file as its plain path.
    auto it = before_.find(fs::path(path).lexically_normal().string());
    if (it == before_.end()) return std::nullopt;
    return it->second;
  };
  const platform::testing::Tears tears = platform::testing::FullPowerCutSweep()
                                             ? platform::testing::Tears::kEvery
                                             : platform::testing::Tears::kSampled;
  // Shared by all the cut points, so a state that two cuts can both leave is checked once.
  std::set<uint64_t> seen;
  int tried = 0;
  *recovered = 0;
  for (size_t k : platform::testing::CutPoints(from, to, sample)) {
    const bool going = platform::testing::ForEachCrashStateAt(
        log_, k, initial,
        [&](const platform::testing::CrashState& state) {
          if (!seen.insert(platform::testing::Fingerprint(state)).second) return true;
          SCOPED_TRACE("power cut before change " + std::to_string(k) + " of " +
                       std::to_string(log_.size()) + ": " + state.how);
          ++tried;
          const int failures = FailuresSoFar();
          Restore(state);
          check(state);
          // A failed ASSERT only returns from `check`, so the count is compared here to notice it.
          if (FailuresSoFar() != failures) return false;
          ++*recovered;
          return true;
        },
        20261217, 4, tears);
    if (!going) break;
  }
  return tried;
}

}  // namespace e2e
