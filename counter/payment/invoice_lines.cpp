/*
 * Collects, in one backward scan, the record numbers of the lines belonging to a set of invoices.
 * The constructor fixes the set, Search fills in the records and stops invoices, and the lookups
 * read the results. Search may be called again for an earlier range, as the open invoices carry
 * over.
 */
#include "counter/payment/invoice_lines.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "records/invoice.h"
#include "records/record_file.h"

namespace payment {

InvoiceLinesSearch::InvoiceLinesSearch(std::vector<std::string> invoice_nos) {
  // Both the binary search in Find and the stopping from the top in Search rely on this order.
  std::sort(invoice_nos.begin(), invoice_nos.end());
  invoice_nos.erase(std::unique(invoice_nos.begin(), invoice_nos.end()), invoice_nos.end());
  invoices_.reserve(invoice_nos.size());
  for (std::string& no : invoice_nos) invoices_.push_back(Invoice{std::move(no), {}, false});
  open_ = invoices_.size();
}

const InvoiceLinesSearch::Invoice* InvoiceLinesSearch::Find(const std::string& invoice_no) const {
  const auto it = std::lower_bound(
      invoices_.begin(), invoices_.end(), invoice_no,
      [](const Invoice& i, const std::string& no) { return i.no < no; });
  return it != invoices_.end() && it->no == invoice_no ? &*it : nullptr;
}

const InvoiceLinesSearch::Invoice& InvoiceLinesSearch::At(const std::string& invoice_no) const {
  const Invoice* i = Find(invoice_no);
  if (i == nullptr) throw std::out_of_range("invoice not searched for: " + invoice_no);
  return *i;
}

void InvoiceLinesSearch::Search(platform::SharedFile& lines, int32_t first, int32_t last) {
  records::BlockScan scan(lines, records::InvoiceLineRecord::kLength,
                          records::ScanDirection::kBackward, last);
  int32_t n = 0;
  // open_ is tested before Next, so no further record is fetched once every invoice is stopped.
  for (const uint8_t* bytes = nullptr; open_ > 0 && (bytes = scan.Next(&n)) != nullptr &&
                                       n >= first;) {
    // Numbers compare as 7 characters. Searching for 4 and 6, a line of 5 stops 6, a line of 4 is
    // recorded, and a line of 3 stops 4 and ends the scan.
    const std::string_view no(
        reinterpret_cast<const char*>(bytes + records::InvoiceLineRecord::kInvoiceNoAt), 7);
    // The line stops every invoice of a higher number: the highest ones still open.
    while (open_ > 0 && no < invoices_[open_ - 1].no) invoices_[--open_].stopped = true;
    // Every invoice still open is now at most the line's number; only the highest can
    // carry it.
    if (open_ > 0 && invoices_[open_ - 1].no == no) invoices_[open_ - 1].records.push_back(n);
  }
}

}  // namespace payment
