#include "records/job_index_rewrite.h"

#include <string>

#include "records/code_index.h"
#include "records/coding.h"
#include "records/record_file.h"

namespace records {
namespace {

bool IsLive(const JobIndexRecord& e) { return e.job_no != kDeletedKey; }

// Step 1: every existing slot free, in one write from slot 1.
void FreeLetterSlots(platform::SharedFile& letters) {
  const int32_t slots = CountRecords(letters, LetterStartRecord::kLength);
  if (slots == 0) return;
  std::vector<LetterStartRecord> free(static_cast<size_t>(slots));
  std::vector<uint8_t> bytes(free.size() * LetterStartRecord::kLength);
  for (size_t i = 0; i < free.size(); ++i) {
    free[i].EncodeTo(bytes.data() + i * LetterStartRecord::kLength);
  }
  letters.WriteAt(0, bytes);
}

// Step 3: the slots of `entries`, then free slots up to the file's old length.
void WriteLetterSlots(platform::SharedFile& letters, const std::vector<JobIndexRecord>& entries) {
  std::vector<std::string> keys;
  keys.reserve(entries.size());
  for (const JobIndexRecord& e : entries) keys.push_back(e.job_no);
  const int32_t old_slots = CountRecords(letters, LetterStartRecord::kLength);
  std::vector<LetterStartRecord> slots = LetterStartsFor(keys);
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

std::vector<JobIndexRecord> ReadJobIndex(platform::SharedFile& index) {
  std::vector<JobIndexRecord> entries;
  ReadRecords(index, 1, CountRecords(index, JobIndexRecord::kLength), &entries);
  return entries;
}

int32_t FindLiveJobEntry(const std::vector<JobIndexRecord>& entries, std::string_view job_no,
                         std::string_view customer_code) {
  const std::string key = PadTo(job_no, kCodeWidth);
  const std::string customer = PadTo(customer_code, kCodeWidth);
  for (size_t i = 0; i < entries.size(); ++i) {
    const JobIndexRecord& e = entries[i];
    if (!IsLive(e) || e.job_no != key) continue;
    if (!customer_code.empty() && e.customer_code != customer) continue;
    return static_cast<int32_t>(i + 1);
  }
  return 0;
}

bool InsertJobEntry(platform::SharedFile& letters, platform::SharedFile& index,
                    const JobIndexRecord& entry, const RewriteProgress& progress) {
  std::vector<JobIndexRecord> entries = ReadJobIndex(index);
  JobIndexRecord added = entry;
  added.job_no = PadTo(entry.job_no, kCodeWidth);
  if (added.job_no == kDeletedKey || FindLiveJobEntry(entries, added.job_no) != 0) return false;
  Report(progress, static_cast<int32_t>(entries.size()));

  size_t place = 0;
  while (place < entries.size() && IsLive(entries[place]) && entries[place].job_no < added.job_no) {
    ++place;
  }

  FreeLetterSlots(letters);
  int32_t written = 0;
  for (size_t i = entries.size(); i > place; --i) {
    WriteRecord(index, static_cast<int32_t>(i + 1), entries[i - 1]);
    Report(progress, ++written);
  }
  WriteRecord(index, static_cast<int32_t>(place + 1), added);
  Report(progress, ++written);
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(place), added);
  WriteLetterSlots(letters, entries);
  index.Sync();
  letters.Sync();
  return true;
}

bool DeleteJobEntry(platform::SharedFile& letters, platform::SharedFile& index,
                    int32_t entry_no, const RewriteProgress& progress) {
  std::vector<JobIndexRecord> entries = ReadJobIndex(index);
  if (entry_no < 1 || entry_no > static_cast<int32_t>(entries.size()) ||
      !IsLive(entries[static_cast<size_t>(entry_no - 1)])) {
    return false;
  }
  Report(progress, static_cast<int32_t>(entries.size()));
  const size_t gone = static_cast<size_t>(entry_no - 1);
  size_t live_end = gone + 1;  // one past the last live entry
  while (live_end < entries.size() && IsLive(entries[live_end])) ++live_end;

  JobIndexRecord deleted = entries[gone];
  deleted.job_no = std::string(kDeletedKey);

  FreeLetterSlots(letters);
  int32_t written = 0;
  for (size_t i = gone + 1; i < live_end; ++i) {
    WriteRecord(index, static_cast<int32_t>(i), entries[i]);
    Report(progress, ++written);
  }
  WriteRecord(index, static_cast<int32_t>(live_end), deleted);
  Report(progress, ++written);
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(gone));
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(live_end - 1), deleted);
  WriteLetterSlots(letters, entries);
  index.Sync();
  letters.Sync();
  return true;
}

}  // namespace records
