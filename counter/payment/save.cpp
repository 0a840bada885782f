#include "counter/payment/save.h"

#include <algorithm>
#include <set>

#include "counter/payment/payment.h"
#include "platform/shared_file.h"
#include "records/account_total.h"
#include "records/coding.h"
#include "records/deposit.h"
#include "records/invoice.h"
#include "records/numeric.h"
#include "records/record_file.h"

namespace payment {

namespace {

using platform::Access;
using platform::Deny;
using platform::Disposition;

double Stored(int64_t cents) { return static_cast<double>(cents); }

// Takes `amount` off the first bucket, oldest first, whose end date is later than the
// invoice date, and off the total.
void TakeOffAccount(records::AccountTotalRecord& a, int32_t invoice_date, int64_t amount) {
  // A bucket that holds no money (a damaged figure) is left as it stands.
  auto take = [amount](double& bucket) {
    if (records::IsStoredMoney(bucket)) bucket = Stored(StoredCents(bucket) - amount);
  };
  if (invoice_date < a.days90_end_date) {
    take(a.days90_cents);
  } else if (invoice_date < a.days60_end_date) {
    take(a.days60_cents);
  } else if (invoice_date < a.days30_end_date) {
    take(a.days30_cents);
  } else if (invoice_date < a.current_end_date) {
    take(a.current_cents);
  }
  take(a.total_owing_cents);
}

// Marks the lines of invoice `invoice_no` paid, reading "invoice.dat" from its end back
// to the first line of a lower invoice number.
void MarkLinesPaid(platform::SharedFile& lines, const std::string& invoice_no, int16_t user_no,
                   int32_t today) {
  using Scan = records::RecordScan<records::InvoiceLineRecord>;
  Scan scan(lines, Scan::Direction::kBackward);
  records::InvoiceLineRecord line;
  int32_t n = 0;
  while (scan.Next(&line, &n)) {
    if (line.invoice_no < invoice_no) break;
    if (line.invoice_no != invoice_no) continue;
    line.paid_by = user_no;
    line.paid_flag = 'Y';
    line.date_paid = today;
    records::WriteRecord(lines, n, line);
  }
}

}  // namespace

std::vector<records::PaymentRecord> PaymentRecordsOf(const PaymentSave& save) {
  std::vector<records::PaymentRecord> out;
  for (const AllocationEntry& e : save.list) {
    if (e.allocate_cents == 0) continue;
    records::PaymentRecord p;
    p.invoice_no = e.invoice_no;
    p.customer_code = e.customer_code;
    p.date_paid = save.today;
    p.amount_cents = Stored(e.allocate_cents);
    out.push_back(p);
  }
  return out;
}

namespace {

void Put64(std::string& out, int64_t v) {
  const auto u = static_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) out += static_cast<char>(static_cast<uint8_t>(u >> (8 * i)));
}
int64_t Get64(const uint8_t* p) {
  uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(p[i]) << (8 * i);
  return static_cast<int64_t>(u);
}

// code 10, amount 8, deposit 8, today 4, user 2, entries 4, data directory length 2;
// then the data directory and the entries.
constexpr size_t kPayloadHead = 10 + 8 + 8 + 4 + 2 + 4 + 2;

}  // namespace

std::string EncodePayload(const PaymentSave& s) {
  std::string out = records::PadTo(s.customer_code, 10);
  Put64(out, s.amount_cents);
  Put64(out, s.deposit_taken_cents);
  uint8_t small[12];
  records::PutInt32(small, s.today);
  records::PutInt16(small + 4, s.user_no);
  records::PutInt32(small + 6, static_cast<int32_t>(s.list.size()));
  records::PutInt16(small + 10, static_cast<int16_t>(s.data_dir.size()));
  out.append(reinterpret_cast<const char*>(small), sizeof small);
  out += s.data_dir;
  for (const AllocationEntry& e : s.list) {
    uint8_t rec[records::AllocationEntryRecord::kLength];
    e.ToRecord().EncodeTo(rec);
    out.append(reinterpret_cast<const char*>(rec), sizeof rec);
  }
  return out;
}

bool DecodePayload(std::string_view bytes, PaymentSave* s) {
  if (bytes.size() < kPayloadHead) return false;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const int32_t count = records::GetInt32(p + 32);
  const int16_t dir_length = records::GetInt16(p + 36);
  constexpr size_t kEntry = records::AllocationEntryRecord::kLength;
  if (count < 0 || dir_length < 0) return false;
  const size_t entries_at = kPayloadHead + static_cast<size_t>(dir_length);
  if (bytes.size() != entries_at + static_cast<size_t>(count) * kEntry) return false;
  s->data_dir = std::string(bytes.substr(kPayloadHead, static_cast<size_t>(dir_length)));
  s->customer_code = std::string(bytes.substr(0, 10));
  s->amount_cents = Get64(p + 10);
  s->deposit_taken_cents = Get64(p + 18);
  s->today = records::GetInt32(p + 26);
  s->user_no = records::GetInt16(p + 30);
  s->list.clear();
  for (int32_t i = 0; i < count; ++i) {
    s->list.push_back(AllocationEntry::FromRecord(
        records::AllocationEntryRecord::Decode(p + entries_at + static_cast<size_t>(i) * kEntry)));
  }
  return true;
}

