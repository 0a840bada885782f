#include "records/coding.h"

namespace records {

void PutText(uint8_t* p, size_t width, std::string_view text) {
  for (size_t i = 0; i < width; ++i) {
    p[i] = i < text.size() ? static_cast<uint8_t>(text[i]) : static_cast<uint8_t>(' ');
  }
}

}  // namespace records
