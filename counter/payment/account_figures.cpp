// The figures of the payment screen: the account copied from "account.tot", the last
// payment from "payment.dat", the customer's details and, for a customer without a
// credit account, the deposit held and whether dockets are still out.
#include <cmath>

#include "counter/payment/payment.h"
#include "frame/pictures.h"
#include "platform/shared_file.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/deposit.h"
#include "records/docket_line.h"
#include "records/letter_index.h"
#include "records/payment.h"
#include "records/record_file.h"

namespace payment {

using platform::Access;
using platform::Deny;

// Returns whether the customer has an account total, and fills `first` only then. The matches go
// to the work file in scan order, so `first` is also that file's first record.
bool CopyAccountTotal(frame::Session& session, const std::string& code,
                      records::AccountTotalRecord* first) {
  const std::string work_path = session.WorkFile(kAccountWorkPrefix);
  std::vector<records::AccountTotalRecord> copies;
  {
    // Held denying writes only while the customer's records are read.
    auto account_tot = records::RecordFile<records::AccountTotalRecord>::OpenIfExists(
        session.DataFile(records::kAccountTot), Access::kReadWrite, Deny::kWrite);
    using Scan = records::RecordScan<records::AccountTotalRecord>;
    Scan scan(account_tot, Scan::Direction::kForward);
    // The filter is set just for a code of the full 10 characters; with any other length every
    // record is decoded and the comparison below decides alone.
    if (code.size() == 10) scan.Where(0, code);  // only the customer's are decoded
    records::AccountTotalRecord rec;
    while (scan.Next(&rec)) {
      if (rec.customer_code == code) copies.push_back(rec);
    }
  }
  // Truncated even when nothing matched, so the work file can't keep the totals of a customer
  // looked up before.
  auto work = records::RecordFile<records::AccountTotalRecord>::Open(
      work_path, Access::kReadWrite, Deny::kWrite, platform::Disposition::kCreateTruncate);
  work.AppendAll(copies);
  if (copies.empty()) return false;
  *first = copies.front();
  return true;
}

// Adds up the customer's payments on their latest date, reading from the end of the file. Met in
// that order, 50.00 and 20.00 on one day and then 9.00 on an earlier day give 5000, 7000 and a
// stop at the third. This counts on later payments lying nearer the end: the first earlier date
// ends the search.
void FindLastPayment(const std::string& data_dir, CustomerPass& pass) {
  auto payments = records::RecordFile<records::PaymentRecord>::OpenIfExists(
      frame::PathIn(data_dir, records::kPaymentDat), Access::kRead, Deny::kNone);
  using Scan = records::RecordScan<records::PaymentRecord>;
  Scan scan(payments, Scan::Direction::kBackward);
  records::PaymentRecord rec;
  std::string latest;
  int32_t latest_date = 0;
  int64_t amount = 0;
  while (scan.Next(&rec)) {
    if (rec.customer_code != pass.code) continue;
    const std::string date = frame::NumberDigits(rec.date_paid);
    if (date < latest) break;
    if (date == latest) {
      amount += StoredCents(rec.amount_cents);
    } else {
      amount = StoredCents(rec.amount_cents);
      latest = date;
      latest_date = rec.date_paid;
    }
  }
  pass.last_paid_cents = amount;
  // A sum of 0 shows no date, whether there was no payment or the amounts cancel out.
  pass.last_paid_text = amount != 0 ? frame::DateForm(latest_date) : std::string();
}

// A customer not found leaves `pass` as it came.
void LookUpCustomer(const std::string& data_dir, CustomerPass& pass) {
  records::CustomerRecord rec;
  if (records::LookupByLetterIndex(data_dir, records::kCustomerFiles,
                                   records::CodeIndexRecord::kLength, pass.code, &rec) == 0) {
    return;
  }
  pass.name = rec.name;
  pass.street = rec.street;
  pass.suburb = rec.suburb;
  pass.state = rec.state;
  pass.postcode = rec.postcode;
  pass.phone = rec.phone;
  pass.fax = rec.fax;
  pass.no_credit_account = rec.account_flag == 'N';
}

// Sets `dockets_owing` but never clears it, so it must be false on entry.
void FindDepositFigures(const std::string& data_dir, CustomerPass& pass) {
  pass.deposit_held_cents = records::DepositHeldCents(data_dir, pass.code);
  auto goods_out = records::RecordFile<records::DocketLineRecord>::OpenIfExists(
      frame::PathIn(data_dir, records::kAccoutDat), Access::kRead, Deny::kWrite);
  using Scan = records::RecordScan<records::DocketLineRecord>;
  Scan scan(goods_out, Scan::Direction::kBackward);
  // Only the customer's lines are decoded: the file is held from saves while it is read.
  if (pass.code.size() == 10) scan.Where(records::DocketLineRecord::kCustomerCodeAt, pass.code);
  records::DocketLineRecord line;
  while (scan.Next(&line)) {
    // Any flag but 'Y' counts as still out, a blank included; one such line settles the answer.
    if (line.customer_code == pass.code && line.closed_flag != 'Y') {
      pass.dockets_owing = true;
      return;
    }
  }
}

}  // namespace payment
