// The hire charges a return credits back on an already invoiced hire line: everything
// the line's pool was invoiced ("D" invoice lines of the same docket, job, product and
// unit price), less what earlier returns of that pool already credited ("R" lines of
// those returns), less what other lines of this return already take back from the pool.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "records/docket_line.h"
#include "records/invoice.h"

namespace credits {

struct HireCharges {
  int64_t invoiced = 0;  // "Inv "
  int64_t credited = 0;  // "Ret ": 0 or negative
  int64_t discount = 0;  // "Dis "

  // What the credit invoice gives back before its discount, kept in the work line.
  int64_t to_credit() const { return invoiced + credited; }
  // "Tot "
  int64_t net() const { return to_credit() - discount; }
};

// The sums over the shared files for one work line (its doc_no is the docket number).
// Feed every return line first, then every invoice line.
class HireChargeSums {
 public:
  explicit HireChargeSums(const records::DocketLineRecord& line) : line_(line) {}

  // A line of "returns.dat": a return of the same pool names a return whose "R"
  // invoice lines count as credited.
  void AddReturnLine(const records::DocketLineRecord& ret);
  // A line of "invoice.dat".
  void AddInvoiceLine(const records::InvoiceLineRecord& inv);
  // Another line of this return's work file: when it is a marked line of the same pool,
  // what it already takes back is taken off here.
  void AddOtherWorkLine(const records::DocketLineRecord& other);

  // The figures with the customer's rate (1/10000) on a discountable product.
  HireCharges Result(int32_t discount_rate, bool discountable) const;

 private:
  bool SamePool(const std::string& job_no, const std::string& product_code,
                int32_t unit_price_cents) const;

  records::DocketLineRecord line_;
  std::set<std::string> return_numbers_;
  int64_t invoiced_ = 0;
  int64_t credited_ = 0;
};

// Works out the hire charges of line `n` (from 0) of `work`: the customer's discount
// rate and the product's discountable flag are looked up first; then "returns.dat" and
// "invoice.dat" are taken as one group (reading, denying writes) and each read once.
HireCharges ComputeHireCharges(const std::string& data_dir,
                               const std::vector<records::DocketLineRecord>& work, size_t n);

}  // namespace credits
