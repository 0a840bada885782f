// Code page 437 glyphs: every byte shown on a screen or written as screen text goes
// through this table, so no byte from a file or a keyboard reaches a terminal raw.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The Unicode code point shown for a code page 437 byte (0x00 shows as a blank,
// the other control codes as their PC glyphs).
char32_t Cp437ToUnicode(uint8_t byte);
// UTF-8 encoding of the glyph of one byte.
std::string Cp437ToUtf8(uint8_t byte);
// UTF-8 encoding of one Unicode code point.
std::string Utf8(char32_t cp);
// The code page 437 byte for a Unicode code point, or '?' when there is none.
uint8_t UnicodeToCp437(char32_t cp);

}  // namespace platform
