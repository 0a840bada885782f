// Date and time of day.
#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace platform {

struct DateTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() = 0;
  // Waits `d`. Real clocks sleep; a test clock notes the pause and returns at once.
  virtual void Pause(std::chrono::microseconds d);
  // Waits `d`, or less: until the file `gone` (in the directory of `file`) is deleted
  // and after that `file` is closed by someone who had it open for writing, or until
  // `file` is closed and no open holds it any more (a holder that only read). Where the
  // directory cannot be watched, the whole of `d`. A test clock notes the pause as
  // Pause does.
  virtual void PauseUntilLetGo(std::chrono::microseconds d, const std::string& file,
                               const std::string& gone);
};

// The system clock, or a fixed one when TOKA_CLOCK is set ("yyyymmddhhmm", tests).
std::unique_ptr<Clock> MakeSystemClock();
std::unique_ptr<Clock> MakeFixedClock(DateTime at);

}  // namespace platform
