#include "counter/credits/return_save.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "counter/credits/credits.h"
#include "counter/documents/print_settings.h"
#include "counter/documents/returns.h"
#include "frame/activity_log.h"
#include "frame/date_arith.h"
#include "frame/edit_field.h"
#include "frame/print_spool.h"
#include "frame/screen_kit.h"
#include "platform/shared_file.h"
#include "records/account_total.h"
#include "records/coding.h"
#include "records/invoice.h"
#include "records/number_index.h"
#include "records/numeric.h"
#include "records/record_file.h"
#include "records/stock_movement.h"
#include "records/text_file.h"

namespace credits {

namespace {

using platform::Access;
using platform::Deny;
using platform::Disposition;
using records::DocketLineRecord;
using records::InvoiceLineRecord;

constexpr std::string_view kSpoolPrefix = "ret.";

// Stages of the save journal.
constexpr int kStageReturn = 0;   // value: the return number
constexpr int kStageInvoice = 1;  // value: the credit invoice number (0: none)
constexpr int kStageStock = 2;    // value: work lines settled so far
constexpr int kStageLogged = 3;

// ---- the payload ----

void PutString(std::string* out, std::string_view s) {
  uint8_t len[4];
  records::PutInt32(len, static_cast<int32_t>(s.size()));
  out->append(reinterpret_cast<const char*>(len), 4);
  out->append(s);
}
void PutInt(std::string* out, int32_t v) {
  uint8_t b[4];
  records::PutInt32(b, v);
  out->append(reinterpret_cast<const char*>(b), 4);
}

class Reader {
 public:
  explicit Reader(std::string_view b) : b_(b) {}
  bool Int(int32_t* v) {
    if (b_.size() < 4) return false;
    *v = records::GetInt32(reinterpret_cast<const uint8_t*>(b_.data()));
    b_.remove_prefix(4);
    return true;
  }
  bool String(std::string* s) {
    int32_t n = 0;
    if (!Int(&n) || n < 0 || static_cast<size_t>(n) > b_.size()) return false;
    *s = std::string(b_.substr(0, static_cast<size_t>(n)));
    b_.remove_prefix(static_cast<size_t>(n));
    return true;
  }

 private:
  std::string_view b_;
};

void PutParty(std::string* out, const documents::Party& p) {
  for (const std::string* s : {&p.code, &p.name, &p.street, &p.suburb, &p.state, &p.postcode,
                               &p.phone, &p.fax}) {
    PutString(out, *s);
  }
}
bool GetParty(Reader& in, documents::Party* p) {
  for (std::string* s : {&p->code, &p->name, &p->street, &p->suburb, &p->state, &p->postcode,
                         &p->phone, &p->fax}) {
    if (!in.String(s)) return false;
  }
  return true;
}

// ---- the first stage ----

// Fields a docket line's copy in the work file shares with the docket line as it stands
// now: all but the marks of this return.
std::string ComparableBytes(DocketLineRecord line) {
  line.qty_returned = 0;
  line.return_done_date = 0;
  std::string b(DocketLineRecord::kLength, '\0');
  line.EncodeTo(reinterpret_cast<uint8_t*>(b.data()));
  return b;
}

bool SameLines(const std::vector<DocketLineRecord>& a, const std::vector<DocketLineRecord>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ComparableBytes(a[i]) != ComparableBytes(b[i])) return false;
  }
  return true;
}

DocketLineRecord ReturnLineOf(const DocketLineRecord& w, const std::string& return_no,
                              const ReturnInHand& r) {
  DocketLineRecord line = w;
  line.cross_ref = w.doc_no;
  line.doc_no = return_no;
  line.deliver_code = records::PadTo(records::kClearedCode, 10);
  line.return_done_date = r.today;
  line.date_in = r.today;
  line.time_in = r.time_now;
  line.received_by = r.user_no;
  line.closed_flag = 'Y';
  return line;
}

// A docket's lines in one ledger, with their record numbers.
struct LedgerLines {
  std::vector<DocketLineRecord> lines;
  std::vector<int32_t> record_nos;
};

