// The per-terminal work files the account screens and the listing run on, each built
// anew from one shared file (held only while it is read):
//   "account." + suffix  every account owing something, in "account.tot" order;
//   "invoice." + suffix  one customer's invoice totals still owing, with the running
//                        total in first_line_record;
//   "chrgvw." + suffix   one customer's unpaid invoice lines, or one invoice's lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/session.h"

namespace debtvw {

inline constexpr std::string_view kAccountList = "account.";
inline constexpr std::string_view kUnpaidTotals = "invoice.";
inline constexpr std::string_view kInvoiceLines = "chrgvw.";

// Every record of "account.tot" whose total_owing_cents is not 0 (an account in credit
// included, whatever the buckets of an account owing 0 hold). "account.tot" is read
// denying writes, so a copy never sees it half changed by a counter terminal; a missing
// file is no accounts. Returns the number copied.
int32_t AccountsOwingCopy(const frame::Session& session);

// The records of "invoice.tot" (read, denying nothing) of `customer_code` whose
// amount_owing_cents is not 0, with first_line_record replaced by the running total in
// cents (rounded to whole cents after each addition), under the BUILDING DATA box.
// Returns the number copied.
int32_t UnpaidTotalsCopy(const frame::Session& session, const std::string& customer_code);

enum class LineCopy {
  kCustomerUnpaid = 2,  // key: customer code; paid_flag anything but "Y"
  kOneInvoice = 3,      // key: the 7-character invoice number
};
// The lines of "invoice.dat" (read, denying nothing) that match, in file order.
// Returns the number copied.
int32_t InvoiceLineCopy(const frame::Session& session, const std::string& key, LineCopy mode);

}  // namespace debtvw
