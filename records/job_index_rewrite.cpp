#include "records/job_index_rewrite.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "records/code_index.h"
#include "records/coding.h"
#include "records/record_file.h"

namespace records {
namespace {

constexpr size_t kEntry = JobIndexRecord::kLength;
// Entries moved by one read and one write.
constexpr int32_t kMoveEntries = static_cast<int32_t>(kScanBlockBytes / kEntry);

bool IsLive(const uint8_t* entry) {
  return std::memcmp(entry, kDeletedKey.data(), kCodeWidth) != 0;
}
std::string_view KeyOf(const uint8_t* entry) {
  return std::string_view(reinterpret_cast<const char*>(entry), kCodeWidth);
}

// Step 1: every existing slot free, in one write from slot 1.
void FreeLetterSlots(platform::SharedFile& letters) {
  const int32_t slots = CountRecords(letters, LetterStartRecord::kLength);
  if (slots == 0) return;
  std::vector<uint8_t> bytes(static_cast<size_t>(slots) * LetterStartRecord::kLength);
  for (int32_t i = 0; i < slots; ++i) {
    LetterStartRecord().EncodeTo(bytes.data() + static_cast<size_t>(i) * LetterStartRecord::kLength);
  }
  letters.WriteAt(0, bytes);
}

// Step 3: the slots of the index as it now stands (one per run of live entries with one
// first character, read in blocks), then free slots up to the file's old length. Only
// an index out of order has more runs than there are letters; its slots stop at the
// bound.
void WriteLetterSlots(platform::SharedFile& letters, platform::SharedFile& index) {
  std::vector<LetterStartRecord> slots;
  BlockScan scan(index, kEntry, ScanDirection::kForward);
  int32_t n = 0;
  while (const uint8_t* e = scan.Next(&n)) {
    if (!IsLive(e)) continue;
    const char letter = static_cast<char>(e[0]);
    if (!slots.empty() && slots.back().letter == letter) continue;
    if (slots.size() == static_cast<size_t>(kMostLetterSlots)) break;
    LetterStartRecord l;
    l.letter = letter;
    l.first_entry = n;
    slots.push_back(l);
  }
  const int32_t old_slots = CountRecords(letters, LetterStartRecord::kLength);
  if (static_cast<int32_t>(slots.size()) < old_slots) slots.resize(static_cast<size_t>(old_slots));
  if (slots.empty()) return;
  std::vector<uint8_t> bytes(slots.size() * LetterStartRecord::kLength);
  for (size_t i = 0; i < slots.size(); ++i) {
    slots[i].EncodeTo(bytes.data() + i * LetterStartRecord::kLength);
  }
  letters.WriteAt(0, bytes);
}

void Report(const RewriteProgress& progress, int32_t count) {
  if (progress) progress(count);
}

}  // namespace

int32_t FindLiveJobEntry(platform::SharedFile& index, std::string_view job_no,
                         std::string_view customer_code, JobIndexRecord* found) {
  const std::string key = PadTo(job_no, kCodeWidth);
  if (key == kDeletedKey) return 0;
  BlockScan scan(index, kEntry, ScanDirection::kForward);
  scan.Where(0, key);
  if (!customer_code.empty()) scan.Where(kCodeWidth, PadTo(customer_code, kCodeWidth));
  int32_t n = 0;
  const uint8_t* e = scan.Next(&n);
  if (e == nullptr) return 0;
  if (found != nullptr) *found = JobIndexRecord::Decode(e);
  return n;
}

bool InsertJobEntry(platform::SharedFile& letters, platform::SharedFile& index,
                    const JobIndexRecord& entry, const RewriteProgress& progress) {
  if (!WithinRecordBound(letters, LetterStartRecord::kLength, kMostLetterSlots)) return false;
  JobIndexRecord added = entry;
  added.job_no = PadTo(entry.job_no, kCodeWidth);
  if (added.job_no == kDeletedKey) return false;

  // One pass: the number taken already, and the place, after the leading live entries
  // whose numbers are less.
  BlockScan scan(index, kEntry, ScanDirection::kForward);
  const int32_t count = scan.count();
  int32_t place = -1;  // entries before the new one
  int32_t n = 0;
  while (const uint8_t* e = scan.Next(&n)) {
    const bool live = IsLive(e);
    if (live && KeyOf(e) == added.job_no) return false;
    if (place < 0 && !(live && KeyOf(e) < added.job_no)) place = n - 1;
  }
  if (place < 0) place = count;
  Report(progress, count);

  FreeLetterSlots(letters);
  int32_t written = 0;
  for (int32_t end = count; end > place;) {
    const int32_t begin = std::max(place + 1, end - kMoveEntries + 1);
    ShiftRecordsOn(index, kEntry, begin, end, 1);
    written += end - begin + 1;
    Report(progress, written);
    end = begin - 1;
  }
  WriteRecord(index, place + 1, added);
  Report(progress, ++written);
  WriteLetterSlots(letters, index);
  index.Sync();
  letters.Sync();
  return true;
}

bool DeleteJobEntry(platform::SharedFile& letters, platform::SharedFile& index,
                    int32_t entry_no, const RewriteProgress& progress) {
  if (!WithinRecordBound(letters, LetterStartRecord::kLength, kMostLetterSlots)) return false;
  const int32_t count = CountRecords(index, kEntry);
  JobIndexRecord deleted;
  if (entry_no < 1 || entry_no > count || !ReadRecord(index, entry_no, &deleted) ||
      deleted.job_no == kDeletedKey) {
    return false;
  }
  // One past the last live entry of the run that follows it.
  int32_t live_end = count + 1;
  {
    BlockScan scan(index, kEntry, ScanDirection::kForward, entry_no + 1);
    int32_t n = 0;
    while (const uint8_t* e = scan.Next(&n)) {
      if (!IsLive(e)) {
        live_end = n;
        break;
      }
    }
  }
  Report(progress, count);
  deleted.job_no = std::string(kDeletedKey);

  FreeLetterSlots(letters);
  int32_t written = 0;
  std::vector<uint8_t> block;
  for (int32_t begin = entry_no + 1; begin < live_end;) {
    const int32_t end = std::min(live_end - 1, begin + kMoveEntries - 1);
    block.resize(static_cast<size_t>(end - begin + 1) * kEntry);
    const uint64_t from = static_cast<uint64_t>(begin - 1) * kEntry;
    index.ReadAt(from, block);
    index.WriteAt(from - kEntry, block);
    written += end - begin + 1;
    Report(progress, written);
    begin = end + 1;
  }
  WriteRecord(index, live_end - 1, deleted);
  Report(progress, ++written);
  WriteLetterSlots(letters, index);
  index.Sync();
  letters.Sync();
  return true;
}

}  // namespace records
