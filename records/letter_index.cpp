/*
 * Finds records by a 10-character key and counts or scans index entries. A lookup takes its
 * starting entry from the letter start file, walks the index forward to the key, then reads the
 * one data record that the entry names. The index must be sorted by key, since the walk stops at
 * the first greater one. Every failure ends in a hit whose record_no is 0.
 */
#include "records/letter_index.h"

#include <algorithm>

#include "records/code_index.h"
#include "records/coding.h"
#include "records/record_file.h"

namespace records {
namespace {

using platform::Access;
using platform::Deny;
using platform::SharedFile;

std::string_view KeyOf(const uint8_t* entry) {
  return std::string_view(reinterpret_cast<const char*>(entry), kCodeWidth);
}

}  // namespace

LetterRun FindLetterRun(SharedFile& letters, std::string_view code) {
  // The bound is checked before the file's length decides the size of the buffer. The empty run
  // returned here makes a lookup scan from entry 1.
  if (!WithinRecordBound(letters, LetterStartRecord::kLength, kMostLetterSlots)) return {};
  const int32_t count = CountRecords(letters, LetterStartRecord::kLength);
  std::vector<uint8_t> buf(static_cast<size_t>(count) * LetterStartRecord::kLength);
  letters.ReadAt(0, buf);
  const std::string_view first = code.substr(0, 1);
  LetterRun run;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* rec = buf.data() + static_cast<size_t>(i) * LetterStartRecord::kLength;
    const std::string_view letter(reinterpret_cast<const char*>(rec), 1);
    // Tested before `run` is updated, so it keeps the last letter not above the code. With A at 1,
    // C at 40 and D at 90, "B" gives first 1, next 40, not exact; "C" gives first 40, next 90,
    // exact.
    if (run.exact || first < letter) {
      // The next letter's run starts where this one ends; a free slot ends the letters.
      if (letter[0] != kFreeSlotLetter && first < letter) run.next = GetInt32(rec + 1);
      break;
    }
    run.first = GetInt32(rec + 1);
    run.exact = first == letter;
  }
  return run;
}

int32_t LetterStartEntry(SharedFile& letters, std::string_view code) {
  return FindLetterRun(letters, code).first;
}

LetterIndexHit LookupByLetterIndexRaw(const std::string& data_dir, const KeyedFiles& files,
                                      size_t index_length, std::string_view code,
                                      size_t data_length, bool missing_reads_empty) {
  LetterIndexHit hit;
  const std::string letter_path = data_dir + files.letter_start;
  const std::string index_path = data_dir + files.index;
  const std::string data_path = data_dir + files.data;
  if (missing_reads_empty &&
      (!platform::FileExists(letter_path) || !platform::FileExists(index_path))) {
    return hit;
  }

  // The letter start file and the index are taken together, so that a rewrite of both
  // by another terminal cannot fall between reading one and the other.
  platform::Group group = platform::OpenGroup(
      {{letter_path, Access::kRead, Deny::kWrite}, {index_path, Access::kRead, Deny::kWrite}});
  if (group.size() != 2 || !group[0].is_open() || !group[1].is_open()) return hit;
  SharedFile& index = group[1];

  int32_t entry = LetterStartEntry(group[0], code);
  // The index stays open in the group, still denying writes during the scan.
  group[0].Close();
  // No letter at or below the code's first one: start at entry 1.
  if (entry <= 0) entry = 1;

  BlockScan scan(index, index_length, ScanDirection::kForward, entry);
  scan.BlockBytes(kIndexBlockEntries * index_length);
  int32_t n = 0;
  while (const uint8_t* rec = scan.Next(&n)) {
    const std::string_view key = KeyOf(rec);
    if (code < key) break;
    if (code == key) {
      hit.index_entry = n;
      hit.index_bytes.assign(rec, rec + index_length);
      break;
    }
  }
  const int32_t found_record =
      hit.index_entry == 0 ? 0 : IndexRecordNo(hit.index_bytes.data(), index_length);
  // Closing the index before the data file is opened lets other terminals write it again during
  // the data read.
  group.Release();  // closes the index
  if (hit.index_entry == 0) return hit;

  SharedFile data;
  if (missing_reads_empty) {
    if (!OpenIfExists(data_path, Access::kRead, Deny::kNone, &data)) return LetterIndexHit{};
  } else {
    data = SharedFile::Open(data_path, Access::kRead, Deny::kNone);
  }
  // An entry that names no record of the data file reads as not found.
  if (found_record < 1 || found_record > CountRecords(data, data_length)) {
    return LetterIndexHit{};
  }
  hit.data_bytes.resize(data_length);
  // Record numbers start at 1: record 3 of 225 bytes begins at offset 450.
  data.ReadAt(static_cast<uint64_t>(found_record - 1) * data_length, hit.data_bytes);
  hit.record_no = found_record;
  return hit;
}

int32_t CountLiveIndexEntries(SharedFile& index, size_t record_length) {
  // Reading backward, the first entry not marked deleted is the last live one, and its number is
  // the count: 10 entries with the last 3 deleted give 7. Deleted entries in front of a live one
  // are counted too.
  BlockScan scan(index, record_length, ScanDirection::kBackward);
  scan.BlockBytes(kIndexBlockEntries * record_length).WhereNot(0, kDeletedKey);
  int32_t last_live = 0;
  scan.Next(&last_live);
  return last_live;
}

int32_t ScanCodeIndex(SharedFile& index, std::string_view code, int32_t* record_no) {
  *record_no = 0;
  if (code.size() != kCodeWidth) return 0;
  BlockScan scan(index, CodeIndexRecord::kLength, ScanDirection::kForward);
  scan.Where(0, code);
  int32_t n = 0;
  const uint8_t* entry = scan.Next(&n);
  if (!entry) return 0;
  *record_no = CodeIndexRecord::Decode(entry).record_no;
  return n;
}

}  // namespace records