LedgerLines DocketLinesFrom(platform::SharedFile& file, int32_t from, const std::string& number,
                            bool stop_past) {
  LedgerLines out;
  records::RecordScan<DocketLineRecord> scan(file, records::ScanDirection::kForward, from);
  if (!stop_past) scan.WhereText(0, 7, number);
  DocketLineRecord line;
  int32_t n = 0;
  while (scan.Next(&line, &n)) {
    if (line.doc_no > number) {
      if (stop_past) break;
      continue;
    }
    if (line.doc_no != number) continue;
    out.lines.push_back(line);
    out.record_nos.push_back(n);
  }
  return out;
}

int32_t DocketFirstRecord(platform::SharedFile& index, const std::string& number) {
  records::RecordScan<records::NumberIndexRecord> scan(index, records::ScanDirection::kForward);
  records::NumberIndexRecord entry;
  while (scan.Next(&entry) && entry.number <= number) {
    if (entry.number == number) return entry.first_record;
  }
  return 0;
}

// What the save looked for in the two long files before it held them: where the
// docket's lines lie in "accout.dat" and which "D" line of "invoice.dat" each work line
// credits (0: none), among the records each file had when it was searched. Lines are
// only ever appended to both files, and no save changes the numbers, codes and prices
// they are found by, so while a file still ends where it was searched, under the hold
// only the lines appended since are searched, and each line found is read again as it
// stands; otherwise it is searched afresh.
struct SearchedBefore {
  records::SearchedEnd goods_out_end;
  std::vector<int32_t> goods_out;
  records::SearchedEnd invoice_end;
  std::vector<int32_t> credited;  // per work line
};

// The docket's lines in "accout.dat" (held): those found before the hold, read again,
// and those appended since; the whole file is searched again when it no longer ends
// where it was searched or one found before no longer is the docket's (a file replaced,
// or lines undone, meanwhile).
LedgerLines GoodsOutLines(platform::SharedFile& accout, const std::string& number,
                          const SearchedBefore& before) {
  const int32_t count = records::CountRecords(accout, DocketLineRecord::kLength);
  const int32_t searched = before.goods_out_end.count;
  if (!records::EndStands(accout, DocketLineRecord::kLength, before.goods_out_end)) {
    return DocketLinesFrom(accout, 1, number, false);
  }
  LedgerLines out;
  for (int32_t n : before.goods_out) {
    DocketLineRecord line;
    if (!records::ReadRecord(accout, n, &line) || line.doc_no != number) {
      return DocketLinesFrom(accout, 1, number, false);
    }
    out.lines.push_back(line);
    out.record_nos.push_back(n);
  }
  if (count > searched) {
    LedgerLines since = DocketLinesFrom(accout, searched + 1, number, false);
    out.lines.insert(out.lines.end(), since.lines.begin(), since.lines.end());
    out.record_nos.insert(out.record_nos.end(), since.record_nos.begin(), since.record_nos.end());
  }
  return out;
}

// Marks the docket lines that goods came back against, in "docket.dat" (from the
// docket's first line) and in "accout.dat". Each returned line books against the first
// line of the same product and unit price that still has that much out; its twin in
// "accout.dat" is the line at the same place among the docket's lines of that product
// and price.
struct DocketLedgers {
  bool found = false;  // whether the docket is in "docket.dat"
  LedgerLines docket;
  LedgerLines out;
};

// The docket's lines in "docket.dat" (from its first line) and in "accout.dat", read
// before the save writes anything, so that its writes go behind one flush.
DocketLedgers ReadDocketLedgers(platform::SharedFile& docket_idx, platform::SharedFile& docket_dat,
                                platform::SharedFile& accout, const ReturnInHand& r,
                                const SearchedBefore& before) {
  DocketLedgers l;
  const std::string number = r.docket_no();
  const int32_t first = DocketFirstRecord(docket_idx, number);
  if (first < 1 || first > records::CountRecords(docket_dat, DocketLineRecord::kLength)) return l;
  l.found = true;
  l.docket = DocketLinesFrom(docket_dat, first, number, true);
  l.out = GoodsOutLines(accout, number, before);
  return l;
}

