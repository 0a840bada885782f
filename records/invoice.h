// The invoice files: "invoice.dat" (InvoiceLineRecord, appended; an invoice's lines
// contiguous from the first_record of its "invoice.idx" entry) and "invoice.tot"
// (InvoiceTotalRecord: one per invoice, two for an invoice with a discount).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace records {

inline constexpr char kInvoiceDat[] = "invoice.dat";
inline constexpr char kInvoiceTot[] = "invoice.tot";

struct InvoiceLineRecord {
  static constexpr size_t kLength = 105;
  // Offsets of the fields that searches test on the stored bytes.
  static constexpr size_t kInvoiceNoAt = 0;
  static constexpr size_t kSourceKindAt = 7;
  static constexpr size_t kSourceNoAt = 8;
  static constexpr size_t kInvoiceDateAt = 15;
  static constexpr size_t kCustomerCodeAt = 19;
  static constexpr size_t kJobNoAt = 29;
  static constexpr size_t kProductCodeAt = 39;
  static constexpr size_t kLineTypeAt = 72;
  static constexpr size_t kInvoicedByAt = 96;
  static constexpr size_t kPaidByAt = 98;
  static constexpr size_t kPaidFlagAt = 100;

  std::string invoice_no;        // 0, 7
  char source_kind = ' ';        // 7: 'D' from a delivery docket, 'R' from a return
  std::string source_no;         // 8, 7
  int32_t invoice_date = 0;      // 15
  std::string customer_code;     // 19, 10
  std::string job_no;            // 29, 10
  std::string product_code;      // 39, 10
  std::string product_name;      // 49, 23
  char line_type = ' ';          // 72: 'H' hired, 'S' sold
  int32_t unit_price_cents = 0;  // 73
  int32_t quantity = 0;          // 77
  char price_per = ' ';          // 81: blank on dockets' lines
  double line_total_cents = 0;   // 82: whole cents; negative on credit lines
  int16_t days = 0;              // 90
  int32_t date_out = 0;          // 92
  int16_t invoiced_by = 0;       // 96
  int16_t paid_by = 0;           // 98
  char paid_flag = '\0';         // 100: 'Y' once paid in full; 0x00 before
  int32_t date_paid = 0;         // 101

  std::array<uint8_t, kLength> raw{};  // as last read; see MenuConRecord
  void EncodeTo(uint8_t* dst) const;
  static InvoiceLineRecord Decode(const uint8_t* src);
};

struct InvoiceTotalRecord {
  static constexpr size_t kLength = 61;
  // Offsets of the fields that searches test on the stored bytes.
  static constexpr size_t kInvoiceNoAt = 0;
  static constexpr size_t kCustomerCodeAt = 7;

  std::string invoice_no;          // 0, 7
  std::string customer_code;       // 7, 10
  int32_t invoice_date = 0;        // 17
  double invoice_total_cents = 0;  // 21
  double amount_paid_cents = 0;    // 29
  double amount_owing_cents = 0;   // 37
  double last_paid_cents = 0;      // 45
  int32_t date_last_paid = 0;      // 53
  int32_t first_line_record = 0;   // 57

  std::array<uint8_t, kLength> raw{};  // as last read; see MenuConRecord
  void EncodeTo(uint8_t* dst) const;
  static InvoiceTotalRecord Decode(const uint8_t* src);
};

// The discount on one invoice line: rate (in 1/10000) x line total / 10000 in whole
// cents, a half cent going to the even cent.
int64_t LineDiscount(int64_t line_total_cents, int32_t discount_rate);

}  // namespace records
