// The immediate invoice of a docket's sale lines: its figures, the discount, and the
// writing of "invoice.idx", "invoice.dat", "invoice.tot" and "account.tot".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "counter/dockets/acceptance.h"

namespace dockets {

// One sale line of the docket as it is invoiced.
struct SaleLine {
  std::string product_code;  // 10
  std::string product_name;  // 23
  int32_t unit_price_cents = 0;
  int32_t quantity = 0;
  bool discountable = false;  // the product's discountable flag is "Y"
};

struct InvoiceFigures {
  std::vector<int64_t> line_totals;  // unit price x quantity, in cents
  int64_t gross_cents = 0;
  int64_t discount_cents = 0;
};

// Totals and discount of the sale lines for a customer's discount rate (1/10000): the
// discount is records::LineDiscount of each discountable line.
InvoiceFigures ComputeInvoice(const std::vector<SaleLine>& lines, int32_t discount_rate);

// Everything the invoice needs, read before the invoice files are taken.
struct InvoiceRequest {
  std::string data_dir;
  Party customer;
  std::string job_no;     // 10
  std::string docket_no;  // 7
  int16_t user_no = 0;
  int32_t today = 0;      // yyyymmdd
  int32_t month_end = 0;  // yyyymmdd
  int32_t discount_rate = 0;
  std::vector<SaleLine> lines;
};

// Takes "invoice.idx", "invoice.dat", "invoice.tot" and "account.tot" as one group
// (all or nothing), allocates the invoice number, appends the lines, the totals (the
// discount record first) and the account change, flushes them to disk and releases
// the group. Returns the invoice as it is printed; nothing when no number could be
// allocated (the handler has then ended the program).
std::optional<InvoiceDocument> WriteImmediateInvoice(const InvoiceRequest& request);

}  // namespace dockets
