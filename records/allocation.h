// The allocation list: the per-terminal work file ("invoice." + terminal suffix, in the
// current directory) on which one customer payment is split over the customer's open
// invoice totals. One AllocationEntryRecord per invoice total whose amount owing was
// not 0 when the list was built, in the order of "invoice.tot". No other file refers
// to it; the next payment on the terminal replaces it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace records {

inline constexpr char kAllocationListPrefix[] = "invoice.";

struct AllocationEntryRecord {
  static constexpr size_t kLength = 67;

  std::string invoice_no;          // 0, 7: copied from the invoice total
  std::string customer_code;       // 7, 10
  std::string invoice_date_text;   // 17, 10: dd-mm-yyyy, left-aligned
  double invoice_total_cents = 0;  // 27: negative for a credit
  double amount_paid_cents = 0;    // 35: paid before this payment
  double amount_owing_cents = 0;   // 43: owing before this payment; never 0 in the list
  double allocate_cents = 0;       // 51: the part of this payment put on the entry
  double allocatable_cents = 0;    // 59: the part of the money not yet placed proposed here

  std::array<uint8_t, kLength> raw{};  // as last read; see MenuConRecord
  void EncodeTo(uint8_t* dst) const;
  static AllocationEntryRecord Decode(const uint8_t* src);
};

}  // namespace records