void MarkDocketLines(DocketLedgers& ledgers, platform::SharedFile& docket_dat,
                     platform::SharedFile& accout, const ReturnInHand& r,
                     const std::string& return_no) {
  if (!ledgers.found) return;
  LedgerLines& docket = ledgers.docket;
  LedgerLines& out = ledgers.out;
  for (const DocketLineRecord& w : r.work) {
    if (!IsMarked(w)) continue;
    size_t place = 0;
    bool found = false;
    size_t at = 0;
    for (size_t i = 0; i < docket.lines.size(); ++i) {
      const DocketLineRecord& d = docket.lines[i];
      if (d.product_code != w.product_code || d.unit_price_cents != w.unit_price_cents) continue;
      if (int64_t{d.qty_out} - d.qty_returned >= w.qty_returned) {
        found = true;
        at = i;
        break;
      }
      ++place;
    }
    if (!found) continue;
    // A count that would leave its 32 bits (a damaged ledger line) is left as it stands.
    auto mark = [&](DocketLineRecord& d) {
      const int64_t returned = int64_t{d.qty_returned} + w.qty_returned;
      if (returned > INT32_MAX || returned < INT32_MIN) return false;
      d.qty_returned = static_cast<int32_t>(returned);
      d.return_done_date = r.today;
      d.date_in = r.today;
      d.time_in = r.time_now;
      d.cross_ref = return_no;
      d.received_by = r.user_no;
      d.closed_flag = 'Y';
      return true;
    };
    DocketLineRecord& d = docket.lines[at];
    if (mark(d)) {
      d.deliver_code = records::PadTo(records::kClearedCode, 10);
      records::WriteRecord(docket_dat, docket.record_nos[at], d);
    }

    size_t seen = 0;
    for (size_t i = 0; i < out.lines.size(); ++i) {
      DocketLineRecord& o = out.lines[i];
      if (o.product_code != w.product_code || o.unit_price_cents != w.unit_price_cents) continue;
      if (seen++ == place) {
        if (mark(o)) records::WriteRecord(accout, out.record_nos[i], o);
        break;
      }
    }
  }
}

// ---- the credit invoice ----

// The first "D" line of "invoice.dat" that a work line credits: its docket, job,
// product and unit price.
bool Credits(const InvoiceLineRecord& inv, const DocketLineRecord& w) {
  return inv.source_kind == 'D' && inv.source_no == records::PadTo(w.doc_no, 7) &&
         inv.job_no == w.job_no && inv.product_code == w.product_code &&
         inv.unit_price_cents == w.unit_price_cents;
}

// The first such line from record `from` on, with its record number in *at.
std::optional<InvoiceLineRecord> CreditedLine(platform::SharedFile& invoice_dat,
                                              const DocketLineRecord& w, int32_t from = 1,
                                              int32_t* at = nullptr) {
  records::RecordScan<InvoiceLineRecord> scan(invoice_dat, records::ScanDirection::kForward, from);
  scan.Where(7, "D").WhereText(8, 7, w.doc_no);
  InvoiceLineRecord inv;
  int32_t n = 0;
  while (scan.Next(&inv, &n)) {
    if (inv.job_no == w.job_no && inv.product_code == w.product_code &&
        inv.unit_price_cents == w.unit_price_cents) {
      if (at != nullptr) *at = n;
      return inv;
    }
  }
  return std::nullopt;
}

// The line work line `i` credits, in "invoice.dat" (held): the one found before the
// hold, read again, or else the first among the lines appended since.
std::optional<InvoiceLineRecord> CreditedLineUnderHold(platform::SharedFile& invoice_dat,
                                                       const DocketLineRecord& w, size_t i,
                                                       const SearchedBefore& before) {
  const int32_t count = records::CountRecords(invoice_dat, InvoiceLineRecord::kLength);
  const int32_t searched = before.invoice_end.count;
  const int32_t found = i < before.credited.size() ? before.credited[i] : 0;
  if (!records::EndStands(invoice_dat, InvoiceLineRecord::kLength, before.invoice_end)) {
    return CreditedLine(invoice_dat, w);
  }
  if (found > 0) {
    InvoiceLineRecord inv;
    if (records::ReadRecord(invoice_dat, found, &inv) && Credits(inv, w)) return inv;
    return CreditedLine(invoice_dat, w);
  }
  if (count == searched) return std::nullopt;
  return CreditedLine(invoice_dat, w, searched + 1);
}

