// The shared files of a shop that has used the counter programs for years: tens of
// thousands of dockets, returns and invoices of thousands of other customers, with the
// benchmark's own records spread among the newer ones, so that the terminals' saves
// search, hold and flush files of a real size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/account_total.h"
#include "records/docket_line.h"
#include "records/invoice.h"
#include "records/number_index.h"
#include "records/payment.h"
#include "tests/e2e/harness.h"

namespace bench {

inline constexpr int kOtherCustomers = 3000;
inline constexpr int kOtherDockets = 30000;   // three lines each
inline constexpr int kOtherInvoices = 30000;  // two lines each, paid

// A docket or an invoice of the benchmark's own: its lines, whose numbers are filled in
// where it falls among the others.
struct OwnDocket {
  std::vector<records::DocketLineRecord> lines;
};
struct OwnInvoice {
  records::InvoiceTotalRecord total;
  std::vector<records::InvoiceLineRecord> lines;
};

// "docket.dat" (also "accout.dat", as account dockets), "docket.idx", "returns.dat" (also
// "accin.dat") and "returns.idx": kOtherDockets dockets of other customers, each returned
// in full, and `own` spread over the newest third. `numbers` gets the own dockets' numbers.
struct DocketFiles {
  std::vector<records::DocketLineRecord> lines;
  std::vector<records::NumberIndexRecord> index;
  std::vector<records::DocketLineRecord> returns;
  std::vector<records::NumberIndexRecord> returns_index;
};
DocketFiles YearsOfDockets(std::vector<OwnDocket> own, std::vector<int32_t>* numbers);

// "invoice.dat", "invoice.idx", "invoice.tot", "account.tot" and "payment.dat":
// kOtherInvoices paid invoices of other customers, each with its payment, and `own`
// spread over the newest third; `own_accounts` join the others' in code order.
struct InvoiceFiles {
  std::vector<records::InvoiceLineRecord> lines;
  std::vector<records::NumberIndexRecord> index;
  std::vector<records::InvoiceTotalRecord> totals;
  std::vector<records::AccountTotalRecord> accounts;
  std::vector<records::PaymentRecord> payments;
};
InvoiceFiles YearsOfInvoices(std::vector<OwnInvoice> own,
                             std::vector<records::AccountTotalRecord> own_accounts);

// Writes the files into the terminal's data directory (the docket files only when
// `dockets` has lines, the invoice files only when `invoices` has some).
void WriteYears(const e2e::Terminal& t, const DocketFiles& dockets, const InvoiceFiles& invoices);

}  // namespace bench
