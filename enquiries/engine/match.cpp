/*
 * Turns a search criterion into a small closure that tests a record's raw bytes. The criterion's
 * length and numeric value are settled once, when the closure is built, so a scan over many
 * records repeats none of that work. A criterion that can match nothing yields a closure that is
 * false for every record. CodeKeyRange instead gives the bounds from which an index walk finds its
 * start and its stop.
 */
#include "enquiries/engine/match.h"

#include <array>
#include <cstring>
#include <limits>

#include "records/coding.h"
#include "records/numeric.h"

namespace enquiry {

int64_t CriterionValue(std::string_view criterion) {
  return records::NumericValueRounded(criterion);
}

namespace {

// A comparison of N bytes the compiler does in place: the search runs it on every
// record of the file.
template <size_t N>
Matcher SameBytes(size_t offset, std::string_view text) {
  std::array<uint8_t, N> want;
  // Copies N bytes without a check of its own; TextEquals has already required the criterion to be
  // exactly that long.
  std::memcpy(want.data(), text.data(), N);
  return
      [offset, want](const uint8_t* rec) { return std::memcmp(rec + offset, want.data(), N) == 0; };
}

}  // namespace

Matcher TextEquals(size_t offset, size_t width, std::string_view criterion) {
  if (criterion.size() != width) return [](const uint8_t*) { return false; };
  switch (width) {
    case 1:
      return SameBytes<1>(offset, criterion);
    case 7:
      return SameBytes<7>(offset, criterion);
    case 10:
      return SameBytes<10>(offset, criterion);
    case 20:
      return SameBytes<20>(offset, criterion);
  }
  // The closure owns a copy of the text, because it runs after this call, when the viewed
  // characters may be gone.
  return [offset, text = std::string(criterion)](const uint8_t* rec) {
    return std::memcmp(rec + offset, text.data(), text.size()) == 0;
  };
}

Matcher TextRange(size_t offset, size_t width, std::string_view criterion) {
  if (criterion.size() != 2 * width) return [](const uint8_t*) { return false; };
  return [offset, width, from = std::string(criterion.substr(0, width)),
          to = std::string(criterion.substr(width))](const uint8_t* rec) {
    // memcmp orders bytes as unsigned values, and a blank sorts below the digits, so " 999" comes
    // before "1000".
    return std::memcmp(rec + offset, from.data(), width) >= 0 &&
           std::memcmp(rec + offset, to.data(), width) <= 0;
  };
}

bool CodeKeyRange(int search_code, std::string_view criterion, std::string* from,
                  std::string* to) {
  constexpr size_t kWidth = 10;
  // The upper bound starts at wanted - 10: at 0 for code 1, making both bounds the same key, and
  // at 10 for code 2.
  const size_t wanted = search_code == 1 ? kWidth : 2 * kWidth;
  if (search_code != 1 && search_code != 2) return false;
  if (criterion.size() != wanted) {
    *from = std::string(kWidth, '\xFF');  // above every key: takes none
    *to = std::string(kWidth, '\0');
    // Still true, so that IndexWalk sees from above to and returns at once; false would make it
    // test entries from the first one.
    return true;
  }
  *from = criterion.substr(0, kWidth);
  *to = criterion.substr(wanted - kWidth);
  return true;
}

Matcher Int32AtLeast(size_t offset, std::string_view criterion) {
  const int64_t value = CriterionValue(criterion);
  return [offset, value](const uint8_t* rec) { return records::GetInt32(rec + offset) >= value; };
}

Matcher PersonEquals(size_t offset, std::string_view criterion) {
  const int64_t value = CriterionValue(criterion);
  // 70000 must not be taken for 4464, its low 16 bits.
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
    return [](const uint8_t*) { return false; };
  }
  return [offset, value](const uint8_t* rec) { return records::GetInt16(rec + offset) == value; };
}

Matcher CharIs(size_t offset, char wanted) {
  return
      [offset, wanted](const uint8_t* rec) { return rec[offset] == static_cast<uint8_t>(wanted); };
}

}  // namespace enquiry