bool IsMoneyCredit(const DocketLineRecord& w) {
  return records::TrimRight(w.product_code) == records::kMoneyCreditCode;
}

// Writes the credit invoice of the return's already invoiced lines; its number, or 0
// when no line had anything to credit.
int32_t WriteCreditInvoice(platform::SharedFile& invoice_idx, platform::SharedFile& invoice_dat,
                           platform::SharedFile& invoice_tot, platform::SharedFile& account_tot,
                           const ReturnInHand& r, const std::string& return_no,
                           const SearchedBefore& before) {
  std::optional<records::AllocatedNumber> number;
  std::vector<InvoiceLineRecord> lines;
  int64_t gross = 0;
  int64_t discount = 0;
  for (size_t i = 0; i < r.work.size(); ++i) {
    const DocketLineRecord& w = r.work[i];
    if (!IsMarked(w) || w.closed_flag != 'Y') continue;
    InvoiceLineRecord c;
    if (IsMoneyCredit(w)) {
      c.job_no = std::string(10, ' ');
      c.product_code = records::PadTo(records::kMoneyCreditCode, 10);
      c.product_name = records::PadTo(records::kMoneyCreditName, 23);
      c.line_type = 'H';
      c.unit_price_cents = w.unit_price_cents;
      c.quantity = 1;
      c.price_per = 'D';
      c.days = 0;
      c.date_out = r.today;
      c.line_total_cents = -static_cast<double>(w.unit_price_cents);
    } else {
      const std::optional<InvoiceLineRecord> d = CreditedLineUnderHold(invoice_dat, w, i, before);
      if (!d) continue;  // nothing was invoiced to credit
      c = *d;
      if (w.line_type == 'H') {
        c.line_total_cents = -static_cast<double>(w.return_done_date);
      } else if (d->quantity != w.qty_returned) {
        // One of several lines of the same product and price: what comes back now.
        c.quantity = w.qty_returned;
        c.line_total_cents = -static_cast<double>(int64_t{d->unit_price_cents} * w.qty_returned);
      } else {
        c.line_total_cents = -d->line_total_cents;
      }
    }
    if (!number) {
      number = records::AllocateNumber(invoice_idx, invoice_dat, InvoiceLineRecord::kLength);
      if (!number) return 0;
    }
    c.invoice_no = number->number;
    c.source_kind = 'R';
    c.source_no = return_no;
    c.invoice_date = r.today;
    c.customer_code = w.customer_code;
    c.invoiced_by = r.user_no;
    if (IsMoneyCredit(w)) {
      c.paid_by = 0;
      c.paid_flag = '\0';
      c.date_paid = 0;
    }
    const int64_t total = records::RoundHalfEven(c.line_total_cents);
    gross += total;
    if (!IsMoneyCredit(w) && r.discount_rate != 0 && r.discountable[i] == 'Y')
      discount += records::LineDiscount(total, r.discount_rate);
    lines.push_back(c);
  }
  if (!number) return 0;
  records::AppendRecords(invoice_dat, lines);

  // The totals go to the head of "invoice.tot": the main record, then the discount's.
  std::vector<records::InvoiceTotalRecord> totals;
  records::InvoiceTotalRecord total;
  total.invoice_no = number->number;
  total.customer_code = r.work.front().customer_code;
  for (const DocketLineRecord& w : r.work) {
    if (IsMarked(w)) {
      total.customer_code = w.customer_code;
      break;
    }
  }
  total.invoice_date = r.today;
  total.first_line_record = number->first_record;
  total.invoice_total_cents = static_cast<double>(gross);
  total.amount_owing_cents = total.invoice_total_cents;
  totals.push_back(total);
  if (discount != 0) {
    total.invoice_total_cents = static_cast<double>(-discount);
    total.amount_owing_cents = total.invoice_total_cents;
    totals.push_back(total);
  }
  const auto gap = static_cast<int32_t>(totals.size());
  records::ShiftRecordsOn<records::InvoiceTotalRecord>(
      invoice_tot, 1, records::CountRecords(invoice_tot, records::InvoiceTotalRecord::kLength), gap);
  for (int32_t k = 0; k < gap; ++k) records::WriteRecord(invoice_tot, k + 1, totals[static_cast<size_t>(k)]);

  records::AddToAccount(account_tot, total.customer_code, r.customer.name, gross - discount,
                        frame::MonthEndDate(r.today));
  return number->value;
}

