// "deposit.dat": one DepositRecord per deposit taken, appended, never removed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/shared_file.h"

namespace records {

inline constexpr char kDepositDat[] = "deposit.dat";

struct DepositRecord {
  static constexpr size_t kLength = 63;
  // Offsets of the fields that searches test on the stored bytes.
  static constexpr size_t kDateTakenAt = 0;
  static constexpr size_t kDocketNoAt = 4;
  static constexpr size_t kCustomerCodeAt = 11;
  static constexpr size_t kClaimedAt = 55;

  int32_t date_taken = 0;     // 0
  std::string docket_no;      // 4, 7
  std::string customer_code;  // 11, 10
  std::string customer_name;  // 21, 30
  int32_t deposit_cents = 0;  // 51
  int32_t claimed_cents = 0;  // 55
  int32_t date_claimed = 0;   // 59: 0 = never claimed

  std::array<uint8_t, kLength> raw{};  // as last read; see MenuConRecord
  void EncodeTo(uint8_t* dst) const;
  static DepositRecord Decode(const uint8_t* src);
};

// A customer's deposit held: the sum over the customer's records (customer_code
// compared as 10 characters) of deposit_cents − claimed_cents, from an open
// "deposit.dat".
int64_t DepositHeldCents(platform::SharedFile& deposits, std::string_view customer_code);
// The same, opening data_dir + "deposit.dat" for reading denying writes for the sum;
// a file that does not exist yet holds nothing.
int64_t DepositHeldCents(const std::string& data_dir, std::string_view customer_code);

}  // namespace records
