// Run errors that the records layer raises itself. No handler acts on them: they stop
// the program on the unforeseen-error screen, showing the number (kErrFileDamaged shows
// the file's name instead).
#pragma once

#include "platform/run_error.h"

namespace records {

// A document number that would need 8 digits.
inline constexpr int kErrNumberOverflow = 6;
// A record that must hold a number holds something else (a damaged number index).
inline constexpr int kErrDamagedIndex = 13;
// A text file with fewer lines than it must hold ("toka.dat").
inline constexpr int kErrInputPastEnd = 62;
// A file longer than anything the suite writes there can be (a file read whole, or into
// memory in proportion to its length): loading it would only run out of memory. Raised
// naming the file (platform::RaiseOpenError): the handler shows the "File Damaged:- "
// box with its name and the program ends. The platform's own number for a damaged file.
inline constexpr int kErrFileDamaged = platform::kErrFileDamaged;

}  // namespace records
