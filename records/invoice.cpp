/*
 * Converts invoice lines and invoice totals between structs and fixed-length stored bytes, and
 * works out the discount on a line. Decode and EncodeTo of a record use the same offsets and
 * widths, so a field moved in one has to move in the other and in the header's offset constants.
 * Decode also keeps the stored bytes in raw, and EncodeTo lays those down before it writes the
 * fields.
 */
#include "records/invoice.h"

#include <algorithm>

#include "records/coding.h"
#include "records/numeric.h"

namespace records {

void InvoiceLineRecord::EncodeTo(uint8_t* dst) const {
  // The copy has to come before the fields; done after them, it would put the old stored values
  // back.
  std::copy(raw.begin(), raw.end(), dst);
  PutText(dst + 0, 7, invoice_no);
  PutChar(dst + 7, source_kind);
  PutText(dst + 8, 7, source_no);
  PutInt32(dst + 15, invoice_date);
  PutText(dst + 19, 10, customer_code);
  PutText(dst + 29, 10, job_no);
  PutText(dst + 39, 10, product_code);
  PutText(dst + 49, 23, product_name);
  PutChar(dst + 72, line_type);
  PutInt32(dst + 73, unit_price_cents);
  PutInt32(dst + 77, quantity);
  PutChar(dst + 81, price_per);
  PutDouble(dst + 82, line_total_cents);
  PutInt16(dst + 90, days);
  PutInt32(dst + 92, date_out);
  PutInt16(dst + 96, invoiced_by);
  PutInt16(dst + 98, paid_by);
  PutChar(dst + 100, paid_flag);
  PutInt32(dst + 101, date_paid);
}

// src must have kLength readable bytes: the copy takes all 105, and the last field ends there too
// (101 + 4).
InvoiceLineRecord InvoiceLineRecord::Decode(const uint8_t* src) {
  InvoiceLineRecord r;
  std::copy(src, src + kLength, r.raw.begin());
  r.invoice_no = GetText(src + 0, 7);
  r.source_kind = GetChar(src + 7);
  r.source_no = GetText(src + 8, 7);
  r.invoice_date = GetInt32(src + 15);
  r.customer_code = GetText(src + 19, 10);
  r.job_no = GetText(src + 29, 10);
  r.product_code = GetText(src + 39, 10);
  r.product_name = GetText(src + 49, 23);
  r.line_type = GetChar(src + 72);
  r.unit_price_cents = GetInt32(src + 73);
  r.quantity = GetInt32(src + 77);
  r.price_per = GetChar(src + 81);
  r.line_total_cents = GetDouble(src + 82);
  r.days = GetInt16(src + 90);
  r.date_out = GetInt32(src + 92);
  r.invoiced_by = GetInt16(src + 96);
  r.paid_by = GetInt16(src + 98);
  r.paid_flag = GetChar(src + 100);
  r.date_paid = GetInt32(src + 101);
  return r;
}

void InvoiceTotalRecord::EncodeTo(uint8_t* dst) const {
  std::copy(raw.begin(), raw.end(), dst);
  PutText(dst + 0, 7, invoice_no);
  PutText(dst + 7, 10, customer_code);
  PutInt32(dst + 17, invoice_date);
  PutDouble(dst + 21, invoice_total_cents);
  PutDouble(dst + 29, amount_paid_cents);
  PutDouble(dst + 37, amount_owing_cents);
  PutDouble(dst + 45, last_paid_cents);
  PutInt32(dst + 53, date_last_paid);
  PutInt32(dst + 57, first_line_record);
}

InvoiceTotalRecord InvoiceTotalRecord::Decode(const uint8_t* src) {
  InvoiceTotalRecord r;
  std::copy(src, src + kLength, r.raw.begin());
  r.invoice_no = GetText(src + 0, 7);
  r.customer_code = GetText(src + 7, 10);
  r.invoice_date = GetInt32(src + 17);
  r.invoice_total_cents = GetDouble(src + 21);
  r.amount_paid_cents = GetDouble(src + 29);
  r.amount_owing_cents = GetDouble(src + 37);
  r.last_paid_cents = GetDouble(src + 45);
  r.date_last_paid = GetInt32(src + 53);
  r.first_line_record = GetInt32(src + 57);
  return r;
}

int64_t LineDiscount(int64_t line_total_cents, int32_t discount_rate) {
  // Multiplying before dividing keeps the fraction for the rounding: 50 cents at rate 500 is 25000
  // / 10000 = 2.5, which goes to 2. The int64_t total makes the product 64 bits wide.
  return DivideRoundHalfEven(line_total_cents * discount_rate, 10000);
}

}  // namespace records
