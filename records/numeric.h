// The numeric value of a text, and rounding.
//
// The numeric value of a text is the number its leading characters spell: leading
// blanks skipped, an optional sign, digits with at most one point; 0 when the text
// does not begin with a number. Where a value is held as an integer it is rounded to
// the nearest whole number, a half going to the even neighbour.
#pragma once

#include <cstdint>
#include <string_view>

namespace records {

double NumericValue(std::string_view text);
// NumericValue rounded half to even, clamped to the int64 range.
int64_t NumericValueRounded(std::string_view text);
// Nearest whole number, a half going to the even neighbour.
int64_t RoundHalfEven(double v);
// The largest stored money figure (an f8 field) taken as a number of cents: 2^53, up to
// which a double holds every whole cent. Sums of millions of such figures fit int64.
inline constexpr int64_t kMaxStoredCents = int64_t{1} << 53;
// Whether a stored figure holds money: finite and within ±kMaxStoredCents. One that does
// not (NaN, an infinity, a damaged field) is never worked with nor written back changed.
bool IsStoredMoney(double v);
// A stored figure as whole cents, a half going to the even neighbour; 0 for one that
// holds no money (IsStoredMoney false), so that arithmetic on it stays defined.
int64_t StoredCents(double v);
// num / den for integers, rounded half to even (den != 0).
int64_t DivideRoundHalfEven(int64_t num, int64_t den);

}  // namespace records
