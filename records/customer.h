// The customer files: "customer.dat" (CustomerRecord, suppliers too), with the code
// index "customer.idx" and the letter start file "customer.sin" (code_index.h).
// Written outside the suite; the suite only reads them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "records/address_block.h"

namespace records {

inline constexpr char kCustomerDat[] = "customer.dat";
inline constexpr char kCustomerIdx[] = "customer.idx";
inline constexpr char kCustomerSin[] = "customer.sin";

struct CustomerRecord : AddressBlock {
  static constexpr size_t kLength = 225;

  // 0-221: name, street, suburb, state, postcode, phone, fax, personal_name, notes,
  // notes_2 (address_block.h).
  int16_t discount_rate = 0;  // 222: 1/10000 of an amount taken off discountable lines
  char account_flag = ' ';    // 224: 'N' = no credit account; anything else = account

  bool has_credit_account() const { return account_flag != 'N'; }

  std::array<uint8_t, kLength> raw{};  // as last read; see MenuConRecord
  void EncodeTo(uint8_t* dst) const;
  static CustomerRecord Decode(const uint8_t* src);
};

}  // namespace records
