/*
 * Codes deposit records and sums what is still held for a customer. The overload taking a
 * directory opens the file and passes it to the one that scans, which reads both amounts from the
 * stored bytes without decoding whole records.
 */
#include "records/deposit.h"

#include <algorithm>

#include "records/code_index.h"
#include "records/coding.h"
#include "records/record_file.h"

namespace records {

void DepositRecord::EncodeTo(uint8_t* dst) const {
  std::copy(raw.begin(), raw.end(), dst);
  PutInt32(dst + 0, date_taken);
  PutText(dst + 4, 7, docket_no);
  PutText(dst + 11, 10, customer_code);
  PutText(dst + 21, 30, customer_name);
  PutInt32(dst + 51, deposit_cents);
  PutInt32(dst + 55, claimed_cents);
  PutInt32(dst + 59, date_claimed);
}

DepositRecord DepositRecord::Decode(const uint8_t* src) {
  DepositRecord r;
  std::copy(src, src + kLength, r.raw.begin());
  r.date_taken = GetInt32(src + 0);
  r.docket_no = GetText(src + 4, 7);
  r.customer_code = GetText(src + 11, 10);
  r.customer_name = GetText(src + 21, 30);
  r.deposit_cents = GetInt32(src + 51);
  r.claimed_cents = GetInt32(src + 55);
  r.date_claimed = GetInt32(src + 59);
  return r;
}

int64_t DepositHeldCents(platform::SharedFile& deposits, std::string_view customer_code) {
  int64_t held = 0;
  RecordScan<DepositRecord> scan(deposits, ScanDirection::kForward);
  // The test is on stored bytes, so the code is first brought to its stored form: AB is sought as
  // AB and eight blanks.
  scan.Where(11, PadTo(customer_code, kCodeWidth));
  while (const uint8_t* rec = scan.NextBytes()) {
    // Widened before subtracting, as the difference of two 32-bit values may not fit in 32 bits.
    // 5000 taken and 2000 claimed add 3000.
    held += int64_t{GetInt32(rec + 51)} - int64_t{GetInt32(rec + 55)};
  }
  return held;
}

int64_t DepositHeldCents(const std::string& data_dir, std::string_view customer_code) {
  platform::SharedFile f;
  // The name is appended directly, so a non-empty data_dir must end in its own separator.
  if (!OpenIfExists(data_dir + kDepositDat, platform::Access::kRead, platform::Deny::kWrite, &f)) {
    return 0;
  }
  return DepositHeldCents(f, customer_code);
}

}  // namespace records