// The searches of the long files made before the save's group is taken (see
// SearchedBefore), and whether the return makes a credit invoice: a money credit does,
// and a line already invoiced does when its invoice line is in "invoice.dat". So a return
// crediting nothing opens no invoice file (and creates none). Invoice lines are only
// ever added, so what is found here is there under the group too.
bool SearchBeforeHold(const std::string& dir, const ReturnInHand& r, SearchedBefore* out) {
  if (!r.money_credit()) {
    platform::SharedFile accout;
    if (records::OpenIfExists(dir + records::kAccoutDat, Access::kRead, Deny::kNone, &accout)) {
      out->goods_out_end = records::EndOfRecords(accout, DocketLineRecord::kLength);
      // Lines appended since the end was taken are searched for again under the hold.
      for (int32_t n : DocketLinesFrom(accout, 1, r.docket_no(), false).record_nos) {
        if (n <= out->goods_out_end.count) out->goods_out.push_back(n);
      }
    }
  }
  bool money = false;
  std::vector<size_t> invoiced;
  for (size_t i = 0; i < r.work.size(); ++i) {
    const DocketLineRecord& w = r.work[i];
    if (!IsMarked(w) || w.closed_flag != 'Y') continue;
    if (IsMoneyCredit(w)) money = true;
    else invoiced.push_back(i);
  }
  if (invoiced.empty()) return money;
  platform::SharedFile invoice_dat;
  if (!records::OpenIfExists(dir + records::kInvoiceDat, Access::kRead, Deny::kNone,
                             &invoice_dat)) {
    return money;
  }
  out->invoice_end = records::EndOfRecords(invoice_dat, InvoiceLineRecord::kLength);
  out->credited.assign(r.work.size(), 0);
  bool any = money;
  for (size_t i : invoiced) {
    int32_t at = 0;
    if (!CreditedLine(invoice_dat, r.work[i], 1, &at)) continue;
    any = true;
    // One appended since the count was taken is searched for again under the hold.
    if (at <= out->invoice_end.count) out->credited[i] = at;
  }
  return any;
}

