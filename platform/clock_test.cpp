#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform {
namespace {

TEST(ClockTest, TokaClockFixesTheTimeOnlyWhenWellFormed) {
  ::setenv("TOKA_CLOCK", "202402291805", 1);
  DateTime t = MakeSystemClock()->Now();
  EXPECT_EQ(t.year, 2024);
  EXPECT_EQ(t.month, 2);
  EXPECT_EQ(t.day, 29);
  EXPECT_EQ(t.hour, 18);
  EXPECT_EQ(t.minute, 5);
  EXPECT_EQ(t.second, 0);
  // Any other text leaves the system clock running (it is not that evening any more).
  for (const char* bad : {"2024022918", "20240229180x", "2024022918050"}) {
    ::setenv("TOKA_CLOCK", bad, 1);
    EXPECT_GT(MakeSystemClock()->Now().year, 2024) << bad;
  }
  ::unsetenv("TOKA_CLOCK");
}

}  // namespace
}  // namespace platform
