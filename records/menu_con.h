// "menu.con": one 98-byte record per company, kept by the launcher in the terminal's
// current directory. Record n names company n's data directory.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace records {

inline constexpr char kMenuCon[] = "menu.con";

struct MenuConRecord {
  static constexpr size_t kLength = 98;
  // Longest data directory the record holds.
  static constexpr size_t kDataDirectoryWidth = 60;

  std::string business_name;   // 0, 30 text
  std::string data_directory;  // 30, 60 text; the path ends in a backslash
  // The data directory: data_directory without its trailing blanks, as a path of this
  // machine (platform::MapDosPath: backslashes read as "/", a drive letter or a leading
  // backslash read from the drive root). A plain prefix.
  std::string DataDirectory() const;

  // 90 reserved_1 (4) and 94 reserved_2 (4): never read or written, kept in `raw`.

  // The bytes as last read; EncodeTo writes the fields over them, so bytes no field
  // covers stay as read (0x00 in a new record).
  std::array<uint8_t, kLength> raw{};

  // Writes exactly kLength bytes to dst.
  void EncodeTo(uint8_t* dst) const;
  // Reads exactly kLength bytes from src.
  static MenuConRecord Decode(const uint8_t* src);
};

}  // namespace records
