// Date and time of day.
#pragma once

#include <chrono>
#include <memory>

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
};

// The system clock, or a fixed one when TOKA_CLOCK is set ("yyyymmddhhmm", tests).
std::unique_ptr<Clock> MakeSystemClock();
std::unique_ptr<Clock> MakeFixedClock(DateTime at);

}  // namespace platform
