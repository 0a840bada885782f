// The lines of the invoices a payment pays in full, found in "invoice.dat" to be marked
// paid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/shared_file.h"

namespace payment {

// The lines of some invoices in "invoice.dat": for each, the lines that carry its number,
// found from the end of the file back to the first line of a lower invoice number.
//
// The invoices are kept in number order. A line of a lower number than an invoice stops
// that invoice, so the invoices still searched for are always the lowest ones, and a line
// read can only stop the highest of them or carry the highest one's number: each line
// costs the same however many invoices are searched for.
class InvoiceLinesSearch {
 public:
  explicit InvoiceLinesSearch(std::vector<std::string> invoice_nos);

  // Searches records `last` back to `first` of `lines` (0 for the file's last record),
  // for the invoices not stopped yet.
  void Search(platform::SharedFile& lines, int32_t first, int32_t last = 0);

  bool Has(const std::string& invoice_no) const { return Find(invoice_no) != nullptr; }
  // The records found for `invoice_no` (one it was made with), the newest first, and
  // whether the search stopped at a lower number (rather than passing record 1 or where
  // it was told to end).
  const std::vector<int32_t>& Records(const std::string& invoice_no) const {
    return At(invoice_no).records;
  }
  bool Stopped(const std::string& invoice_no) const { return At(invoice_no).stopped; }

 private:
  struct Invoice {
    std::string no;
    std::vector<int32_t> records;
    bool stopped = false;
  };
  const Invoice* Find(const std::string& invoice_no) const;
  const Invoice& At(const std::string& invoice_no) const;

  std::vector<Invoice> invoices_;  // in number order, each number once
  size_t open_ = 0;                // invoices_[0, open_) are not stopped yet
};

}  // namespace payment
