/*
 * Turns a customer's invoice totals into payment entries, shares the money over them and carries
 * the list to and from its work file. ListOpenTotals makes the first proposal; after that
 * Recalculate works out the proposals afresh from what has been allocated. ListOpenTotals drops
 * damaged totals without a word, so HoldsDamagedOpenTotal has to be asked first if they are to
 * stop the payment.
 */
#include "counter/payment/allocation.h"

#include "counter/payment/payment.h"
#include "frame/pictures.h"
#include "records/coding.h"
#include "records/numeric.h"
#include "records/record_file.h"

namespace payment {

// The record holds cents as doubles, not dollars; FromRecord must take the fields back in the same
// unit.
records::AllocationEntryRecord AllocationEntry::ToRecord() const {
  records::AllocationEntryRecord r;
  r.invoice_no = invoice_no;
  r.customer_code = customer_code;
  r.invoice_date_text = invoice_date_text;
  r.invoice_total_cents = static_cast<double>(total_cents);
  r.amount_paid_cents = static_cast<double>(paid_cents);
  r.amount_owing_cents = static_cast<double>(owing_cents);
  r.allocate_cents = static_cast<double>(allocate_cents);
  r.allocatable_cents = static_cast<double>(allocatable_cents);
  return r;
}

AllocationEntry AllocationEntry::FromRecord(const records::AllocationEntryRecord& rec) {
  AllocationEntry e;
  e.invoice_no = rec.invoice_no;
  e.customer_code = rec.customer_code;
  e.invoice_date_text = rec.invoice_date_text;
  e.total_cents = StoredCents(rec.invoice_total_cents);
  e.paid_cents = StoredCents(rec.amount_paid_cents);
  e.owing_cents = StoredCents(rec.amount_owing_cents);
  e.allocate_cents = StoredCents(rec.allocate_cents);
  e.allocatable_cents = StoredCents(rec.allocatable_cents);
  return e;
}

bool OpenForPayment(const records::InvoiceTotalRecord& t) {
  return records::IsStoredMoney(t.invoice_total_cents) &&
         records::IsStoredMoney(t.amount_paid_cents) &&
         records::IsStoredMoney(t.amount_owing_cents);
}

// The code is padded because stored codes are compared at their full width of 10.
bool HoldsDamagedOpenTotal(const std::vector<records::InvoiceTotalRecord>& totals,
                           const std::string& customer_code) {
  const std::string code = records::PadTo(customer_code, 10);
  for (const records::InvoiceTotalRecord& t : totals) {
    // A NaN owing is not 0: it is a total the list would hold.
    if (t.customer_code == code && t.amount_owing_cents != 0 && !OpenForPayment(t)) return true;
  }
  return false;
}

AllocationList ListOpenTotals(const std::vector<records::InvoiceTotalRecord>& totals,
                              const std::string& customer_code, int64_t amount_cents) {
  const std::string code = records::PadTo(customer_code, 10);
  AllocationList list;
  int64_t to_share = amount_cents;
  for (const records::InvoiceTotalRecord& t : totals) {
    const int64_t owing = StoredCents(t.amount_owing_cents);
    if (t.customer_code != code || owing == 0 || !OpenForPayment(t)) continue;
    AllocationEntry e;
    e.invoice_no = t.invoice_no;
    e.customer_code = t.customer_code;
    e.invoice_date_text = frame::DateForm(t.invoice_date);
    e.total_cents = StoredCents(t.invoice_total_cents);
    e.paid_cents = StoredCents(t.amount_paid_cents);
    e.owing_cents = owing;
    // With 10000 to share over owings of 6000, -2000 and 9000, the shares are 6000, -2000 and
    // 6000: the credit lifts the 4000 left to 6000. A credit met after the money has run out still
    // passes this test, as 0 is more than a negative owing, and frees money for the entries below
    // it.
    if (to_share > owing) {
      e.allocatable_cents = owing;
      to_share -= owing;
    } else {
      e.allocatable_cents = to_share;
      to_share = 0;
    }
    list.push_back(e);
  }
  return list;
}

bool Recalculate(AllocationList& list, size_t current, int64_t amount_cents) {
  int64_t left = amount_cents;
  // Entries above `current` count here too: their allocations stay, though they are proposed
  // nothing more.
  for (const AllocationEntry& e : list) left -= e.allocate_cents;
  for (size_t i = 0; i < list.size(); ++i) {
    AllocationEntry& e = list[i];
    if (i < current) {
      e.allocatable_cents = 0;
      continue;
    }
    // Amount 10000, owings 6000, 5000 and 3000, 2000 allocated to the first and `current` 1: 8000
    // is left, the second gets 5000 and the third 3000, so nothing is over. From `current` 2, 5000
    // would be over. A credit not yet allocated has a negative `d`, which adds to `left`.
    const int64_t d = e.owing_cents - e.allocate_cents;
    if (d < left) {
      e.allocatable_cents = d;
      left -= d;
    } else {
      e.allocatable_cents = left;
      left = 0;
    }
  }
  return left != 0;
}

AllocationList ReadAllocationList(const std::string& path, const std::string& data_dir) {
  auto file = records::RecordFile<records::AllocationEntryRecord>::OpenIfExists(
      path, platform::Access::kRead, platform::Deny::kNone);
  AllocationList list;
  if (file.Count() == 0) return list;
  int32_t totals = 0;
  {
    platform::SharedFile totals_file;
    records::OpenIfExists(data_dir + records::kInvoiceTot, platform::Access::kRead,
                          platform::Deny::kNone, &totals_file);
    totals = records::CountRecords(totals_file, records::InvoiceTotalRecord::kLength);
  }
  // Checked before the block is read, so a list file of impossible length is not loaded.
  if (!records::WithinRecordBound(file.file(), records::AllocationEntryRecord::kLength,
                                  static_cast<uint64_t>(totals))) {
    return list;
  }
  std::vector<records::AllocationEntryRecord> recs;
  file.ReadBlock(1, file.Count(), &recs);
  for (const auto& r : recs) list.push_back(AllocationEntry::FromRecord(r));
  return list;
}

// Without `anew` the file is never shortened, so the list must not have fewer entries than the
// file already holds. The file is opened before the empty check so that an empty list with `anew`
// still clears it.
void WriteAllocationList(const std::string& path, const AllocationList& list, bool anew) {
  platform::SharedFile file = platform::SharedFile::Open(
      path, platform::Access::kReadWrite, platform::Deny::kWrite,
      anew ? platform::Disposition::kCreateTruncate : platform::Disposition::kOpenOrCreate);
  if (list.empty()) return;
  std::vector<uint8_t> bytes(list.size() * records::AllocationEntryRecord::kLength);
  for (size_t i = 0; i < list.size(); ++i) {
    list[i].ToRecord().EncodeTo(bytes.data() + i * records::AllocationEntryRecord::kLength);
  }
  file.WriteAt(0, bytes);
}

}  // namespace payment
