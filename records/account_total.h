// "account.tot": one AccountTotalRecord per customer, sorted by customer_code.
#pragma once

#include <array>
#include <cstdint>
#include <string>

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

}  // namespace records
