// Fixed-width fields of the record files. Every integer is little-endian two's
// complement; reals are IEEE 754 doubles (little-endian); texts are code page 437
// bytes padded with blanks on the right. Each byte is placed one shift at a time,
// never through a struct copy.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace records {

inline void PutInt16(uint8_t* p, int16_t v) {
  const auto u = static_cast<uint16_t>(v);
  p[0] = static_cast<uint8_t>(u);
  p[1] = static_cast<uint8_t>(u >> 8);
}
inline int16_t GetInt16(const uint8_t* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}
inline void PutInt32(uint8_t* p, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}
inline int32_t GetInt32(const uint8_t* p) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<int32_t>(u);
}
// A zero is stored as +0.0 whatever its sign (a credit of nothing is -0.0 in
// arithmetic), so that every stored zero has the same bytes.
inline void PutDouble(uint8_t* p, double v) {
  if (v == 0) v = 0.0;
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}
inline double GetDouble(const uint8_t* p) {
  uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(p[i]) << (8 * i);
  double v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}
// Writes `text` into a field of `width` bytes: cut to the width, padded with blanks.
void PutText(uint8_t* p, size_t width, std::string_view text);
// The field's bytes as they stand (padding kept).
inline std::string GetText(const uint8_t* p, size_t width) {
  return std::string(reinterpret_cast<const char*>(p), width);
}
// A one-character text field.
inline void PutChar(uint8_t* p, char c) { p[0] = static_cast<uint8_t>(c); }
inline char GetChar(const uint8_t* p) { return static_cast<char>(p[0]); }

// `text` without its trailing blanks.
std::string_view TrimRight(std::string_view text);
// `text` blank-padded (or cut) to exactly `width` characters: the stored form of a code.
std::string PadTo(std::string_view text, size_t width);

}  // namespace records