SaveResult SavePayment(const PaymentSave& s, platform::StagedSave* journal) {
  const std::string& dir = s.data_dir;
  const bool takes_deposit = s.deposit_taken_cents > 0;
  std::vector<platform::OpenRequest> requests = {
      {dir + records::kInvoiceDat, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
      {dir + records::kInvoiceTot, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
      {dir + records::kAccountTot, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
      {dir + records::kPaymentDat, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
  };
  if (takes_deposit) {
    requests.push_back(
        {dir + records::kDepositDat, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate});
  }
  platform::Group group =
      journal != nullptr ? platform::OpenStage(*journal, requests) : platform::OpenGroup(requests);
  platform::SharedFile& lines_file = group[0];
  platform::SharedFile& totals_file = group[1];
  platform::SharedFile& accounts_file = group[2];
  platform::SharedFile& payments_file = group[3];

  // Everything is worked out in memory first, so that a list another terminal has
  // overtaken writes nothing at all.
  std::vector<records::InvoiceTotalRecord> totals;
  records::ReadRecords(totals_file, 1,
                       records::CountRecords(totals_file, records::InvoiceTotalRecord::kLength),
                       &totals);
  std::vector<records::AccountTotalRecord> accounts;
  records::ReadRecords(accounts_file, 1,
                       records::CountRecords(accounts_file, records::AccountTotalRecord::kLength),
                       &accounts);

  std::set<size_t> totals_changed;
  std::set<size_t> accounts_changed;
  std::vector<std::string> paid_in_full;
  for (const AllocationEntry& e : s.list) {
    const int64_t amount = e.allocate_cents;
    if (amount == 0) continue;
    const auto found = std::find_if(totals.begin(), totals.end(), [&](const auto& t) {
      return t.invoice_no == e.invoice_no && OpenForPayment(t) &&
             StoredCents(t.amount_owing_cents) == e.owing_cents;
    });
    if (found == totals.end()) return SaveResult::kListChanged;
    records::InvoiceTotalRecord& t = *found;
    const int64_t paid = StoredCents(t.amount_paid_cents) + amount;
    const int64_t owing = StoredCents(t.invoice_total_cents) - paid;
    t.amount_paid_cents = Stored(paid);
    t.amount_owing_cents = Stored(owing);
    t.last_paid_cents = Stored(amount);
    t.date_last_paid = s.today;
    totals_changed.insert(static_cast<size_t>(found - totals.begin()));

    const auto account = std::find_if(accounts.begin(), accounts.end(), [&](const auto& a) {
      return a.customer_code == t.customer_code;
    });
    if (account != accounts.end()) {
      TakeOffAccount(*account, t.invoice_date, amount);
      accounts_changed.insert(static_cast<size_t>(account - accounts.begin()));
    }
    if (owing == 0 && StoredCents(t.invoice_total_cents) >= 0) paid_in_full.push_back(t.invoice_no);
  }

  std::vector<records::DepositRecord> deposits;
  const std::string code = records::PadTo(s.customer_code, 10);
  if (takes_deposit) {
    platform::SharedFile& deposit_file = group[4];
    records::ReadRecords(deposit_file, 1,
                         records::CountRecords(deposit_file, records::DepositRecord::kLength),
                         &deposits);
    int64_t held = 0;
    for (const auto& d : deposits) {
      if (d.customer_code == code) held += int64_t{d.deposit_cents} - d.claimed_cents;
    }
    if (s.deposit_taken_cents > held) return SaveResult::kListChanged;
  }

  // The writes, in the order of the save.
  for (size_t i : totals_changed) {
    records::WriteRecord(totals_file, static_cast<int32_t>(i + 1), totals[i]);
  }
  records::AppendRecords(payments_file, PaymentRecordsOf(s));
  for (size_t i : accounts_changed) {
    records::WriteRecord(accounts_file, static_cast<int32_t>(i + 1), accounts[i]);
  }
  for (const std::string& invoice_no : paid_in_full) {
    MarkLinesPaid(lines_file, invoice_no, s.user_no, s.today);
  }
  if (takes_deposit) {
    platform::SharedFile& deposit_file = group[4];
    int64_t to_claim = s.deposit_taken_cents;
    for (size_t i = 0; i < deposits.size() && to_claim > 0; ++i) {
      records::DepositRecord& d = deposits[i];
      if (d.customer_code != code) continue;
      const int64_t drawn = std::min<int64_t>(int64_t{d.deposit_cents} - d.claimed_cents, to_claim);
      if (drawn <= 0) continue;
      d.claimed_cents = static_cast<int32_t>(d.claimed_cents + drawn);
      d.date_claimed = s.today;
      records::WriteRecord(deposit_file, static_cast<int32_t>(i + 1), d);
      to_claim -= drawn;
    }
  }
  if (journal != nullptr) journal->MarkDone(group, kStageFiles);
  // The group's end flushes what was written and commits.
  return SaveResult::kSaved;
}

}  // namespace payment
