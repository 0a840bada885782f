// "payment.dat": one PaymentRecord for every invoice total a customer payment was
// applied to, appended at the end, never changed. The records of one payment lie
// together and carry the same date_paid and customer_code.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace records {

inline constexpr char kPaymentDat[] = "payment.dat";

struct PaymentRecord {
  static constexpr size_t kLength = 29;
  // Offsets of the fields that searches test on the stored bytes.
  static constexpr size_t kInvoiceNoAt = 0;
  static constexpr size_t kCustomerCodeAt = 7;
  static constexpr size_t kDatePaidAt = 17;

  std::string invoice_no;     // 0, 7: as stored in the invoice total paid
  std::string customer_code;  // 7, 10
  int32_t date_paid = 0;      // 17: yyyymmdd, the day the payment was saved
  double amount_cents = 0;    // 21: whole cents; negative for a credit taken in

  std::array<uint8_t, kLength> raw{};  // as last read; see MenuConRecord
  void EncodeTo(uint8_t* dst) const;
  static PaymentRecord Decode(const uint8_t* src);
};

}  // namespace records
