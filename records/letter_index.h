// The one lookup rule of every keyed file set, and the count of live index entries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shared_file.h"
#include "records/customer.h"
#include "records/job_site.h"
#include "records/product.h"

namespace records {

// A keyed file set: letter start file, code index, data file (names in the data
// directory).
struct KeyedFiles {
  const char* letter_start;
  const char* index;
  const char* data;
};
inline constexpr KeyedFiles kCustomerFiles{kCustomerSin, kCustomerIdx, kCustomerDat};
inline constexpr KeyedFiles kProductFiles{kProductsSin, kProductsIdx, kProductsDat};
inline constexpr KeyedFiles kJobFiles{kJobLetterFile, kJobIndexFile, kJobSiteFile};

struct LetterIndexHit {
  int32_t record_no = 0;             // record number in the data file; 0 = not found
  int32_t index_entry = 0;           // the entry's record number in the index
  std::vector<uint8_t> index_bytes;  // the entry as read (index_length bytes)
  std::vector<uint8_t> data_bytes;   // the data record as read (data_length bytes)
};

// LookupByLetterIndex. `code` must be in the stored form (10 characters, blank-padded,
// in the stored case); anything else is simply not found. `index_length` is 15
// (CodeIndexRecord) or 25 (JobIndexRecord): the key is the first 10 bytes of an entry
// and the record number the 32-bit integer just before its last byte.
//
// The letter start file and the index are opened for reading denying writes, each
// for the one lookup; the scan starts at the first entry of the code's first letter
// (or of the greatest letter below it; entry 1 when none) and stops at the first
// greater key. When the key is found the data file is opened for reading denying
// nothing and the record is read. An entry whose record number is 0, negative or past
// the end of the data file reads as not found. Missing files go to the handler
// (error 53), unless `missing_reads_empty`, when they read as empty (not found).
LetterIndexHit LookupByLetterIndexRaw(const std::string& data_dir, const KeyedFiles& files,
                                      size_t index_length, std::string_view code,
                                      size_t data_length, bool missing_reads_empty = false);

// Typed form: returns the record number (0 = not found) and, when found, the data
// record decoded into *record.
template <class R>
int32_t LookupByLetterIndex(const std::string& data_dir, const KeyedFiles& files,
                            size_t index_length, std::string_view code, R* record) {
  LetterIndexHit hit = LookupByLetterIndexRaw(data_dir, files, index_length, code, R::kLength);
  if (hit.record_no != 0) *record = R::Decode(hit.data_bytes.data());
  return hit.record_no;
}

// Where the letter start file puts the run of index entries of `code`'s first character.
struct LetterRun {
  int32_t first = 0;   // first entry of the letter (exact), or of the greatest letter below
                       // it; 0 when every letter is greater
  bool exact = false;  // the letter has a record of its own
  int32_t next = 0;    // first entry of the next greater letter; 0 when none
};
// Reads an open letter start file from its first record up to the first letter greater
// than `code`'s first character (a free slot, letter 127, ends the letters). The file is
// read whole: one longer than kMostLetterSlots slots is damaged (records::WithinBound),
// and reads as if it had no letters should the handler go on.
LetterRun FindLetterRun(platform::SharedFile& letters, std::string_view code);

// Step 2 of the lookup over an open letter start file: the first entry of the letter
// `code` begins with, of the greatest letter below it when it has no run of its own,
// or 0 (scan from entry 1).
int32_t LetterStartEntry(platform::SharedFile& letters, std::string_view code);

// Entries up to and including the last live one of an open index: trailing entries
// keyed exactly "DELETED   " are left out (0 for an empty or all-deleted index).
int32_t CountLiveIndexEntries(platform::SharedFile& index, size_t record_length);

// The entry number of the first entry of an open code index (15-byte entries) whose
// code equals `code` (all 10 characters), reading from entry 1 in blocks; 0 when none.
// *record_no gets the entry's record number.
int32_t ScanCodeIndex(platform::SharedFile& index, std::string_view code, int32_t* record_no);

}  // namespace records
