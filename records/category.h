// "cat.dat": one CategoryRecord per main or sub category, in any order. Read only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace records {

inline constexpr char kCatDat[] = "cat.dat";

struct CategoryRecord {
  static constexpr size_t kLength = 28;

  int16_t level = 0;          // 0: 1 main category, 2 sub category
  int16_t parent_no = 0;      // 2: main: 1; sub: its main category's category_no
  std::string category_name;  // 4, 18: as in the products' main/sub_category
  int16_t category_no = 0;    // 22
  int32_t file_no = 0;        // 24: n of "p" + n + ".dat" / ".idx"

  std::array<uint8_t, kLength> raw{};  // as last read; see MenuConRecord
  void EncodeTo(uint8_t* dst) const;
  static CategoryRecord Decode(const uint8_t* src);
};

}  // namespace records
