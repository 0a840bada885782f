/*
 * Keeps the process-wide state behind run-error reporting: the handler, the path of a failing
 * open, the last damaged file noted and one shared backoff. Both reporting functions go through
 * Raise, which returns the handler's answer. The handler receives only a number, so paths reach it
 * through this state and must be set before the error is raised.
 */
#include "platform/run_error.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

namespace platform {
namespace {
RunErrorHandler& Handler() {
  static RunErrorHandler handler;
  return handler;
}
}  // namespace

void InstallRunErrorHandler(RunErrorHandler handler) { Handler() = std::move(handler); }

BusyBackoff::BusyBackoff(uint32_t seed) : random_(seed == 0 ? 1 : seed) {}

std::chrono::microseconds BusyBackoff::NextPause() {
  const int64_t step = step_.count();
  // A step of 1000 us draws from 750 to 1250.
  std::uniform_int_distribution<int64_t> varied(step - step / 4, step + step / 4);
  const std::chrono::microseconds pause{varied(random_)};
  // The cap holds the step, not the varied pause: after 32000 comes 50000, which can draw up to
  // 62500.
  step_ = std::min(step_ * 2, kLongest);
  return pause;
}

BusyBackoff& TheBusyBackoff() {
  static BusyBackoff backoff(static_cast<uint32_t>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ (static_cast<uint64_t>(getpid()) << 16)));
  return backoff;
}

namespace {
std::string& FailingPath() {
  static std::string path;
  return path;
}

RunErrorAction Raise(int error) {
  if (!Handler()) throw ProgramEnd{1};
  return Handler()(error);
}
}  // namespace

RunErrorAction RaiseRunError(int error) {
  // Needed when a handler threw out of RaiseOpenError, which then never reached its own clearing.
  FailingPath().clear();
  return Raise(error);
}

RunErrorAction RaiseOpenError(int error, const std::string& path) {
  FailingPath() = path;
  const RunErrorAction action = Raise(error);
  FailingPath().clear();
  return action;
}

const std::string& FailingOpenPath() { return FailingPath(); }

namespace {
std::string& DamagedPath() {
  static std::string path;
  return path;
}
Damage& DamageNoted() {
  static Damage damage = Damage::kDamaged;
  return damage;
}
}  // namespace

void NoteDamagedFile(const std::string& path, Damage damage) {
  DamagedPath() = path;
  DamageNoted() = damage;
}
const std::string& DamagedFilePath() { return DamagedPath(); }
Damage DamagedFileIs() { return DamageNoted(); }

}  // namespace platform
