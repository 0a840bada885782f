// Run errors that the records layer raises itself. No handler acts on them: they stop
// the program on the unforeseen-error screen, showing the number.
#pragma once

namespace records {

// A document number that would need 8 digits.
inline constexpr int kErrNumberOverflow = 6;
// A record that must hold a number holds something else (a damaged number index).
inline constexpr int kErrDamagedIndex = 13;
// A text file with fewer lines than it must hold ("toka.dat").
inline constexpr int kErrInputPastEnd = 62;

}  // namespace records
