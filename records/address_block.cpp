/*
 * Converts the shared address part of a record between strings and fixed byte positions; both
 * directions spell out the same offsets and widths, so a change to one needs the same change in
 * the other.
 */
#include "records/address_block.h"

#include "records/coding.h"

namespace records {

void AddressBlock::EncodeBlockTo(uint8_t* dst) const {
  PutText(dst + 0, 30, name);
  PutText(dst + 30, 30, street);
  PutText(dst + 60, 30, suburb);
  PutText(dst + 90, 8, state);
  PutText(dst + 98, 8, postcode);
  PutText(dst + 106, 18, phone);
  PutText(dst + 124, 18, fax);
  PutText(dst + 142, 20, personal_name);
  PutText(dst + 162, 30, notes);
  PutText(dst + 192, 30, notes_2);
}

// Strings come back at full field width, so a blank state decodes as eight blanks, not as an empty
// string.
void AddressBlock::DecodeBlockFrom(const uint8_t* src) {
  name = GetText(src + 0, 30);
  street = GetText(src + 30, 30);
  suburb = GetText(src + 60, 30);
  state = GetText(src + 90, 8);
  postcode = GetText(src + 98, 8);
  phone = GetText(src + 106, 18);
  fax = GetText(src + 124, 18);
  personal_name = GetText(src + 142, 20);
  notes = GetText(src + 162, 30);
  notes_2 = GetText(src + 192, 30);
}

}  // namespace records
