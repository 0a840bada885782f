/*
 * Takes one hire line and passes the other work lines, the returns and then the invoices through
 * one accumulator, which leaves what the line's pool can still give back. Return numbers gathered
 * on the way decide which "R" invoice lines count, so a return fed in after its invoice lines
 * would come too late. The sums are whole cents, with credits kept negative, and the discount is
 * worked out last, on what remains.
 */
#include "counter/credits/hire_charges.h"

#include "platform/shared_file.h"
#include "records/code_index.h"
#include "records/customer.h"
#include "records/letter_index.h"
#include "records/numeric.h"
#include "records/product.h"
#include "records/record_file.h"

namespace credits {

// Job and product are compared as stored, padding included, so both sides need the same width:
// "DRILL" and "DRILL     " would be two pools.
bool HireChargeSums::SamePool(const std::string& job_no, const std::string& product_code,
                              int32_t unit_price_cents) const {
  return job_no == line_.job_no && product_code == line_.product_code &&
         unit_price_cents == line_.unit_price_cents;
}

void HireChargeSums::AddReturnLine(const records::DocketLineRecord& ret) {
  if (ret.cross_ref == line_.doc_no && SamePool(ret.job_no, ret.product_code, ret.unit_price_cents))
    return_numbers_.insert(ret.doc_no);
}

void HireChargeSums::AddInvoiceLine(const records::InvoiceLineRecord& inv) {
  if (!SamePool(inv.job_no, inv.product_code, inv.unit_price_cents)) return;
  const int64_t cents = records::RoundHalfEven(inv.line_total_cents);
  // The source number is a docket under 'D' but a return under 'R', so a return numbered 500 is
  // not mistaken for docket 500.
  if (inv.source_kind == 'D' && inv.source_no == line_.doc_no) {
    invoiced_ += cents;
  } else if (inv.source_kind == 'R' && return_numbers_.count(inv.source_no) != 0) {
    credited_ += cents;
  }
}

void HireChargeSums::AddOtherWorkLine(const records::DocketLineRecord& other) {
  if (other.qty_returned > 0 && other.closed_flag == 'Y' && other.line_type == 'H' &&
      other.doc_no == line_.doc_no && SamePool(other.job_no, other.product_code,
                                               other.unit_price_cents)) {
    // In a picked hire line this field carries cents: the pick screen puts to_credit() there. A
    // line that takes 2000 moves credited_ from 0 to -2000.
    credited_ -= other.return_done_date;
  }
}

HireCharges HireChargeSums::Result(int32_t discount_rate, bool discountable) const {
  HireCharges h;
  h.invoiced = invoiced_;
  h.credited = credited_;
  if (discountable) h.discount = records::LineDiscount(h.to_credit(), discount_rate);
  return h;
}

HireCharges ComputeHireCharges(const std::string& data_dir,
                               const std::vector<records::DocketLineRecord>& work, size_t n) {
  const records::DocketLineRecord& line = work[n];
  records::CustomerRecord customer;
  const int32_t rate = records::LookupByLetterIndex(data_dir, records::kCustomerFiles,
                                                    records::CodeIndexRecord::kLength,
                                                    line.customer_code, &customer) != 0
                           ? customer.discount_rate
                           : 0;
  const bool discountable = records::ProductDiscountable(data_dir, line.product_code);

  HireChargeSums sums(line);
  for (size_t i = 0; i < work.size(); ++i) {
    // Line n is left out because, when it is picked a second time, its own stored amount would be
    // taken off itself.
    if (i != n) sums.AddOtherWorkLine(work[i]);
  }
  // Files that do not exist yet hold nothing.
  const std::string returns_path = data_dir + records::kReturnsDat;
  const std::string invoice_path = data_dir + records::kInvoiceDat;
  std::vector<platform::OpenRequest> requests;
  const bool have_returns = platform::FileExists(returns_path);
  const bool have_invoices = platform::FileExists(invoice_path);
  if (have_returns) requests.push_back({returns_path, platform::Access::kRead, platform::Deny::kWrite});
  if (have_invoices) requests.push_back({invoice_path, platform::Access::kRead, platform::Deny::kWrite});
  // Return numbers matter just to invoice lines, so without invoices the work lines alone settle
  // the result.
  if (!have_invoices) return sums.Result(rate, discountable);
  platform::Group group = platform::OpenGroup(requests);
  if (have_returns) {
    using Scan = records::RecordScan<records::DocketLineRecord>;
    Scan scan(group[0], Scan::Direction::kForward);
    records::DocketLineRecord ret;
    while (scan.Next(&ret)) sums.AddReturnLine(ret);
  }
  using InvoiceScan = records::RecordScan<records::InvoiceLineRecord>;
  // Invoices were requested last, so back() finds them with or without the returns in front.
  InvoiceScan scan(group.back(), InvoiceScan::Direction::kForward);
  records::InvoiceLineRecord inv;
  while (scan.Next(&inv)) sums.AddInvoiceLine(inv);
  return sums.Result(rate, discountable);
}

}  // namespace credits
