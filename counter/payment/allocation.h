// The allocation list of one payment: the customer's open invoice totals, each with
// the part of the payment put on it (Allocate) and the part of the money not yet placed
// that is proposed for it (Allocatable). Kept in memory in cents and written to the
// terminal's list file ("invoice." + suffix) after every change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/allocation.h"
#include "records/invoice.h"

namespace payment {

struct AllocationEntry {
  std::string invoice_no;         // 7, as stored
  std::string customer_code;      // 10
  std::string invoice_date_text;  // dd-mm-yyyy
  int64_t total_cents = 0;        // negative for a credit
  int64_t paid_cents = 0;         // before this payment
  int64_t owing_cents = 0;        // before this payment; never 0
  int64_t allocate_cents = 0;
  int64_t allocatable_cents = 0;

  records::AllocationEntryRecord ToRecord() const;
  static AllocationEntry FromRecord(const records::AllocationEntryRecord& rec);
};

using AllocationList = std::vector<AllocationEntry>;

// Whether an invoice total can be paid against: its total, paid and owing figures hold
// money (records::IsStoredMoney). A damaged one is not offered, so never rewritten.
bool OpenForPayment(const records::InvoiceTotalRecord& t);

// Whether one of the customer's `totals` would be listed, its owing not 0, and is not
// OpenForPayment: a damaged figure (NaN, an infinity) in an invoice total the customer
// may still owe on. Such a total is neither paid nor passed over: no payment is made
// for the customer until the file is mended.
bool HoldsDamagedOpenTotal(const std::vector<records::InvoiceTotalRecord>& totals,
                           const std::string& customer_code);

// The entries of `totals` (in file order) for the customer whose owing is not 0, each
// with Allocate 0 and its default share of `amount_cents` as Allocatable: credits (a
// negative owing) add to the money to share; an invoice takes its whole owing while the
// money lasts, then what is left, and the entries after it get 0. Totals not
// OpenForPayment are left out.
AllocationList ListOpenTotals(const std::vector<records::InvoiceTotalRecord>& totals,
                              const std::string& customer_code, int64_t amount_cents);

// Shares out again the money not yet allocated (the amount less every Allocate) from
// entry `current` (counted from 0) on: entries before it get Allocatable 0; from it on
// each gets what it still owes beyond its Allocate while the money lasts, then what is
// left. True when money is left over after the last entry ("too much money").
bool Recalculate(AllocationList& list, size_t current, int64_t amount_cents);

// The list file of the terminal: read whole; written whole, over the list as it stands
// or, when `anew`, into a file made empty first (a new payment's list). The list is made
// from the totals of "invoice.tot" (in `data_dir`), which only ever grows: a list of more
// entries than that file holds totals is damaged, named in the damaged-file box, and the
// program ends (an empty list, should the handler go on).
AllocationList ReadAllocationList(const std::string& path, const std::string& data_dir);
void WriteAllocationList(const std::string& path, const AllocationList& list, bool anew = false);

}  // namespace payment
