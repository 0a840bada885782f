// PaymentHistoryRecord: one payment as the payment history enquiry lists it, with the
// customer's name beside it, in the terminal's work file "cashvw." + suffix.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace records {

struct PaymentHistoryRecord {
  static constexpr size_t kLength = 59;

  std::string invoice_no;     // 0, 7: the payment's, unchanged
  std::string customer_code;  // 7, 10: the payment's, unchanged
  std::string customer_name;  // 17, 30: the customer's name; blanks when not on file
  int32_t date_paid = 0;      // 47: yyyymmdd
  double amount_cents = 0;    // 51: whole cents; negative for a credit applied

  std::array<uint8_t, kLength> raw{};  // as last read; see MenuConRecord
  void EncodeTo(uint8_t* dst) const;
  static PaymentHistoryRecord Decode(const uint8_t* src);
};

}  // namespace records
