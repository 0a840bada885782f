// "account.tot": one AccountTotalRecord per customer, sorted by customer_code.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/shared_file.h"

namespace records {

inline constexpr char kAccountTot[] = "account.tot";

struct AccountTotalRecord {
  static constexpr size_t kLength = 96;

  std::string customer_code;     // 0, 10
  std::string customer_name;     // 10, 30
  double days90_cents = 0;       // 40
  int32_t days90_end_date = 0;   // 48
  double days60_cents = 0;       // 52
  int32_t days60_end_date = 0;   // 60
  double days30_cents = 0;       // 64
  int32_t days30_end_date = 0;   // 72
  double current_cents = 0;      // 76
  int32_t current_end_date = 0;  // 84
  double total_owing_cents = 0;  // 88

  std::array<uint8_t, kLength> raw{};  // as last read; see MenuConRecord
  void EncodeTo(uint8_t* dst) const;
  static AccountTotalRecord Decode(const uint8_t* src);
};

// Adds `amount_cents` to the customer's record of an open "account.tot": to
// current_cents and total_owing_cents when the customer has a record, otherwise a new
// record (name, current = total = amount, current_end_date = month_end) in code order.
// The record is found by binary search on the code. Where the file holds a code twice,
// the last of them takes the amount; where the search meets codes out of order, the file
// is walked from its end as the walk always decided: the last record whose code is not
// greater takes the amount or has the new record after it. The records with greater codes
// move one place on in large blocks, from the end backwards (ShiftRecordsOn), so an
// interruption leaves at worst a record twice, never one lost. The invoice writers
// (immediate invoices and credits) call it with the file held, denying writes.
void AddToAccount(platform::SharedFile& account_tot, const std::string& customer_code,
                  const std::string& customer_name, int64_t amount_cents, int32_t month_end);

}  // namespace records
