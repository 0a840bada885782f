#include "records/customer.h"

#include <algorithm>

#include "records/coding.h"

namespace records {

void CustomerRecord::EncodeTo(uint8_t* dst) const {
  std::copy(raw.begin(), raw.end(), dst);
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
  PutInt16(dst + 222, discount_rate);
  PutChar(dst + 224, account_flag);
}

CustomerRecord CustomerRecord::Decode(const uint8_t* src) {
  CustomerRecord r;
  std::copy(src, src + kLength, r.raw.begin());
  r.name = GetText(src + 0, 30);
  r.street = GetText(src + 30, 30);
  r.suburb = GetText(src + 60, 30);
  r.state = GetText(src + 90, 8);
  r.postcode = GetText(src + 98, 8);
  r.phone = GetText(src + 106, 18);
  r.fax = GetText(src + 124, 18);
  r.personal_name = GetText(src + 142, 20);
  r.notes = GetText(src + 162, 30);
  r.notes_2 = GetText(src + 192, 30);
  r.discount_rate = GetInt16(src + 222);
  r.account_flag = GetChar(src + 224);
  return r;
}

}  // namespace records
