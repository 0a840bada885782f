#include "frame/date_arith.h"

#include <gtest/gtest.h>

namespace frame {
namespace {

TEST(AddDaysTest, CrossesMonthYearAndLeapDays) {
  struct Case {
    const char* date;
    int days;
    const char* want;
  } cases[] = {
      {"01-31-2001", 1, "20010201"},
      {"02-28-1996", 1, "19960229"},  // divisible by 4, not by 100
      {"02-28-2000", 1, "20000229"},  // divisible by 400
      {"02-28-1900", 1, "19000301"},  // divisible by 100, not by 400
      {"02-28-2001", 1, "20010301"},
      {"02-29-1996", 1, "19960301"},
      {"12-31-2001", 1, "20020101"},
      {"03-09-2001", 0, "20010309"},
      {"04-30-2001", 1, "20010501"},
      {"12-15-2001", 48, "20020201"},   // through January into February
      {"01-01-2001", 365, "20020101"},  // a whole common year
      {"01-01-2000", 366, "20010101"},  // a whole leap year
      {"11-30-2001", 31, "20011231"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddDays(c.date, c.days), c.want) << c.date << " + " << c.days;
  }
}

TEST(MonthEndDateTest, UsesTheSameMonthLengths) {
  EXPECT_EQ(MonthEndDate(20010215), 20010228);
  EXPECT_EQ(MonthEndDate(19960201), 19960229);
  EXPECT_EQ(MonthEndDate(20000210), 20000229);
  EXPECT_EQ(MonthEndDate(19000210), 19000228);
  EXPECT_EQ(MonthEndDate(20011231), 20011231);
  EXPECT_EQ(MonthEndDate(20010401), 20010430);
}

}  // namespace
}  // namespace frame
