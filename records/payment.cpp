/*
 * Converts a payment between its fields and its 29 stored bytes, with EncodeTo and Decode using
 * the same offsets.
 */
#include "records/payment.h"

#include <algorithm>

#include "records/coding.h"

namespace records {

void PaymentRecord::EncodeTo(uint8_t* dst) const {
  // The fields written next cover all 29 bytes, from 0 up to 21 + 8.
  std::copy(raw.begin(), raw.end(), dst);
  PutText(dst + 0, 7, invoice_no);
  PutText(dst + 7, 10, customer_code);
  PutInt32(dst + 17, date_paid);
  PutDouble(dst + 21, amount_cents);
}

PaymentRecord PaymentRecord::Decode(const uint8_t* src) {
  PaymentRecord r;
  std::copy(src, src + kLength, r.raw.begin());
  r.invoice_no = GetText(src + 0, 7);
  r.customer_code = GetText(src + 7, 10);
  r.date_paid = GetInt32(src + 17);
  r.amount_cents = GetDouble(src + 21);
  return r;
}

}  // namespace records
