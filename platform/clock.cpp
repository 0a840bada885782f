#include "platform/clock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <thread>

#include "platform/files.h"
#include "platform/sharing.h"

namespace platform {

void Clock::Pause(std::chrono::microseconds d) { std::this_thread::sleep_for(d); }

void Clock::PauseUntilLetGo(std::chrono::microseconds d, const std::string& file,
                            const std::string& gone) {
  using Steady = std::chrono::steady_clock;
  const Steady::time_point until = Steady::now() + d;
  const std::string dir = DirectoryOf(file);
  const std::string file_name = NameOf(file);
  const std::string gone_name = NameOf(gone);
  // One watcher for the whole run: closing one waits for the kernel to retire its
  // watches, which can take longer than the pause. Each pause watches the directory
  // only while it lasts.
  static const int fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  alignas(inotify_event) char buf[4096];
  while (fd >= 0 && ::read(fd, buf, sizeof buf) > 0) {
  }  // what an earlier pause left
  const int watch = fd < 0 ? -1
                           : ::inotify_add_watch(fd, dir.c_str(),
                                                 IN_DELETE | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE |
                                                     IN_ONLYDIR);
  if (watch < 0) {
    std::this_thread::sleep_until(until);
    return;
  }
  // A holder with no journal (a reader, or a group that has written nothing) lets go by
  // closing the file: at any close of it, the pause ends when no open holds the file any
  // more. (This open takes no markers, so a refused opener's close, or this one's at the
  // end, wakes no other waiter for nothing.)
  const int probe = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  bool deleted = false;
  for (bool let_go = false; !let_go;) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(until - Steady::now());
    if (left.count() <= 0) break;
    const timespec wait = {static_cast<time_t>(left.count() / 1000000000),
                           static_cast<long>(left.count() % 1000000000)};
    pollfd p = {fd, POLLIN, 0};
    if (::ppoll(&p, 1, &wait, nullptr) <= 0) continue;  // time up (or a signal): look again
    const ssize_t n = ::read(fd, buf, sizeof buf);
    for (ssize_t at = 0; n > 0 && at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      if (e->len > 0) {
        if ((e->mask & IN_DELETE) && gone_name == e->name) deleted = true;
        if ((e->mask & IN_CLOSE_WRITE) && deleted && file_name == e->name) let_go = true;
        if ((e->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) && file_name == e->name &&
            probe >= 0 && sharing::NoOpenHoldsMarkers(probe)) {
          let_go = true;
        }
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  if (probe >= 0) ::close(probe);
  ::inotify_rm_watch(fd, watch);
}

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
