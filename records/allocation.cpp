/*
 * Turns one allocation entry into its 67 stored bytes and back, keeping the bytes read in raw.
 */
#include "records/allocation.h"

#include <algorithm>

#include "records/coding.h"

namespace records {

void AllocationEntryRecord::EncodeTo(uint8_t* dst) const {
  // raw goes down first and the fields over it; copied last, it would undo each change made to the
  // fields since the read. The fields reach the end of the record (59 + 8 = 67) without gaps, so
  // none of raw remains in dst.
  std::copy(raw.begin(), raw.end(), dst);
  PutText(dst + 0, 7, invoice_no);
  PutText(dst + 7, 10, customer_code);
  PutText(dst + 17, 10, invoice_date_text);
  PutDouble(dst + 27, invoice_total_cents);
  PutDouble(dst + 35, amount_paid_cents);
  PutDouble(dst + 43, amount_owing_cents);
  PutDouble(dst + 51, allocate_cents);
  PutDouble(dst + 59, allocatable_cents);
}

AllocationEntryRecord AllocationEntryRecord::Decode(const uint8_t* src) {
  AllocationEntryRecord r;
  std::copy(src, src + kLength, r.raw.begin());
  r.invoice_no = GetText(src + 0, 7);
  r.customer_code = GetText(src + 7, 10);
  r.invoice_date_text = GetText(src + 17, 10);
  r.invoice_total_cents = GetDouble(src + 27);
  r.amount_paid_cents = GetDouble(src + 35);
  r.amount_owing_cents = GetDouble(src + 43);
  r.allocate_cents = GetDouble(src + 51);
  r.allocatable_cents = GetDouble(src + 59);
  return r;
}

}  // namespace records
