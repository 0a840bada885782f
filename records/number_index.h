// Document numbers: "docket.idx", "returns.idx" and "invoice.idx" hold one 12-byte
// NumberIndexRecord per document, in allocation order, each pointing at the document's
// first line in its line file. The next number is the last one plus 1.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/shared_file.h"

namespace records {

inline constexpr char kDocketIdx[] = "docket.idx";
inline constexpr char kReturnsIdx[] = "returns.idx";
inline constexpr char kInvoiceIdx[] = "invoice.idx";

// Width of a document number and the highest number that fits it.
inline constexpr size_t kDocNoWidth = 7;
inline constexpr int32_t kMaxDocNumber = 9999999;

struct NumberIndexRecord {
  static constexpr size_t kLength = 12;

  std::string number;  // 0, 7: digits right-justified with blanks
  // 7 reserved (0x00): kept in `raw`.
  int32_t first_record = 0;  // 8: the document's first line in its line file

  std::array<uint8_t, kLength> raw{};  // as last read; see MenuConRecord
  void EncodeTo(uint8_t* dst) const;
  static NumberIndexRecord Decode(const uint8_t* src);
};

// 1 -> "      1": the digits, right-justified in 7 characters with blanks.
std::string FormatDocNumber(int32_t n);
// The value of a stored number: blanks, then 1 to 7 digits, then nothing but blanks.
// Anything else (empty, 0x00 bytes, letters) is not a number.
std::optional<int32_t> ParseDocNumber(std::string_view text);

struct AllocatedNumber {
  int32_t value = 0;
  std::string number;        // FormatDocNumber(value)
  int32_t first_record = 0;  // line-file record count + 1
  int32_t index_record = 0;  // where the index record was written
};

// Allocates the next number. `index` is the number index, open for reading and
// writing and denying writes (or everything); `line_file` is the document's line file,
// open denying writes; both taken by the caller in one group, index first, and kept
// open until every line of the document is appended (which serialises numbering across
// terminals). Writes index record count + 1 with the new number and first_record =
// line-file record count + 1, and returns it.
//
// Nothing is written when the next number would exceed 9999999 (kErrNumberOverflow) or
// when the last index record does not hold a number (kErrDamagedIndex): numbering is
// never restarted. Both go to the run-error handler as unforeseen errors, which ends
// the program; if a handler answers anyway, the result is empty.
std::optional<AllocatedNumber> AllocateNumber(platform::SharedFile& index,
                                              platform::SharedFile& line_file, size_t line_length);

// The next number as AllocateNumber would give it, from an index already open.
// The same refusals, nothing written.
std::optional<int32_t> NextNumber(platform::SharedFile& index);

// Whether a number could be allocated from `index_path` now, without telling the
// handler: 0, or the run error the allocation would give (kErrNumberOverflow,
// kErrDamagedIndex). A save checks this before its first write, so that a foreseeable
// refusal never leaves one document written and the next one not.
int NumberIndexFault(const std::string& index_path);

// Peeks at the next number: opens `index_path` for reading denying nothing (a missing
// index reads as empty), computes, closes. The number finally allocated may be higher.
// The same refusals as AllocateNumber.
std::optional<int32_t> PeekNextNumber(const std::string& index_path);

}  // namespace records
