#include "records/account_total.h"

#include <algorithm>
#include <vector>

#include "records/coding.h"
#include "records/record_file.h"

namespace records {

void AccountTotalRecord::EncodeTo(uint8_t* dst) const {
  std::copy(raw.begin(), raw.end(), dst);
  PutText(dst + 0, 10, customer_code);
  PutText(dst + 10, 30, customer_name);
  PutDouble(dst + 40, days90_cents);
  PutInt32(dst + 48, days90_end_date);
  PutDouble(dst + 52, days60_cents);
  PutInt32(dst + 60, days60_end_date);
  PutDouble(dst + 64, days30_cents);
  PutInt32(dst + 72, days30_end_date);
  PutDouble(dst + 76, current_cents);
  PutInt32(dst + 84, current_end_date);
  PutDouble(dst + 88, total_owing_cents);
}

AccountTotalRecord AccountTotalRecord::Decode(const uint8_t* src) {
  AccountTotalRecord r;
  std::copy(src, src + kLength, r.raw.begin());
  r.customer_code = GetText(src + 0, 10);
  r.customer_name = GetText(src + 10, 30);
  r.days90_cents = GetDouble(src + 40);
  r.days90_end_date = GetInt32(src + 48);
  r.days60_cents = GetDouble(src + 52);
  r.days60_end_date = GetInt32(src + 60);
  r.days30_cents = GetDouble(src + 64);
  r.days30_end_date = GetInt32(src + 72);
  r.current_cents = GetDouble(src + 76);
  r.current_end_date = GetInt32(src + 84);
  r.total_owing_cents = GetDouble(src + 88);
  return r;
}

void AddToAccount(platform::SharedFile& account_tot, const std::string& customer_code,
                  const std::string& customer_name, int64_t amount_cents, int32_t month_end) {
  const int32_t n = CountRecords(account_tot, AccountTotalRecord::kLength);
  // Walk from the end: records with greater codes are passed over (they will move),
  // the customer's own record takes the amount, a smaller code ends the walk.
  int32_t after = n;  // the new record goes at after + 1
  std::vector<AccountTotalRecord> greater;
  while (after >= 1) {
    AccountTotalRecord rec;
    ReadRecord(account_tot, after, &rec);
    if (rec.customer_code == customer_code) {
      rec.current_cents += static_cast<double>(amount_cents);
      rec.total_owing_cents += static_cast<double>(amount_cents);
      WriteRecord(account_tot, after, rec);
      return;
    }
    if (rec.customer_code < customer_code) break;
    greater.push_back(rec);
    --after;
  }
  // greater[0] is record n; move each one place on, the last first.
  for (size_t i = 0; i < greater.size(); ++i) {
    WriteRecord(account_tot, n + 1 - static_cast<int32_t>(i), greater[i]);
  }
  AccountTotalRecord added;
  added.customer_code = customer_code;
  added.customer_name = customer_name;
  added.current_cents = static_cast<double>(amount_cents);
  added.total_owing_cents = static_cast<double>(amount_cents);
  added.current_end_date = month_end;
  WriteRecord(account_tot, after + 1, added);
}

}  // namespace records
