/*
 * Fills, trims and pads the blank-padded text fields.
 */
#include "records/coding.h"

namespace records {

void PutText(uint8_t* p, size_t width, std::string_view text) {
  for (size_t i = 0; i < width; ++i) {
    p[i] = i < text.size() ? static_cast<uint8_t>(text[i]) : static_cast<uint8_t>(' ');
  }
}

std::string_view TrimRight(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  // This is a view into the caller's characters, which must outlive it; text of blanks only gives
  // an empty view.
  return text.substr(0, n);
}

std::string PadTo(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

}  // namespace records
