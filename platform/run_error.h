// Run errors: how a failed platform operation reaches the program's one handler.
//
// No caller tests the outcome of a file, printer or disk operation. An operation that
// fails reports its run-error number to the handler installed at start-up, which
// answers retry (the operation is tried again exactly as it was) or skip (the
// operation is abandoned and the caller goes on). To end the program the handler
// throws ProgramEnd, which unwinds to main so that every open file closes.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace platform {

// Run-error numbers.
inline constexpr int kErrDeviceTimeout = 24;
inline constexpr int kErrDeviceFault = 25;
inline constexpr int kErrOutOfPaper = 27;
inline constexpr int kErrBadFileNumber = 52;  // an operation on a file that is not open
inline constexpr int kErrNotFound = 53;
inline constexpr int kErrBadFileMode = 54;  // a read on a write open, or the reverse
inline constexpr int kErrDiskFull = 61;
inline constexpr int kErrBadRecordNumber = 63;
inline constexpr int kErrBadFileName = 64;
inline constexpr int kErrTooManyFiles = 67;
inline constexpr int kErrNoPrinter = 68;
inline constexpr int kErrBusy = 70;
inline constexpr int kErrDiskNotReady = 71;
inline constexpr int kErrMedia = 72;
inline constexpr int kErrPathAccess = 75;  // e.g. making a directory that exists
inline constexpr int kErrPathNotFound = 76;
// This suite's own: a file found on disk that cannot be what it claims to be (a journal
// that names files not of its group, a file far larger than its kind can be). The file
// is left as it is, and NoteDamagedFile names it for the handler.
inline constexpr int kErrFileDamaged = 80;

enum class RunErrorAction { kRetry, kSkip };

// Thrown (only) to end the program; caught in main. `status` is the exit status.
struct ProgramEnd {
  int status = 0;
};

using RunErrorHandler = std::function<RunErrorAction(int error)>;

// Installs the handler for the rest of the run (replacing any earlier one).
void InstallRunErrorHandler(RunErrorHandler handler);

// Reports a run error. Returns the handler's answer. With no handler installed the
// program ends (throws ProgramEnd with status 1).
RunErrorAction RaiseRunError(int error);
// Reports the run error of an open of `path`: as RaiseRunError, with FailingOpenPath()
// naming `path` while the handler runs, so that it can say which file (53 not found,
// 64 a bad name or a folder where the file should be, 76 no such folder).
RunErrorAction RaiseOpenError(int error, const std::string& path);
// The path of the open whose run error the handler is answering; empty while it answers
// any other run error.
const std::string& FailingOpenPath();
// What a file named with kErrFileDamaged is.
enum class Damage {
  kDamaged,       // not what it claims to be
  kEarlierBuild,  // a journal (or its pointer) of an earlier build, which only that build undoes
};
// Names the file of the kErrFileDamaged about to be reported; DamagedFilePath() and
// DamagedFileIs() give it while the handler answers (and after, until the next one is
// named).
void NoteDamagedFile(const std::string& path, Damage damage = Damage::kDamaged);
const std::string& DamagedFilePath();
Damage DamagedFileIs();

// The pauses of a wait for a busy file. The holds waited for are short (a few
// milliseconds), so the first pause is about 1 ms and each next one doubles, up to about
// 50 ms; each is varied by up to a quarter either way, so that terminals waiting on one
// another do not keep meeting. A pause is the longest the wait sleeps: it ends sooner
// when the group holding the file commits and lets go (PauseForBusyFile). Once the
// operation goes through, the next wait starts again from the first pause. The wait
// itself never gives up.
class BusyBackoff {
 public:
  static constexpr std::chrono::microseconds kFirst{1000};
  static constexpr std::chrono::microseconds kLongest{50000};

  explicit BusyBackoff(uint32_t seed);
  // The pause before the next try; the one after it is twice as long (up to kLongest).
  std::chrono::microseconds NextPause();
  // The operation went through: the next wait starts from kFirst.
  void Reset() { step_ = kFirst; }

 private:
  std::chrono::microseconds step_ = kFirst;
  std::minstd_rand random_;
};

// The program's busy wait (seeded from the time and the process).
BusyBackoff& TheBusyBackoff();

// Runs `op`, which returns a run-error number (0 for success), until it succeeds or the
// handler skips it: each failure is reported, and a retry runs `op` again exactly as it
// was. True when it succeeded, false when it was skipped. An operation that went through
// after a retry ends the busy wait (TheBusyBackoff() starts again from its first pause).
template <typename Op, typename Raise>
bool RunThroughHandlerWith(Op op, Raise raise) {
  bool retried = false;
  for (;;) {
    const int error = op();
    if (error == 0) {
      if (retried) TheBusyBackoff().Reset();
      return true;
    }
    if (raise(error) == RunErrorAction::kSkip) return false;
    retried = true;
  }
}
template <typename Op>
bool RunThroughHandler(Op op) {
  return RunThroughHandlerWith(op, RaiseRunError);
}
// The same for an open of `path`: its run errors are reported through RaiseOpenError.
template <typename Op>
bool RunOpenThroughHandler(const std::string& path, Op op) {
  return RunThroughHandlerWith(op, [&path](int error) { return RaiseOpenError(error, path); });
}

}  // namespace platform
