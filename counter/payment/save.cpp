#include "counter/payment/save.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <set>
#include <utility>

#include "counter/payment/invoice_lines.h"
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

// The records of a file held by the save that carry one of `keys` in their text field at
// `offset` of `width` bytes (one the save never changes), read in blocks in one pass and
// decoded as they are kept; a record taken keeps the changes made to it. Only those
// records are kept, however long the file.
template <class R>
class HeldRecords {
 public:
  HeldRecords(platform::SharedFile& file, size_t offset, size_t width,
              const std::set<std::string, std::less<>>& keys)
      : offset_(offset), width_(width) {
    if (keys.empty() || offset + width > R::kLength) return;
    records::BlockScan scan(file, R::kLength, records::ScanDirection::kForward);
    int32_t n = 0;
    while (const uint8_t* rec = scan.Next(&n)) {
      const std::string_view key(reinterpret_cast<const char*>(rec + offset), width);
      if (keys.find(key) != keys.end()) kept_.emplace(static_cast<size_t>(n - 1), R::Decode(rec));
    }
  }

  // Record i (from 0), as changed so far: one the pass kept.
  R& operator[](size_t i) { return kept_.at(i); }
  // The first record holding `key` (in the field the pass read) that passes `test` as
  // changed so far.
  template <class Test>
  std::optional<size_t> Find(std::string_view key, Test test) {
    if (key.size() != width_) return std::nullopt;
    for (auto& [i, rec] : kept_) {
      if (std::memcmp(rec.raw.data() + offset_, key.data(), width_) != 0) continue;
      if (test(rec)) return i;
    }
    return std::nullopt;
  }
  // The keys of the records kept, read at `offset` of `width` bytes.
  std::set<std::string, std::less<>> KeysAt(size_t offset, size_t width) const {
    std::set<std::string, std::less<>> out;
    for (const auto& [i, rec] : kept_) {
      out.emplace(reinterpret_cast<const char*>(rec.raw.data() + offset), width);
    }
    return out;
  }

 private:
  size_t offset_, width_;
  std::map<size_t, R> kept_;
};

// The invoices the save would pay in full (an allocation of all the entry owes on an
// invoice, not a credit), had no other terminal changed them since the list was made.
std::vector<std::string> LikelyPaidInFull(const AllocationList& list) {
  std::vector<std::string> out;
  for (const AllocationEntry& e : list) {
    if (e.allocate_cents != 0 && e.allocate_cents == e.owing_cents && e.total_cents >= 0) {
      out.push_back(e.invoice_no);
    }
  }
  return out;
}

