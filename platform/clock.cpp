#include "platform/clock.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <thread>

namespace platform {

void Clock::Pause(std::chrono::microseconds d) { std::this_thread::sleep_for(d); }

namespace {

class SystemClock final : public Clock {
 public:
  DateTime Now() override {
    std::time_t t = std::time(nullptr);
    std::tm tm = {};
    localtime_r(&t, &tm);
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  }
};

class FixedClock final : public Clock {
 public:
  explicit FixedClock(DateTime at) : at_(at) {}
  DateTime Now() override { return at_; }

 private:
  DateTime at_;
};

// "yyyymmddhhmm"; nothing when the text is not exactly that.
bool ParseClock(std::string_view text, DateTime* out) {
  if (text.size() != 12) return false;
  auto field = [&](size_t pos, size_t len, int* v) {
    auto [end, ec] = std::from_chars(text.data() + pos, text.data() + pos + len, *v);
    return ec == std::errc() && end == text.data() + pos + len;
  };
  DateTime d;
  if (!field(0, 4, &d.year) || !field(4, 2, &d.month) || !field(6, 2, &d.day) ||
      !field(8, 2, &d.hour) || !field(10, 2, &d.minute)) {
    return false;
  }
  *out = d;
  return true;
}

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() {
  const char* fixed = std::getenv("TOKA_CLOCK");
  DateTime at;
  if (fixed != nullptr && ParseClock(fixed, &at)) return MakeFixedClock(at);
  return std::make_unique<SystemClock>();
}

std::unique_ptr<Clock> MakeFixedClock(DateTime at) { return std::make_unique<FixedClock>(at); }

}  // namespace platform
