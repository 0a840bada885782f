/*
 * Converts a 28-byte category record to and from its fields.
 */
#include "records/category.h"

#include <algorithm>

#include "records/coding.h"

namespace records {

void CategoryRecord::EncodeTo(uint8_t* dst) const {
  std::copy(raw.begin(), raw.end(), dst);
  PutInt16(dst + 0, level);
  PutInt16(dst + 2, parent_no);
  PutText(dst + 4, 18, category_name);
  PutInt16(dst + 22, category_no);
  PutInt32(dst + 24, file_no);
}

// src must hold 28 readable bytes. category_name keeps its padding, so comparing it with unpadded
// text needs TrimRight or PadTo first.
CategoryRecord CategoryRecord::Decode(const uint8_t* src) {
  CategoryRecord r;
  std::copy(src, src + kLength, r.raw.begin());
  r.level = GetInt16(src + 0);
  r.parent_no = GetInt16(src + 2);
  r.category_name = GetText(src + 4, 18);
  r.category_no = GetInt16(src + 22);
  r.file_no = GetInt32(src + 24);
  return r;
}

}  // namespace records
