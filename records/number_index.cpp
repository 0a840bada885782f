/*
 * Derives the next document number from the last index record and appends a new record for it.
 * NextNumberOf does the calculation and returns a fault code; NextNumber raises that fault, while
 * NumberIndexFault only returns it. AllocateNumber builds on NextNumber and writes the index
 * record before the caller appends the document's lines, so both files must stay open until those
 * lines are in.
 */
#include "records/number_index.h"

#include <algorithm>

#include "platform/run_error.h"
#include "records/coding.h"
#include "records/record_file.h"
#include "records/run_errors.h"

namespace records {

using platform::SharedFile;

void NumberIndexRecord::EncodeTo(uint8_t* dst) const {
  std::copy(raw.begin(), raw.end(), dst);
  PutText(dst + 0, 7, number);
  PutInt32(dst + 8, first_record);
}

NumberIndexRecord NumberIndexRecord::Decode(const uint8_t* src) {
  NumberIndexRecord r;
  std::copy(src, src + kLength, r.raw.begin());
  r.number = GetText(src + 0, 7);
  r.first_record = GetInt32(src + 8);
  return r;
}

std::string FormatDocNumber(int32_t n) {
  std::string digits = std::to_string(n);
  // A longer number is returned whole rather than cut: 42 becomes five blanks and "42", but eight
  // digits stay eight.
  if (digits.size() >= kDocNoWidth) return digits;
  return std::string(kDocNoWidth - digits.size(), ' ') + digits;
}

std::optional<int32_t> ParseDocNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  int32_t value = 0;
  size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    // Leading zeros count as digits too. Stopping at seven keeps value at 9999999 or less, so the
    // multiplication cannot overflow.
    if (++digits > kDocNoWidth) return std::nullopt;
    value = value * 10 + (text[i] - '0');
    ++i;
  }
  if (digits == 0) return std::nullopt;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i != text.size()) return std::nullopt;
  return value;
}

namespace {

// The next number in *next, or why there is none (kErrDamagedIndex, kErrNumberOverflow).
int NextNumberOf(SharedFile& index, int32_t* next) {
  const int32_t count = CountRecords(index, NumberIndexRecord::kLength);
  int32_t last = 0;
  if (count > 0) {
    NumberIndexRecord rec;
    ReadRecord(index, count, &rec);
    // A last record that holds no number (or 0) is damage, not the start of numbering:
    // carrying on from 1 would hand out numbers that are already on documents.
    const std::optional<int32_t> parsed = ParseDocNumber(rec.number);
    if (!parsed || *parsed < 1) return kErrDamagedIndex;
    last = *parsed;
  }
  // Tested before adding: 9999998 still gives 9999999, the last number there is.
  if (last >= kMaxDocNumber) return kErrNumberOverflow;
  *next = last + 1;
  return 0;
}

}  // namespace

std::optional<int32_t> NextNumber(SharedFile& index) {
  int32_t next = 0;
  if (const int fault = NextNumberOf(index, &next)) {
    platform::RaiseRunError(fault);
    return std::nullopt;
  }
  return next;
}

int NumberIndexFault(const std::string& index_path) {
  SharedFile index;
  // When the file is missing, index stays closed and counts as empty, so there is no fault.
  OpenIfExists(index_path, platform::Access::kRead, platform::Deny::kNone, &index);
  int32_t next = 0;
  return NextNumberOf(index, &next);
}

std::optional<AllocatedNumber> AllocateNumber(SharedFile& index, SharedFile& line_file,
                                              size_t line_length) {
  if (!index.is_open()) return std::nullopt;
  const std::optional<int32_t> next = NextNumber(index);
  if (!next) return std::nullopt;
  AllocatedNumber out;
  out.value = *next;
  out.number = FormatDocNumber(*next);
  // Taken before any line is written, so it is the record where the caller's first line will land.
  out.first_record = CountRecords(line_file, line_length) + 1;
  NumberIndexRecord rec;
  rec.number = out.number;
  rec.first_record = out.first_record;
  out.index_record = AppendRecord(index, rec);
  return out;
}

std::optional<int32_t> PeekNextNumber(const std::string& index_path) {
  SharedFile index;
  OpenIfExists(index_path, platform::Access::kRead, platform::Deny::kNone, &index);
  return NextNumber(index);
}

}  // namespace records
