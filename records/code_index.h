// The two index layouts shared by every keyed file set (customers, products, category
// copies, job sites).
//
// A code index holds its live entries in ascending byte order of the code, codes
// unique; a deleted entry is keyed "DELETED   " and all deleted entries lie after the
// last live one; the file never shrinks. A letter start file holds one record per
// first character of the live keys, ascending, then free slots (character 127, 0).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace records {

// The key of a deleted index entry (the word and three blanks); never a live code.
inline constexpr std::string_view kDeletedKey = "DELETED   ";
// Width of every code and job number.
inline constexpr size_t kCodeWidth = 10;
// The letter of a free slot in a letter start file.
inline constexpr char kFreeSlotLetter = 127;

// 15 bytes: "customer.idx", "products.idx", "p" + n + ".idx" and their work copies.
struct CodeIndexRecord {
  static constexpr size_t kLength = 15;

  std::string code;       // 0, 10: the key
  int32_t record_no = 0;  // 10: record number in the data file
  // 14 index_flag: used by no program; kept in `raw`.

  std::array<uint8_t, kLength> raw{};  // as last read; see MenuConRecord
  void EncodeTo(uint8_t* dst) const;
  static CodeIndexRecord Decode(const uint8_t* src);
};

// 5 bytes: "customer.sin", "products.sin", "sitenr.jo1".
struct LetterStartRecord {
  static constexpr size_t kLength = 5;

  char letter = kFreeSlotLetter;  // 0: first character of a run of keys; 127 = free slot
  int32_t first_entry = 0;        // 1: index record of the run's first live entry

  std::array<uint8_t, kLength> raw{};  // as last read; see MenuConRecord
  void EncodeTo(uint8_t* dst) const;
  static LetterStartRecord Decode(const uint8_t* src);
};

// The most slots a letter start file holds: one per possible first character of a key
// (a key's first character is one byte, and each letter has one slot, ascending), which
// also leaves room for more free slots than there can be letters. The job-site
// maintenance never writes more (its rebuild writes the letters in use, then free slots
// up to the file's old length); a longer file is damaged (1,280 bytes, and a torn last
// slot). Letter start files are read whole.
inline constexpr int32_t kMostLetterSlots = 256;

// The letter start records matching an index whose keys are `keys`, in index order
// (the first 10 characters of each entry): one per distinct first character of the
// live keys, first_entry = the entry number of the first live key with it, then
// `free_slots` free slots. For programs that write an index and must rebuild its
// letter start file to match.
std::vector<LetterStartRecord> LetterStartsFor(const std::vector<std::string>& keys,
                                               size_t free_slots = 0);

}  // namespace records
