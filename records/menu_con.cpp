/*
 * Converts a menu.con record between its bytes and its fields, and gives the data directory as a
 * usable path.
 */
#include "records/menu_con.h"

#include <algorithm>

#include "platform/dos_path.h"
#include "records/coding.h"

namespace records {

void MenuConRecord::EncodeTo(uint8_t* dst) const {
  // The raw bytes go first; copied later, they would undo the fields.
  std::copy(raw.begin(), raw.end(), dst);
  PutText(dst + 0, 30, business_name);
  PutText(dst + 30, kDataDirectoryWidth, data_directory);
}

std::string MenuConRecord::DataDirectory() const {
  return platform::MapDosPath(TrimRight(data_directory));
}

MenuConRecord MenuConRecord::Decode(const uint8_t* src) {
  MenuConRecord r;
  std::copy(src, src + kLength, r.raw.begin());
  r.business_name = GetText(src + 0, 30);
  r.data_directory = GetText(src + 30, kDataDirectoryWidth);
  return r;
}

}  // namespace records
