#include "counter/payment/save.h"

#include <algorithm>
#include <set>

#include "counter/payment/payment.h"
#include "platform/shared_file.h"
#include "records/account_total.h"
#include "records/coding.h"
#include "records/deposit.h"
#include "records/invoice.h"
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
  auto take = [amount](double& bucket) { bucket = Stored(StoredCents(bucket) - amount); };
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

SaveResult SavePayment(const PaymentSave& s) {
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
  auto group = platform::OpenGroup(requests);
  platform::SharedFile& lines_file = group[0];
  platform::SharedFile& totals_file = group[1];
  platform::SharedFile& accounts_file = group[2];
  platform::SharedFile& payments_file = group[3];

  // Everything is worked out in memory first, so that a list another terminal has
  // overtaken writes nothing at all.
  std::vector<records::InvoiceTotalRecord> totals;
  records::ReadRecords(totals_file, 1, records::CountRecords(totals_file, 61), &totals);
  std::vector<records::AccountTotalRecord> accounts;
  records::ReadRecords(accounts_file, 1, records::CountRecords(accounts_file, 96), &accounts);

  std::set<size_t> totals_changed;
  std::set<size_t> accounts_changed;
  std::vector<std::string> paid_in_full;
  for (const AllocationEntry& e : s.list) {
    const int64_t amount = e.allocate_cents;
    if (amount == 0) continue;
    const auto found = std::find_if(totals.begin(), totals.end(), [&](const auto& t) {
      return t.invoice_no == e.invoice_no && StoredCents(t.amount_owing_cents) == e.owing_cents;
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
    records::ReadRecords(deposit_file, 1, records::CountRecords(deposit_file, 63), &deposits);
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
    deposit_file.Sync();
  }
  lines_file.Sync();
  totals_file.Sync();
  accounts_file.Sync();
  payments_file.Sync();
  return SaveResult::kSaved;
}

}  // namespace payment
