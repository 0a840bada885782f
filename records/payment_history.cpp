/*
 * Converts a payment history line between its fields and its 59 stored bytes, with EncodeTo and
 * Decode using the same offsets.
 */
#include "records/payment_history.h"

#include <algorithm>

#include "records/coding.h"

namespace records {

void PaymentHistoryRecord::EncodeTo(uint8_t* dst) const {
  // The fields written next cover all 59 bytes, the amount ending at 51 + 8.
  std::copy(raw.begin(), raw.end(), dst);
  PutText(dst + 0, 7, invoice_no);
  PutText(dst + 7, 10, customer_code);
  PutText(dst + 17, 30, customer_name);
  PutInt32(dst + 47, date_paid);
  PutDouble(dst + 51, amount_cents);
}

PaymentHistoryRecord PaymentHistoryRecord::Decode(const uint8_t* src) {
  PaymentHistoryRecord r;
  std::copy(src, src + kLength, r.raw.begin());
  r.invoice_no = GetText(src + 0, 7);
  r.customer_code = GetText(src + 7, 10);
  r.customer_name = GetText(src + 17, 30);
  r.date_paid = GetInt32(src + 47);
  r.amount_cents = GetDouble(src + 51);
  return r;
}

}  // namespace records
