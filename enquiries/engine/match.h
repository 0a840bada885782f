// Tests of the search on a record's stored bytes. Texts compare exactly, byte for byte
// and case-sensitively, and only at equal lengths: a criterion shorter than the field
// never equals it. Numbers compare by value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "enquiries/engine/enquiry.h"

namespace enquiry {

// The text field at `offset` of `width` bytes equals `criterion`.
Matcher TextEquals(size_t offset, size_t width, std::string_view criterion);
// FROM <= the field <= TO as texts, FROM being the first and TO the last `width`
// characters of a criterion of 2 × `width` (any other length matches nothing). Right-
// justified numbers of one width compare in numeric order.
Matcher TextRange(size_t offset, size_t width, std::string_view criterion);

// The key range of the code searches of an index walk (EnquiryProgram::index_key_range):
// search code 1 takes the 10-character key equal to the criterion, 2 the keys from its
// first to its last 10 characters (TextEquals and TextRange at offset 0); a criterion of
// another length takes none (an empty range). Other codes: false.
bool CodeKeyRange(int search_code, std::string_view criterion, std::string* from,
                  std::string* to);
// The 32-bit date at `offset` is on or after the numeric value of `criterion`.
Matcher Int32AtLeast(size_t offset, std::string_view criterion);
// The 16-bit person number at `offset` equals the numeric value of `criterion`. A value
// outside 16 bits matches nothing (it is no one's number); blanks are person 0.
Matcher PersonEquals(size_t offset, std::string_view criterion);
// The byte at `offset` is `wanted`.
Matcher CharIs(size_t offset, char wanted);

// The criterion's numeric value, rounded (records::NumericValueRounded).
int64_t CriterionValue(std::string_view criterion);

}  // namespace enquiry
