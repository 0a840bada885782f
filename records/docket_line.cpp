/*
 * Codes one 131-byte docket or return line. Both functions spell out the offsets, and the header's
 * constants repeat some of them for searches on stored bytes, so a moved field must change in each
 * place. Values are not checked in either direction.
 */
#include "records/docket_line.h"

#include <algorithm>

#include "records/coding.h"

namespace records {

void DocketLineRecord::EncodeTo(uint8_t* dst) const {
  // Byte 130 has no field and reaches dst only through this copy: a line read and rewritten keeps
  // it, a new one writes 0.
  std::copy(raw.begin(), raw.end(), dst);
  PutText(dst + 0, 7, doc_no);
  PutText(dst + 7, 10, job_no);
  PutText(dst + 17, 10, customer_code);
  PutText(dst + 27, 10, deliver_code);
  PutText(dst + 37, 10, product_code);
  // Longer text is cut silently; a name of 25 characters loses its last two.
  PutText(dst + 47, 23, product_name);
  PutChar(dst + 70, line_type);
  PutInt32(dst + 71, unit_price_cents);
  PutInt32(dst + 75, qty_out);
  PutChar(dst + 79, price_per);
  PutInt32(dst + 80, replace_price_cents);
  PutInt32(dst + 84, date_done);
  PutInt32(dst + 88, date_out);
  // Two bytes are enough for hhmm, at most 2359, while a yyyymmdd date needs four.
  PutInt16(dst + 92, time_out);
  PutInt32(dst + 94, qty_returned);
  PutInt32(dst + 98, return_done_date);
  PutInt32(dst + 102, date_in);
  PutInt16(dst + 106, time_in);
  PutText(dst + 108, 7, cross_ref);
  PutInt16(dst + 115, sent_by);
  PutInt16(dst + 117, received_by);
  PutChar(dst + 119, closed_flag);
  PutText(dst + 120, 10, order_no);
}

DocketLineRecord DocketLineRecord::Decode(const uint8_t* src) {
  DocketLineRecord r;
  std::copy(src, src + kLength, r.raw.begin());
  r.doc_no = GetText(src + 0, 7);
  r.job_no = GetText(src + 7, 10);
  r.customer_code = GetText(src + 17, 10);
  // A cleared line decodes as Cleared plus three blanks, so trim it before comparing with
  // kClearedCode.
  r.deliver_code = GetText(src + 27, 10);
  r.product_code = GetText(src + 37, 10);
  r.product_name = GetText(src + 47, 23);
  r.line_type = GetChar(src + 70);
  r.unit_price_cents = GetInt32(src + 71);
  r.qty_out = GetInt32(src + 75);
  r.price_per = GetChar(src + 79);
  r.replace_price_cents = GetInt32(src + 80);
  r.date_done = GetInt32(src + 84);
  r.date_out = GetInt32(src + 88);
  r.time_out = GetInt16(src + 92);
  r.qty_returned = GetInt32(src + 94);
  r.return_done_date = GetInt32(src + 98);
  r.date_in = GetInt32(src + 102);
  r.time_in = GetInt16(src + 106);
  r.cross_ref = GetText(src + 108, 7);
  r.sent_by = GetInt16(src + 115);
  r.received_by = GetInt16(src + 117);
  r.closed_flag = GetChar(src + 119);
  r.order_no = GetText(src + 120, 10);
  return r;
}

}  // namespace records
