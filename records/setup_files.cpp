/*
 * Turns terminal and configuration records into fixed-length bytes and back, and formats numbers
 * and terminal suffixes as text. Decode keeps the source bytes in raw beside the named fields;
 * EncodeTo lays raw down first and writes the fields over it, so a changed field wins over the
 * bytes once read. The caller's buffer must hold kLength bytes in both directions.
 */
#include "records/setup_files.h"

#include <algorithm>

#include "platform/dos_path.h"
#include "records/coding.h"

namespace records {

TerminalRecord TerminalRecord::ForNode(int n, std::string_view name, int16_t carried_1,
                                       int16_t carried_2) {
  TerminalRecord r;
  r.terminal_name = name;
  r.node_caption = "Terminal Node No. " + std::to_string(n);
  r.version_text = "1.1";
  r.active_flag = 'Y';
  r.node_number = static_cast<int16_t>(n);
  r.carried_1 = carried_1;
  r.carried_2 = carried_2;
  return r;
}

void TerminalRecord::EncodeTo(uint8_t* dst) const {
  std::copy(raw.begin(), raw.end(), dst);
  PutText(dst + 0, 12, terminal_name);
  PutText(dst + 12, 26, node_caption);
  PutText(dst + 38, 4, version_text);
  PutChar(dst + 42, active_flag);
  PutInt16(dst + 43, node_number);
  // Bytes 45 to 52 do not carry over from raw: whatever a decoded record held there is dropped.
  std::fill(dst + 45, dst + 53, uint8_t{0});
  PutInt16(dst + 53, carried_1);
  PutInt16(dst + 55, carried_2);
}

TerminalRecord TerminalRecord::Decode(const uint8_t* src) {
  TerminalRecord r;
  std::copy(src, src + kLength, r.raw.begin());
  r.terminal_name = GetText(src + 0, 12);
  r.node_caption = GetText(src + 12, 26);
  r.version_text = GetText(src + 38, 4);
  r.active_flag = GetChar(src + 42);
  r.node_number = GetInt16(src + 43);
  r.carried_1 = GetInt16(src + 53);
  r.carried_2 = GetInt16(src + 55);
  return r;
}

std::string KemoConRecord::DataDirectory() const {
  return platform::MapDosPath(TrimRight(data_directory));
}

void KemoConRecord::EncodeTo(uint8_t* dst) const {
  // This must come first: bytes 46 to 53 have no field and reach dst only through raw.
  std::copy(raw.begin(), raw.end(), dst);
  PutText(dst + 0, 30, business_name);
  PutText(dst + 30, 16, data_directory);
}

KemoConRecord KemoConRecord::Decode(const uint8_t* src) {
  KemoConRecord r;
  std::copy(src, src + kLength, r.raw.begin());
  r.business_name = GetText(src + 0, 30);
  r.data_directory = GetText(src + 30, 16);
  return r;
}

std::string NumberAsWritten(int64_t n) {
  return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n) + " ";
}

std::string TerminalSuffix(int n) {
  std::string s = std::to_string(n);
  // The size test keeps the unsigned 3 - s.size() from wrapping; 1000 gets no padding and stays
  // four characters.
  return std::string(s.size() < 3 ? 3 - s.size() : 0, '0') + s;
}

}  // namespace records
