/*
 * Reads numbers out of text and rounds figures to whole ones. NumericValue gathers digits into a
 * double, which RoundHalfEven turns into an int64; StoredCents does the same rounding behind the
 * IsStoredMoney check. DivideRoundHalfEven follows the half-to-even rule in integers alone.
 */
#include "records/numeric.h"

#include <cmath>
#include <limits>

namespace records {

double NumericValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  double value = 0;
  bool any_digit = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i] - '0');
    any_digit = true;
    ++i;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    double scale = 0.1;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      value += (text[i] - '0') * scale;
      scale /= 10;
      any_digit = true;
      ++i;
    }
  }
  // A lone sign or point is no number, while "5." gives 5 and ".5" gives 0.5.
  if (!any_digit) return 0;
  return negative ? -value : value;
}

int64_t RoundHalfEven(double v) {
  if (std::isnan(v)) return 0;
  // Both limits lie just inside the int64 range, so the cast below cannot overflow; infinities end
  // here too.
  if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (v <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(std::nearbyint(v));  // default rounding mode: to even
}

bool IsStoredMoney(double v) {
  return std::isfinite(v) && v >= -static_cast<double>(kMaxStoredCents) &&
         v <= static_cast<double>(kMaxStoredCents);
}

int64_t StoredCents(double v) { return IsStoredMoney(v) ? RoundHalfEven(v) : 0; }

int64_t NumericValueRounded(std::string_view text) { return RoundHalfEven(NumericValue(text)); }

int64_t DivideRoundHalfEven(int64_t num, int64_t den) {
  if (den < 0) {
    num = -num;
    den = -den;
  }
  int64_t q = num / den;
  int64_t r = num % den;
  // For -5 / 2, q = -2 and r = -1 become q = -3 and r = 1; twice r equals den and q is odd, so the
  // result is -2.
  if (r < 0) {
    r += den;
    --q;  // floor division
  }
  const int64_t twice = 2 * r;
  if (twice > den || (twice == den && (q % 2 != 0))) ++q;
  return q;
}

}  // namespace records
