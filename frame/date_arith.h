// Date arithmetic: the day after today for hire charged from tomorrow, and the last
// day of a month for a new account total. Months have the Gregorian lengths: February
// has 29 days in a year divisible by 4 and not by 100, or divisible by 400.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace frame {

bool IsLeapYear(int year);
// Days of `month` (1-12) in `year`.
int DaysInMonth(int year, int month);

// The date `days` days after `date_text`, a date in the system's mm-dd-yyyy form (month
// from characters 1-2, day from 4-5, year from 7-10, each its numeric value). The
// result is the year's digits followed by the month and the day as two digits each
// ("20010301"). `days` is 0 or more.
std::string AddDays(std::string_view date_text, int days);

// The last day of the month of `yyyymmdd`, as yyyymmdd.
int32_t MonthEndDate(int32_t yyyymmdd);

}  // namespace frame
