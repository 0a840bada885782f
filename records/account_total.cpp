#include "records/account_total.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "records/code_index.h"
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

namespace {

std::string_view CodeOf(const uint8_t* rec) {
  return std::string_view(reinterpret_cast<const char*>(rec), kCodeWidth);
}

// The number of the last record whose code is not greater than `code` (0 when every code
// is greater), by binary search on the code; nullopt when a code read is out of order
// with the codes read before it.
std::optional<int32_t> SearchLastNotGreater(platform::SharedFile& file, int32_t count,
                                            std::string_view code) {
  int32_t lo = 0, hi = count + 1;  // code(lo) <= code < code(hi); 0 and count + 1 are virtual
  std::string lo_code, hi_code;
  uint8_t key[kCodeWidth];
  while (hi - lo > 1) {
    const int32_t mid = lo + (hi - lo) / 2;
    file.ReadAt(static_cast<uint64_t>(mid - 1) * AccountTotalRecord::kLength, key);
    const std::string_view at = CodeOf(key);
    if ((lo > 0 && at < lo_code) || (hi <= count && at > hi_code)) return std::nullopt;
    if (at <= code) {
      lo = mid;
      lo_code = at;
    } else {
      hi = mid;
      hi_code = at;
    }
  }
  return lo;
}

void AddTo(AccountTotalRecord* rec, int64_t amount_cents) {
  rec->current_cents += static_cast<double>(amount_cents);
  rec->total_owing_cents += static_cast<double>(amount_cents);
}

}  // namespace

void AddToAccount(platform::SharedFile& account_tot, const std::string& customer_code,
                  const std::string& customer_name, int64_t amount_cents, int32_t month_end) {
  constexpr size_t kLength = AccountTotalRecord::kLength;
  const int32_t n = CountRecords(account_tot, kLength);
  const std::string_view code = customer_code;

  // The customer's record, found by binary search in the sorted file.
  const std::optional<int32_t> found = SearchLastNotGreater(account_tot, n, code);
  if (found && *found > 0) {
    AccountTotalRecord rec;
    ReadRecord(account_tot, *found, &rec);
    if (rec.customer_code == code) {
      AddTo(&rec, amount_cents);
      WriteRecord(account_tot, *found, rec);
      return;
    }
  }

  // No record: walk from the end as a file out of order needs, passing over the greater
  // codes (the records that will move) to the first code not greater. Its own record
  // takes the amount; otherwise the new record goes right after it. On a sorted file the
  // walk reads just the records that move, and where they fit one block, they are read
  // once, in one read, and moved from there.
  bool took = false;
  int32_t after = 0;  // the new record goes at after + 1
  const auto walk_ends_at = [&](const uint8_t* rec, int32_t no) {
    const std::string_view at = CodeOf(rec);
    if (at == code) {
      AccountTotalRecord own = AccountTotalRecord::Decode(rec);
      AddTo(&own, amount_cents);
      WriteRecord(account_tot, no, own);
      took = true;
    } else if (at < code) {
      after = no;
    }
    return at <= code;
  };
  if (found && static_cast<size_t>(n - *found) * kLength <= kShiftBlockBytes) {
    std::vector<uint8_t> tail(static_cast<size_t>(n - *found) * kLength);
    account_tot.ReadAt(static_cast<uint64_t>(*found) * kLength, tail);
    after = *found;  // its code is less: the search read it, and it is not the code
    for (int32_t no = n; no > *found; --no) {
      if (walk_ends_at(tail.data() + static_cast<size_t>(no - *found - 1) * kLength, no)) break;
    }
    if (took) return;
    tail.erase(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(after - *found) * kLength);
    ShiftReadRecordsOn(account_tot, kLength, after + 1, 1, std::move(tail));
  } else {
    BlockScan walk(account_tot, kLength, ScanDirection::kBackward);
    if (found) {
      walk.BlockBytes(std::min(static_cast<size_t>(n - *found + 1) * kLength, kScanBlockBytes));
    }
    int32_t no = 0;
    while (const uint8_t* rec = walk.Next(&no)) {
      if (walk_ends_at(rec, no)) break;
    }
    if (took) return;
    ShiftRecordsOn<AccountTotalRecord>(account_tot, after + 1, n, 1);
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
