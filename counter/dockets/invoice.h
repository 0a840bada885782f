// The immediate invoice of a docket's sale lines: its figures, the discount, and the
// writing of "invoice.idx", "invoice.dat", "invoice.tot" and "account.tot".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "counter/dockets/acceptance.h"
#include "platform/staged_save.h"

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

// The invoice as it is printed, once it has the number `invoice_no`.
InvoiceDocument ImmediateInvoiceDocument(const InvoiceRequest& request, int32_t invoice_no);

// Takes "invoice.idx", "invoice.dat", "invoice.tot" and "account.tot" as one group
// (all or nothing, across a crash too), allocates the invoice number, appends the
// lines, the totals (the discount record first) and the account change, and releases
// the group. With a multi-stage save, the save's journal joins the group and `stage` is
// marked done with the invoice number, committed with the invoice. Returns the invoice
// number; nothing when no number could be allocated (the handler has then ended the
// program).
std::optional<int32_t> WriteImmediateInvoice(const InvoiceRequest& request,
                                             platform::StagedSave* save = nullptr,
                                             int stage = 0);

}  // namespace dockets
