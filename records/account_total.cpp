#include "records/account_total.h"

#include <algorithm>

#include "records/coding.h"

namespace records {

void AccountTotalRecord::EncodeTo(uint8_t* dst) const {
  std::copy(raw.begin(), raw.end(), dst);
  PutText(dst + 0, 10, customer_code);
  PutText(dst + 10, 30, customer_name);
  PutDouble(dst + 40, days90_cents);
  PutInt32(dst + 48, days90_end_date);
  PutDouble(dst + 52, days60_cents);
  PutInt32(dst + 60, days60_end_date);
  PutDouble(dst + 64, days30_cents);
  PutInt32(dst + 72, days30_end_date);
  PutDouble(dst + 76, current_cents);
  PutInt32(dst + 84, current_end_date);
  PutDouble(dst + 88, total_owing_cents);
}

AccountTotalRecord AccountTotalRecord::Decode(const uint8_t* src) {
  AccountTotalRecord r;
  std::copy(src, src + kLength, r.raw.begin());
  r.customer_code = GetText(src + 0, 10);
  r.customer_name = GetText(src + 10, 30);
  r.days90_cents = GetDouble(src + 40);
  r.days90_end_date = GetInt32(src + 48);
  r.days60_cents = GetDouble(src + 52);
  r.days60_end_date = GetInt32(src + 60);
  r.days30_cents = GetDouble(src + 64);
  r.days30_end_date = GetInt32(src + 72);
  r.current_cents = GetDouble(src + 76);
  r.current_end_date = GetInt32(src + 84);
  r.total_owing_cents = GetDouble(src + 88);
  return r;
}

}  // namespace records
