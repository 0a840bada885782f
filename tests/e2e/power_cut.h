// Power cuts in whole-program tests: a save run once by the real program with every
// change it makes recorded (TOKA_POWER_CUT_LOG, platform/power_cut_fs.h), then each
// state a power cut before any of those changes can leave put on the terminal's two
// directories (and any others the save writes in) in turn, for the test to start the
// program again and check what it finds.
//
//   e2e::PowerCutSweep sweep(t);               // the files as they are before the save
//   sweep.Record("dockets", e2e::Launch(), keys, options);
//   sweep.ForEachState(0, sweep.operations(), 20, [&](const platform::testing::CrashState&) {
//     ... t.Run(the next start) ..., EXPECT the invariants ...
//   });
//
// By default a fixed-seed sample of the cut points is tried, with a sample of the tears
// that lose sectors out of a write; with TOKA_POWER_CUT_FULL=1 in the environment, every
// cut point and every such tear (platform::testing::Tears::kEvery).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/power_cut_fs.h"
#include "tests/e2e/harness.h"

namespace e2e {

// Another terminal opening each of `paths` for reading, as its next save would: what a
// dead terminal left half written beside them is rolled back first, and a journal name
// a power cut brought back after its group committed is deleted. Expects each open to
// succeed (or the file to be missing). The places its journals are read in are
// terminal `t`'s (its directory and data directory), with `drive_root` and the set-up's
// `drive_files` there where given.
void TakeFiles(const Terminal& t, const std::vector<std::string>& paths,
               const std::string& drive_root = {}, std::vector<std::string> drive_files = {});

class PowerCutSweep {
 public:
  // The files of the terminal's directory and data directory, and of `more_dirs` (a
  // drive's shared files), as they are before the save: what each state starts from.
  explicit PowerCutSweep(const Terminal& t, std::vector<std::string> more_dirs = {});

  // Runs the save once, recording every change it makes.
  RunResult Record(std::string_view program, std::string_view launch_line, std::string_view keys,
                   RunOptions options);

  const platform::testing::PowerCutLog& log() const { return log_; }
  size_t operations() const { return log_.size(); }
  // The first operation on a file whose name ends in `name` (operations() when none).
  size_t FirstOn(std::string_view name) const;

  // For each distinct state a cut before an operation in [from, to] can leave (every
  // such cut with TOKA_POWER_CUT_FULL set, else `sample` of them, the first and last
  // always among them), the terminal's directories are put in that state and `check`
  // is called (after PrepareRecovery: the check's start recovers in the test's way;
  // paths taken from a Terminal before the call may be stale). Stops at the first
  // state whose check fails. Returns the states tried;
  // *recovered counts those whose check passed.
  int ForEachState(size_t from, size_t to, size_t sample,
                   const std::function<void(const platform::testing::CrashState&)>& check,
                   int* recovered);

 private:
  void Restore(const platform::testing::CrashState& state) const;

  const Terminal& t_;
  std::string drive_;  // DriveNow() when made
  std::vector<std::string> dirs_;
  std::map<std::string, std::string> before_;  // absolute path -> bytes
  platform::testing::PowerCutLog log_;
};

}  // namespace e2e
