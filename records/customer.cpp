/*
 * Codes a customer record by leaving bytes 0-221 to the inherited address block and placing the
 * discount rate and account flag behind it.
 */
#include "records/customer.h"

#include <algorithm>

#include "records/coding.h"

namespace records {

void CustomerRecord::EncodeTo(uint8_t* dst) const {
  // Must precede the block and both fields, which overwrite it.
  std::copy(raw.begin(), raw.end(), dst);
  EncodeBlockTo(dst);
  PutInt16(dst + 222, discount_rate);
  PutChar(dst + 224, account_flag);
}

CustomerRecord CustomerRecord::Decode(const uint8_t* src) {
  CustomerRecord r;
  std::copy(src, src + kLength, r.raw.begin());
  r.DecodeBlockFrom(src);
  r.discount_rate = GetInt16(src + 222);
  r.account_flag = GetChar(src + 224);
  return r;
}

}  // namespace records