// The lines of each of `paid_in_full` in "invoice.dat" (`lines`, held by the save) with
// what they hold now. `before`, searched before the save took the file, had found the
// lines of the likely ones among its first `searched` records: invoice lines are only
// ever appended and no save changes their invoice numbers, so what it found stands, and
// only the lines appended since are searched here; each line found is read again, and
// where one no longer carries its number, or the file no longer ends where it was
// searched (a file replaced, or lines undone, meanwhile), the invoice is searched afresh.
std::vector<std::pair<int32_t, records::InvoiceLineRecord>> LinesToMark(
    platform::SharedFile& lines, const std::vector<std::string>& paid_in_full,
    const InvoiceLinesSearch& before, const records::SearchedEnd& end) {
  std::vector<std::pair<int32_t, records::InvoiceLineRecord>> out;
  const int32_t searched = end.count;
  const int32_t count = records::CountRecords(lines, records::InvoiceLineRecord::kLength);
  const bool end_stands = records::EndStands(lines, records::InvoiceLineRecord::kLength, end);
  InvoiceLinesSearch since(paid_in_full);
  if (count > searched) since.Search(lines, searched + 1);
  for (const std::string& no : paid_in_full) {
    std::vector<int32_t> found = since.Records(no);
    const bool known = before.Has(no) && end_stands;
    if (!since.Stopped(no) && known) {
      for (int32_t n : before.Records(no)) found.push_back(n);
    }
    std::vector<std::pair<int32_t, records::InvoiceLineRecord>> marked;
    bool stands = true;
    for (int32_t n : found) {
      records::InvoiceLineRecord line;
      if (!records::ReadRecord(lines, n, &line) || line.invoice_no != no) {
        stands = false;
        break;
      }
      marked.emplace_back(n, line);
    }
    if (!known || !stands) {
      InvoiceLinesSearch afresh({no});
      afresh.Search(lines, 1);
      marked.clear();
      for (int32_t n : afresh.Records(no)) {
        records::InvoiceLineRecord line;
        records::ReadRecord(lines, n, &line);
        marked.emplace_back(n, line);
      }
    }
    out.insert(out.end(), marked.begin(), marked.end());
  }
  return out;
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

// code 10, amount 8, deposit 8, today 4, user 2, entries 4, a length 2 and that many
// bytes, then the entries. The length is 0: an earlier build kept its data directory's
// path there, which is passed over.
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
  records::PutInt16(small + 10, 0);
  out.append(reinterpret_cast<const char*>(small), sizeof small);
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
  const int16_t passed_over = records::GetInt16(p + 36);
  constexpr size_t kEntry = records::AllocationEntryRecord::kLength;
  if (count < 0 || passed_over < 0) return false;
  const size_t entries_at = kPayloadHead + static_cast<size_t>(passed_over);
  if (bytes.size() != entries_at + static_cast<size_t>(count) * kEntry) return false;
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
  const auto in_dir = [&](const char* name) { return frame::PathIn(s.data_dir, name); };
  // The long search, from the end of "invoice.dat" back to the lines of the invoices
  // paid in full, is made before the files are held, so that other terminals' saves do
  // not wait on it.
  InvoiceLinesSearch lines_before(LikelyPaidInFull(s.list));
  records::SearchedEnd lines_end;
  {
    platform::SharedFile lines;
    if (records::OpenIfExists(in_dir(records::kInvoiceDat), Access::kRead, Deny::kNone, &lines)) {
      lines_end = records::EndOfRecords(lines, records::InvoiceLineRecord::kLength);
      lines_before.Search(lines, 1, lines_end.count);
    }
  }
  const bool takes_deposit = s.deposit_taken_cents > 0;
  std::vector<platform::OpenRequest> requests = {
      {in_dir(records::kInvoiceDat), Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
      {in_dir(records::kInvoiceTot), Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
      {in_dir(records::kAccountTot), Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
      {in_dir(records::kPaymentDat), Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
  };
  if (takes_deposit) {
    requests.push_back({in_dir(records::kDepositDat), Access::kReadWrite, Deny::kWrite,
                        Disposition::kOpenOrCreate});
  }
  platform::Group group =
      journal != nullptr ? platform::OpenStage(*journal, requests) : platform::OpenGroup(requests);
  platform::SharedFile& lines_file = group[0];
  platform::SharedFile& totals_file = group[1];
  platform::SharedFile& accounts_file = group[2];
  platform::SharedFile& payments_file = group[3];

  // Everything is worked out in memory first, so that a list another terminal has
  // overtaken writes nothing at all. Each file is read in one pass of large blocks, and
  // only the records the entries may find by their stored keys are kept: the totals of
  // the list's invoice numbers, then the accounts of those totals' customers.
  std::set<std::string, std::less<>> invoice_nos;
  for (const AllocationEntry& e : s.list) {
    if (e.allocate_cents != 0) invoice_nos.insert(e.invoice_no);
  }
  HeldRecords<records::InvoiceTotalRecord> totals(
      totals_file, records::InvoiceTotalRecord::kInvoiceNoAt, 7, invoice_nos);
  HeldRecords<records::AccountTotalRecord> accounts(
      accounts_file, 0, 10,
      totals.KeysAt(records::InvoiceTotalRecord::kCustomerCodeAt, 10));

  std::set<size_t> totals_changed;
  std::set<size_t> accounts_changed;
  std::vector<std::string> paid_in_full;
  for (const AllocationEntry& e : s.list) {
    const int64_t amount = e.allocate_cents;
    if (amount == 0) continue;
    const std::optional<size_t> found =
        totals.Find(e.invoice_no, [&](const records::InvoiceTotalRecord& t) {
          return OpenForPayment(t) && StoredCents(t.amount_owing_cents) == e.owing_cents;
        });
    if (!found) return SaveResult::kListChanged;
    records::InvoiceTotalRecord& t = totals[*found];
    const int64_t paid = StoredCents(t.amount_paid_cents) + amount;
    const int64_t owing = StoredCents(t.invoice_total_cents) - paid;
    t.amount_paid_cents = Stored(paid);
    t.amount_owing_cents = Stored(owing);
    t.last_paid_cents = Stored(amount);
    t.date_last_paid = s.today;
    totals_changed.insert(*found);

    const std::optional<size_t> account =
        accounts.Find(t.customer_code, [](const records::AccountTotalRecord&) { return true; });
    if (account) {
      TakeOffAccount(accounts[*account], t.invoice_date, amount);
      accounts_changed.insert(*account);
    }
    if (owing == 0 && StoredCents(t.invoice_total_cents) >= 0) paid_in_full.push_back(t.invoice_no);
  }

  // The customer's deposits, with their record numbers, in file order.
  std::vector<std::pair<int32_t, records::DepositRecord>> deposits;
  const std::string code = records::PadTo(s.customer_code, 10);
  if (takes_deposit) {
    records::RecordScan<records::DepositRecord> scan(group[4], records::ScanDirection::kForward);
    scan.Where(records::DepositRecord::kCustomerCodeAt, code);
    records::DepositRecord d;
    int32_t n = 0;
    int64_t held = 0;
    while (scan.Next(&d, &n)) {
      held += int64_t{d.deposit_cents} - d.claimed_cents;
      deposits.emplace_back(n, d);
    }
    if (s.deposit_taken_cents > held) return SaveResult::kListChanged;
  }

  // Every read is made before the first write, so that the group's writes go in one
  // batch behind one flush of its journal.
  const std::vector<std::pair<int32_t, records::InvoiceLineRecord>> to_mark =
      LinesToMark(lines_file, paid_in_full, lines_before, lines_end);

  // The writes, in the order of the save.
  for (size_t i : totals_changed) {
    records::WriteRecord(totals_file, static_cast<int32_t>(i + 1), totals[i]);
  }
  records::AppendRecords(payments_file, PaymentRecordsOf(s));
  for (size_t i : accounts_changed) {
    records::WriteRecord(accounts_file, static_cast<int32_t>(i + 1), accounts[i]);
  }
  for (auto [n, line] : to_mark) {
    line.paid_by = s.user_no;
    line.paid_flag = 'Y';
    line.date_paid = s.today;
    records::WriteRecord(lines_file, n, line);
  }
  if (takes_deposit) {
    platform::SharedFile& deposit_file = group[4];
    int64_t to_claim = s.deposit_taken_cents;
    for (size_t i = 0; i < deposits.size() && to_claim > 0; ++i) {
      auto& [n, d] = deposits[i];
      const int64_t drawn = std::min<int64_t>(int64_t{d.deposit_cents} - d.claimed_cents, to_claim);
      if (drawn <= 0) continue;
      d.claimed_cents = static_cast<int32_t>(d.claimed_cents + drawn);
      d.date_claimed = s.today;
      records::WriteRecord(deposit_file, n, d);
      to_claim -= drawn;
    }
  }
  if (journal != nullptr) journal->MarkDone(group, kStageFiles);
  // The group's end flushes what was written and commits.
  return SaveResult::kSaved;
}

}  // namespace payment
