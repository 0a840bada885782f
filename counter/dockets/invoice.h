// The immediate invoice of a docket's sale lines: its figures, the discount, and the
// writing of "invoice.idx", "invoice.dat", "invoice.tot" and "account.tot".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "counter/dockets/docket_print.h"
#include "platform/shared_file.h"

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

// The discount on one line: rate (in 1/10000) x total / 10000 in whole cents, a half
// cent going to the even cent.
int64_t LineDiscount(int64_t line_total_cents, int32_t discount_rate);

// Totals and discount of the sale lines for a customer's discount rate (1/10000).
InvoiceFigures ComputeInvoice(const std::vector<SaleLine>& lines, int32_t discount_rate);

// Whether the product `code` (10 characters) takes the customer's discount: the first
// entry of "products.idx" with that code, read from entry 1, and its record in
// "products.dat" (both read, denying nothing). A code not in the index: false.
bool ProductDiscountable(const std::string& data_dir, const std::string& code);

// Adds `amount_cents` to the customer's record of an open "account.tot": to
// current_cents and total_owing_cents when the customer has a record, otherwise a new
// record (name, current = total = amount, current_end_date = month_end) in code order.
// The records with greater codes move one place on, from the last backwards, so an
// interruption leaves at worst a record twice, never one lost.
void AddToAccount(platform::SharedFile& account_tot, const std::string& customer_code,
                  const std::string& customer_name, int64_t amount_cents, int32_t month_end);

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
