// The customer files: "customer.dat" (CustomerRecord, suppliers too), with the code
// index "customer.idx" and the letter start file "customer.sin" (code_index.h).
// Written outside the suite; the suite only reads them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace records {

inline constexpr char kCustomerDat[] = "customer.dat";
inline constexpr char kCustomerIdx[] = "customer.idx";
inline constexpr char kCustomerSin[] = "customer.sin";

struct CustomerRecord {
  static constexpr size_t kLength = 225;

  std::string name;           // 0, 30
  std::string street;         // 30, 30
  std::string suburb;         // 60, 30
  std::string state;          // 90, 8
  std::string postcode;       // 98, 8
  std::string phone;          // 106, 18
  std::string fax;            // 124, 18
  std::string personal_name;  // 142, 20
  std::string notes;          // 162, 30
  std::string notes_2;        // 192, 30
  int16_t discount_rate = 0;  // 222: 1/10000 of an amount taken off discountable lines
  char account_flag = ' ';    // 224: 'N' = no credit account; anything else = account

  bool has_credit_account() const { return account_flag != 'N'; }

  std::array<uint8_t, kLength> raw{};  // as last read; see MenuConRecord
  void EncodeTo(uint8_t* dst) const;
  static CustomerRecord Decode(const uint8_t* src);
};

}  // namespace records