SaveOutcome WriteReturnStage(frame::Session& session, platform::StagedSave& save,
                             const ReturnInHand& r, bool invoiced, const SearchedBefore& before) {
  const std::string& dir = session.data_dir;
  std::vector<platform::OpenRequest> requests = {
      {dir + records::kDocketIdx, Access::kReadWrite, Deny::kReadWrite, Disposition::kOpenOrCreate},
      {dir + records::kDocketDat, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
      {dir + records::kReturnsIdx, Access::kReadWrite, Deny::kReadWrite, Disposition::kOpenOrCreate},
      {dir + records::kReturnsDat, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
      {dir + records::kAccoutDat, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
      {dir + records::kAccinDat, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
  };
  if (invoiced) {
    for (const char* name : {records::kInvoiceIdx, records::kInvoiceDat, records::kInvoiceTot,
                             records::kAccountTot}) {
      requests.push_back({dir + name, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate});
    }
  }
  platform::Group g = platform::OpenStage(save, requests);

  // Another terminal may have returned some of the docket since its lines were copied.
  if (!r.money_credit() && !SameLines(OutstandingLines(g[0], g[1], r.docket_no()), r.work)) {
    return SaveOutcome::kDocketChanged;
  }

  DocketLedgers ledgers;
  if (!r.money_credit()) ledgers = ReadDocketLedgers(g[0], g[1], g[4], r, before);

  const std::optional<records::AllocatedNumber> number =
      records::AllocateNumber(g[2], g[3], DocketLineRecord::kLength);
  if (!number) return SaveOutcome::kDocketChanged;
  std::vector<DocketLineRecord> lines;
  for (const DocketLineRecord& w : r.work) {
    if (IsMarked(w)) lines.push_back(ReturnLineOf(w, number->number, r));
  }
  records::AppendRecords(g[3], lines);
  records::AppendRecords(g[5], lines);
  if (!r.money_credit()) MarkDocketLines(ledgers, g[1], g[4], r, number->number);

  int32_t invoice_no = 0;
  if (invoiced) invoice_no = WriteCreditInvoice(g[6], g[7], g[8], g[9], r, number->number, before);
  save.MarkDone(g, kStageReturn, number->value);
  save.MarkDone(g, kStageInvoice, invoice_no);
  return SaveOutcome::kSaved;
}

// ---- the documents ----

// The lines of document `number` in a line file: from its index entry's first record,
// the lines whose number field at `offset` holds it.
template <class R>
std::vector<R> DocumentLines(const std::string& index_path, const std::string& lines_path,
                             const std::string& number, size_t offset) {
  std::vector<R> out;
  if (!platform::FileExists(index_path) || !platform::FileExists(lines_path)) return out;
  platform::Group g = platform::OpenGroup({{index_path, Access::kRead, Deny::kNone},
                                           {lines_path, Access::kRead, Deny::kNone}});
  int32_t first = 0;
  {
    records::RecordScan<records::NumberIndexRecord> scan(g[0], records::ScanDirection::kBackward);
    records::NumberIndexRecord entry;
    while (scan.Next(&entry)) {
      if (entry.number == number) {
        first = entry.first_record;
        break;
      }
    }
  }
  if (first < 1) return out;
  records::RecordScan<R> scan(g[1], records::ScanDirection::kForward, first);
  const uint8_t* bytes = nullptr;
  while ((bytes = scan.NextBytes()) != nullptr) {
    if (records::GetText(bytes + offset, 7) != number) break;
    out.push_back(R::Decode(bytes));
  }
  return out;
}

void PrintDocuments(frame::Session& session, const ReturnInHand& r, int32_t return_value,
                    int32_t invoice_value, const documents::PrintSettings& settings) {
  const std::string& dir = session.data_dir;
  const std::string return_no = records::FormatDocNumber(return_value);
  std::string spool;
  if (invoice_value != 0) {
    const std::string invoice_no = records::FormatDocNumber(invoice_value);
    documents::InvoiceDocument inv;
    inv.date_text = r.date_text;
    inv.invoice_no = invoice_no;
    inv.customer = r.customer;
    inv.credit = true;
    std::map<std::string, char> discountable;
    for (size_t i = 0; i < r.work.size(); ++i) discountable[r.work[i].product_code] = r.discountable[i];
    int64_t gross = 0;
    for (const InvoiceLineRecord& c : DocumentLines<InvoiceLineRecord>(
             dir + records::kInvoiceIdx, dir + records::kInvoiceDat, invoice_no, 0)) {
      if (inv.lines.empty()) {
        inv.job_no = c.job_no;
        inv.customer.code = c.customer_code;
      }
      const int64_t total = records::RoundHalfEven(c.line_total_cents);
      int64_t line_discount = 0;
      if (records::TrimRight(c.product_code) != records::kMoneyCreditCode && r.discount_rate != 0 &&
          discountable[c.product_code] == 'Y') {
        line_discount = records::LineDiscount(total, r.discount_rate);
      }
      gross += total;
      inv.discount_cents += line_discount;
      documents::InvoicePrintLine p;
      p.source_kind = c.source_kind;
      p.source_no = c.source_no;
      p.product_code = c.product_code;
      p.product_name = c.product_name;
      p.line_type = c.line_type;
      p.unit_price_cents = c.unit_price_cents;
      p.days = c.days;
      p.quantity = c.quantity;
      p.line_total_cents = c.line_total_cents;
      p.discounted = line_discount != 0;
      inv.lines.push_back(p);
    }
    inv.gross_cents = static_cast<double>(gross);
    documents::AppendToSpool(&spool, documents::PrintInvoice(settings.page, inv).lines);
  }

  documents::ReturnDocument doc;
  doc.date_text = r.date_text;
  doc.return_no = return_no;
  doc.customer = r.customer;
  doc.delivery = r.delivery;
  for (const DocketLineRecord& l : DocumentLines<DocketLineRecord>(
           dir + records::kReturnsIdx, dir + records::kReturnsDat, return_no, 0)) {
    doc.lines.push_back({l.cross_ref, l.product_code, l.product_name, l.job_no, l.unit_price_cents,
                         l.price_per, l.qty_out, l.qty_returned});
  }
  documents::AppendToSpool(&spool, documents::PrintReturnDocket(settings.page, doc).lines);

  const std::string spool_path = session.WorkFile(kSpoolPrefix);
  records::WriteWorkFile(spool_path, spool, Deny::kNone);
  frame::PrintSpoolFile(spool_path, settings.printer.ForDocument(records::DocumentKind::kReturns),
                        "Printed Above Return Docket ");
  platform::RemoveFile(spool_path);
}

}  // namespace

bool ReturnInHand::money_credit() const {
  for (const DocketLineRecord& w : work) {
    if (IsMarked(w)) return frame::IsBlank(w.doc_no) && IsMoneyCredit(w);
  }
  return false;
}

std::string ReturnInHand::docket_no() const {
  for (const DocketLineRecord& w : work) {
    if (IsMarked(w)) return w.doc_no;
  }
  return std::string(7, ' ');
}

std::string ReturnInHand::Encode() const {
  std::string out;
  PutInt(&out, static_cast<int32_t>(work.size()));
  for (size_t i = 0; i < work.size(); ++i) {
    std::string b(DocketLineRecord::kLength, '\0');
    work[i].EncodeTo(reinterpret_cast<uint8_t*>(b.data()));
    out += b;
    out += i < discountable.size() ? discountable[i] : 'N';
  }
  PutParty(&out, customer);
  PutInt(&out, discount_rate);
  PutParty(&out, delivery);
  PutString(&out, date_text);
  PutInt(&out, today);
  PutInt(&out, time_now);
  PutInt(&out, user_no);
  return out;
}

std::optional<ReturnInHand> ReturnInHand::Decode(std::string_view bytes) {
  ReturnInHand r;
  Reader in(bytes);
  int32_t n = 0;
  if (!in.Int(&n) || n < 0) return std::nullopt;
  std::string_view rest = bytes.substr(4);
  const size_t per = DocketLineRecord::kLength + 1;
  if (rest.size() < static_cast<size_t>(n) * per) return std::nullopt;
  for (int32_t i = 0; i < n; ++i) {
    const auto* p = reinterpret_cast<const uint8_t*>(rest.data() + static_cast<size_t>(i) * per);
    r.work.push_back(DocketLineRecord::Decode(p));
    r.discountable.push_back(static_cast<char>(p[DocketLineRecord::kLength]));
  }
  Reader tail(rest.substr(static_cast<size_t>(n) * per));
  int32_t time_now = 0;
  int32_t user_no = 0;
  if (!GetParty(tail, &r.customer) || !tail.Int(&r.discount_rate) || !GetParty(tail, &r.delivery) ||
      !tail.String(&r.date_text) || !tail.Int(&r.today) || !tail.Int(&time_now) ||
      !tail.Int(&user_no)) {
    return std::nullopt;
  }
  r.time_now = static_cast<int16_t>(time_now);
  r.user_no = static_cast<int16_t>(user_no);
  return r;
}

void FinishSave(frame::Session& session, platform::StagedSave& save, const ReturnInHand& r) {
  if (!save.Done(kStageReturn)) {
    // The return itself never reached the files: there is nothing to finish. Whatever
    // the killed group had begun to write is put back now, by opening its files.
    for (const char* name : {records::kDocketIdx, records::kDocketDat, records::kReturnsIdx,
                             records::kReturnsDat, records::kAccoutDat, records::kAccinDat,
                             records::kInvoiceIdx, records::kInvoiceDat, records::kInvoiceTot,
                             records::kAccountTot}) {
      platform::SharedFile f;
      records::OpenIfExists(session.data_dir + name, Access::kRead, Deny::kNone, &f);
    }
    save.End();
    return;
  }
  // Checked before anything further is done: the documents cannot be printed without
  // their settings. The return stays in the journal for the next start.
  const documents::PrintSettings settings = documents::ReadPrintSettings(
      session.data_dir, documents::SettingsStopBox("Return Saved - It is Printed at the Next Start"));
  const int32_t settled = save.Done(kStageStock) ? save.Value(kStageStock) : 0;
  for (size_t i = static_cast<size_t>(settled); i < r.work.size(); ++i) {
    const DocketLineRecord& w = r.work[i];
    if (!IsMarked(w) || IsMoneyCredit(w)) continue;
    // The stage's mark rides in the product files' group, so the counts move once.
    const records::MovementRider mark{
        .files = {save.Member()},
        .write = [&save, i](platform::Group& group, size_t) {
          save.MarkDone(group, kStageStock, static_cast<int32_t>(i + 1));
        }};
    records::ApplyStockMovement(session.data_dir,
                                {.occasion = records::StockOccasion::kGoodsReturned,
                                 .product_code = w.product_code,
                                 .quantity = w.qty_returned,
                                 .line_type = w.line_type},
                                &mark);
  }
  frame::LogStage(save, kStageLogged, session.data_dir, r.user_no,
                  {"Created Return Docket " + std::to_string(save.Value(kStageReturn))});
  PrintDocuments(session, r, save.Value(kStageReturn), save.Value(kStageInvoice), settings);
  save.End();
}

SaveOutcome SaveReturn(frame::Session& session, const ReturnInHand& r) {
  // The numbers the save takes are checked before anything is written: an index they
  // cannot come from stops the return here, never half way through it.
  // The long searches are made before the files are held, so that other terminals'
  // saves do not wait on them.
  SearchedBefore before;
  const bool credit_invoice = SearchBeforeHold(session.data_dir, r, &before);
  const documents::SettingsStop stop = documents::SettingsStopBox("Return Not Saved");
  documents::StopOnNumberIndexFault(session.data_dir, records::kReturnsIdx, stop);
  if (credit_invoice)
    documents::StopOnNumberIndexFault(session.data_dir, records::kInvoiceIdx, stop);

  platform::StagedSave save(session.SaveJournalFile(), session.SaveVoucherFile());
  save.Begin(r.Encode());
  if (WriteReturnStage(session, save, r, credit_invoice, before) == SaveOutcome::kDocketChanged) {
    save.End();
    return SaveOutcome::kDocketChanged;
  }
  FinishSave(session, save, r);
  return SaveOutcome::kSaved;
}

void FinishLeftReturn(frame::Session& session) {
  platform::StagedSave save(session.SaveJournalFile(), session.SaveVoucherFile());
  if (!save.Load()) return;
  std::optional<ReturnInHand> r = ReturnInHand::Decode(save.payload());
  if (!r) {
    save.End();
    return;
  }
  r->user_no = session.launch.user_no;  // logged as this session's user
  if (save.Done(kStageReturn)) {
    const std::string_view title = r->money_credit() ? kMoneyTitle : kDocketTitle;
    documents::ShowPrintingAgain([&] { DrawSectionFrame(session, title); }, "Return",
                                 save.Value(kStageReturn));
  }
  FinishSave(session, save, *r);
  platform::RemoveFile(session.WorkFile(kWorkFilePrefix));
  // The printer chooser's box and status line go before the start menu is drawn.
  frame::SetColours(frame::kPlainColours);
  frame::Con().Clear();
}

}  // namespace credits
