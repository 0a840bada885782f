/*
 * Computes dates from text or a packed yyyymmdd number, with DaysInMonth supplying the month
 * lengths to both AddDays and MonthEndDate. AddDays reads its parts through Field and then walks
 * forward a month at a time; nothing is kept between calls.
 */
#include "frame/date_arith.h"

#include <cstdio>

#include "records/numeric.h"

namespace frame {

namespace {

int Field(std::string_view text, size_t from, size_t count) {
  // Without this test, substr would throw for a text that ends before the field; a short date
  // gives 0 for the part instead.
  if (from >= text.size()) return 0;
  return static_cast<int>(records::NumericValueRounded(text.substr(from, count)));
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 31;  // never given by the system date
  if (month == 2 && IsLeapYear(year)) return 29;
  return kLengths[month - 1];
}

std::string AddDays(std::string_view date_text, int days) {
  int month = Field(date_text, 0, 2);
  int day = Field(date_text, 3, 2);
  int year = Field(date_text, 6, 4);
  int left = days < 0 ? 0 : days;
  if (DaysInMonth(year, month) - day >= left) {
    day += left;
  } else {
    // Uses up the rest of the starting month, so that left counts from day 0 of the next one. For
    // 12-15-2001 plus 48, 16 days go to December and 32 remain; January takes 31, and the last 1
    // gives 20020201.
    left -= DaysInMonth(year, month) - day;
    ++month;
    for (;;) {
      if (month > 12) {
        month = 1;
        ++year;
      }
      if (DaysInMonth(year, month) >= left) {
        day = left;
        break;
      }
      left -= DaysInMonth(year, month);
      ++month;
    }
  }
  char out[32];
  std::snprintf(out, sizeof out, "%d%02d%02d", year, month, day);
  return out;
}

int32_t MonthEndDate(int32_t yyyymmdd) {
  const int32_t year = yyyymmdd / 10000;
  const int month = static_cast<int>(yyyymmdd / 100 % 100);
  return year * 10000 + month * 100 + DaysInMonth(static_cast<int>(year), month);
}

}  // namespace frame
