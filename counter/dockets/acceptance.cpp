#include "counter/dockets/acceptance.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "counter/dockets/docket.h"
#include "counter/dockets/docket_screen.h"
#include "counter/dockets/invoice.h"
#include "counter/documents/print_settings.h"
#include "frame/activity_log.h"
#include "frame/date_arith.h"
#include "frame/money.h"
#include "frame/pictures.h"
#include "frame/print_spool.h"
#include "frame/run_error_handler.h"
#include "frame/screen_kit.h"
#include "frame/session.h"
#include "frame/terminal_files.h"
#include "platform/env.h"
#include "platform/shared_file.h"
#include "platform/staged_save.h"
#include "records/coding.h"
#include "records/run_errors.h"
#include "records/deposit.h"
#include "records/docket_line.h"
#include "records/number_index.h"
#include "records/numeric.h"
#include "records/owner_details.h"
#include "records/printer_settings.h"
#include "records/product.h"
#include "records/record_file.h"
#include "records/text_file.h"

namespace dockets {

namespace {

using platform::Access;
using platform::Deny;
using platform::Disposition;

constexpr std::string_view kSpoolPrefix = "inv.";

using documents::AppendToSpool;
using documents::PrintDeliveryDocket;
using documents::PrintInvoice;
using documents::PrintSettings;

PrintSettings ReadPrintSettings(const std::string& data_dir) {
  // A settings file the documents cannot do without is missing: nothing has been
  // written and the docket stays in the work file; the program ends after a key.
  return documents::ReadPrintSettings(
      data_dir, documents::SettingsStopBox("Docket Not Saved - It is Kept for the Next Start"));
}

DocketPrintLine PrintLineOf(const records::DocketWorkLine& w) {
  DocketPrintLine p;
  p.product_code = w.product.product_code;
  p.product_name = w.product.product_name;
  p.line_type = w.line_type();
  p.replace_price_cents = w.product.replacement_price;
  p.unit_price_cents = w.unit_price_cents();
  p.price_per = w.product.price_per;
  p.quantity = w.quantity();
  return p;
}

// ---- the acceptance as a multi-stage save ----

// The stages, in the order they are written. Each of the first three is one group with
// the terminal's save journal, committed together.
constexpr int kStageDocket = 1;   // docket.idx, docket.dat, accout.dat; value: docket number
constexpr int kStageDeposit = 2;  // deposit.dat
constexpr int kStageInvoice = 3;  // invoice.idx, .dat, .tot, account.tot; value: invoice number
constexpr int kStagePrinted = 4;  // the documents printed
constexpr int kStageLogged = 5;   // the log records of the docket and the invoice

// Everything the acceptance needs to be finished, by this run or by the next start of
// the terminal after a kill: kept in the save journal.
struct Acceptance {
  DocketDetails details;
  platform::DateTime now;
  std::vector<records::DocketWorkLine> work;
  std::vector<bool> discountable;  // per sale line, in order (read before any write)
};

class PayloadWriter {
 public:
  void Int(int64_t v) {
    for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<char>(static_cast<uint64_t>(v) >> (8 * i)));
  }
  void Text(std::string_view t) {
    Int(static_cast<int64_t>(t.size()));
    bytes_.append(t);
  }
  std::string bytes_;
};

class PayloadReader {
 public:
  explicit PayloadReader(std::string_view b) : b_(b) {}
  int64_t Int() {
    if (at_ + 8 > b_.size()) {
      bad_ = true;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(b_[at_ + i])) << (8 * i);
    at_ += 8;
    return static_cast<int64_t>(v);
  }
  std::string Text() {
    const int64_t n = Int();
    if (bad_ || n < 0 || at_ + static_cast<size_t>(n) > b_.size()) {
      bad_ = true;
      return {};
    }
    std::string t(b_.substr(at_, static_cast<size_t>(n)));
    at_ += static_cast<size_t>(n);
    return t;
  }
  bool ok() const { return !bad_ && at_ == b_.size(); }
  bool bad() const { return bad_; }

 private:
  std::string_view b_;
  size_t at_ = 0;
  bool bad_ = false;
};

void PutParty(PayloadWriter& w, const Party& p) {
  for (const std::string* t :
       {&p.code, &p.name, &p.street, &p.suburb, &p.state, &p.postcode, &p.phone, &p.fax}) {
    w.Text(*t);
  }
}
Party GetParty(PayloadReader& r) {
  Party p;
  for (std::string* t :
       {&p.code, &p.name, &p.street, &p.suburb, &p.state, &p.postcode, &p.phone, &p.fax}) {
    *t = r.Text();
  }
  return p;
}

std::string Encode(const Acceptance& a) {
  PayloadWriter w;
  PutParty(w, a.details.customer);
  w.Int(a.details.discount_rate);
  PutParty(w, a.details.delivery);
  w.Text(a.details.job_no);
  w.Text(a.details.order_no);
  w.Int(a.details.extra_deposit_cents);
  w.Int(a.details.invoice_now ? 1 : 0);
  w.Int(a.details.from_tomorrow ? 1 : 0);
  for (int v : {a.now.year, a.now.month, a.now.day, a.now.hour, a.now.minute, a.now.second}) w.Int(v);
  w.Int(static_cast<int64_t>(a.work.size()));
  for (const records::DocketWorkLine& line : a.work) {
    std::string rec(records::DocketWorkLine::kLength, '\0');
    line.EncodeTo(reinterpret_cast<uint8_t*>(rec.data()));
    w.Text(rec);
  }
  w.Int(static_cast<int64_t>(a.discountable.size()));
  for (bool d : a.discountable) w.Int(d ? 1 : 0);
  return w.bytes_;
}

bool Decode(std::string_view bytes, Acceptance* a) {
  PayloadReader r(bytes);
  a->details.customer = GetParty(r);
  a->details.discount_rate = static_cast<int32_t>(r.Int());
  a->details.delivery = GetParty(r);
  a->details.job_no = r.Text();
  a->details.order_no = r.Text();
  a->details.extra_deposit_cents = r.Int();
  a->details.invoice_now = r.Int() != 0;
  a->details.from_tomorrow = r.Int() != 0;
  for (int* v : {&a->now.year, &a->now.month, &a->now.day, &a->now.hour, &a->now.minute,
                 &a->now.second}) {
    *v = static_cast<int>(r.Int());
  }
  const int64_t lines = r.Int();
  for (int64_t i = 0; i < lines && !r.bad(); ++i) {
    const std::string rec = r.Text();
    if (rec.size() != records::DocketWorkLine::kLength) return false;
    a->work.push_back(records::DocketWorkLine::Decode(reinterpret_cast<const uint8_t*>(rec.data())));
  }
  const int64_t flags = r.Int();
  for (int64_t i = 0; i < flags && !r.bad(); ++i) a->discountable.push_back(r.Int() != 0);
  return r.ok();
}

bool HasSale(const std::vector<records::DocketWorkLine>& work) {
  return std::any_of(work.begin(), work.end(), [](const auto& w) { return w.line_type() == 'S'; });
}
bool HasHire(const std::vector<records::DocketWorkLine>& work) {
  return std::any_of(work.begin(), work.end(), [](const auto& w) { return w.line_type() != 'S'; });
}

// A number index from which the save could not take its number: the operator is told
// before anything is written, and the docket stays in the work file.
void CheckNumberIndex(const std::string& data_dir, const char* index_file) {
  documents::StopOnNumberIndexFault(
      data_dir, index_file,
      documents::SettingsStopBox("Docket Not Saved - It is Kept for the Next Start"));
}

// Lines come back from the work file as typed lines were checked when they were
// entered: a known product, a quantity above 0 and a line total within its 32-bit
// cents. A line that is not (the work file damaged) is named and the docket is not
// saved; it stays in the work file, where the line can be changed or deleted.
void RefuseDamagedLines(const frame::Session& session,
                        const std::vector<records::DocketWorkLine>& work) {
  std::set<std::string> on_file;  // codes found already: a long docket repeats them
  for (const records::DocketWorkLine& w : work) {
    records::ProductRecord product;
    if (w.quantity() > 0 && records::LineTotalFits(w.unit_price_cents(), w.quantity()) &&
        (on_file.count(w.product.product_code) != 0 ||
         records::LookUpProduct(session.data_dir, w.product.product_code, &product) != 0)) {
      on_file.insert(w.product.product_code);
      continue;
    }
    documents::SettingsStopBox("Docket Not Saved - Change or Delete the Line")(
        "Line Refused:- ", std::string(records::TrimRight(w.product.product_code)) + " Qty " +
                               std::to_string(w.quantity()) + " at " +
                               PriceText(w.unit_price_cents()));
    throw platform::ProgramEnd{frame::kExitUnforeseen};
  }
}

void ShowProcessing() {
  frame::SetColours({11, 5});
  frame::Con().Locate(23, 34);
  frame::Con().Print("PROSESSING PLEASE WAIT");
  frame::Con().Refresh();
}

// The stages not done yet, the documents, then the work file and the save journal go.
// The same for an acceptance just confirmed and for one a killed run left.
void FinishAcceptance(platform::StagedSave& save, const Acceptance& a) {
  frame::Session& session = frame::TheSession();
  const std::string& dir = session.data_dir;
  const std::string work_path = session.WorkFile(kWorkFilePrefix);
  const std::string spool_path = session.WorkFile(kSpoolPrefix);
  const int16_t user_no = session.launch.user_no;
  const DocketDetails& details = a.details;
  const std::vector<records::DocketWorkLine>& work = a.work;
  const bool has_hire = HasHire(work);
  const bool invoice_sales = HasSale(work) && details.invoice_now;

  const int32_t today = frame::DateNumber(a.now);
  const int16_t time_now = frame::TimeNumber(a.now);
  const int32_t date_out = details.from_tomorrow
                               ? static_cast<int32_t>(records::NumericValueRounded(
                                     frame::AddDays(frame::SystemDateText(a.now), 1)))
                               : today;

  // The docket number and the ledger lines, under one hold of the docket files.
  if (!save.Done(kStageDocket)) {
    platform::Group group = platform::OpenStage(
        save,
        {{dir + records::kDocketIdx, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
         {dir + records::kDocketDat, Access::kWrite, Deny::kWrite, Disposition::kOpenOrCreate},
         {dir + records::kAccoutDat, Access::kWrite, Deny::kWrite, Disposition::kOpenOrCreate}});
    // Counted again under the hold: another window on this terminal may have accepted
    // or aborted the same work file while this one waited. No lines, no docket.
    if (ReadWorkFile(work_path).empty()) {
      group.Release();
      save.End();
      documents::SettingsStopBox("Nothing Was Saved")(
          "This Docket Has No Lines - It Was Taken on Another Window", "");
      throw platform::ProgramEnd{frame::kExitUnforeseen};
    }
    const std::optional<records::AllocatedNumber> number =
        records::AllocateNumber(group[0], group[1], records::DocketLineRecord::kLength);
    if (!number) return;
    std::vector<records::DocketLineRecord> lines;
    for (const records::DocketWorkLine& w : work) {
      records::DocketLineRecord d;
      d.doc_no = number->number;
      d.job_no = details.job_no;
      d.customer_code = details.customer.code;
      d.deliver_code = details.delivery.code;
      d.product_code = w.product.product_code;
      d.product_name = w.product.product_name;
      d.line_type = w.line_type();
      d.unit_price_cents = w.unit_price_cents();
      d.qty_out = w.quantity();
      d.price_per = w.product.price_per;
      d.replace_price_cents = w.product.replacement_price;
      d.date_done = today;
      d.date_out = date_out;
      d.time_out = time_now;
      d.cross_ref = std::string(7, ' ');
      d.sent_by = user_no;
      d.order_no = details.order_no;
      d.closed_flag = (w.line_type() == 'S' && details.invoice_now) ? 'Y' : ' ';
      lines.push_back(d);
    }
    records::AppendRecords(group[1], lines);
    records::AppendRecords(group[2], lines);
    save.MarkDone(group, kStageDocket, number->value);
  }  // flushed and committed: the docket number is released
  const std::string docket_no = records::FormatDocNumber(save.Value(kStageDocket));

  if (details.extra_deposit_cents != 0 && !save.Done(kStageDeposit)) {
    platform::Group group = platform::OpenStage(
        save, {{dir + records::kDepositDat, Access::kWrite, Deny::kWrite, Disposition::kOpenOrCreate}});
    records::DepositRecord dep;
    dep.date_taken = today;
    dep.docket_no = docket_no;
    dep.customer_code = details.customer.code;
    dep.customer_name = details.customer.name;
    dep.deposit_cents = static_cast<int32_t>(details.extra_deposit_cents);
    records::AppendRecord(group[0], dep);
    save.MarkDone(group, kStageDeposit);
  }

  InvoiceRequest request;
  if (invoice_sales) {
    request.data_dir = dir;
    request.customer = details.customer;
    request.job_no = details.job_no;
    request.docket_no = docket_no;
    request.user_no = user_no;
    request.today = today;
    request.month_end = frame::MonthEndDate(today);
    request.discount_rate = details.discount_rate;
    size_t k = 0;
    for (const records::DocketWorkLine& w : work) {
      if (w.line_type() != 'S') continue;
      request.lines.push_back(SaleLine{w.product.product_code, w.product.product_name,
                                       w.unit_price_cents(), w.quantity(),
                                       k < a.discountable.size() && a.discountable[k]});
      ++k;
    }
    if (!save.Done(kStageInvoice) && !WriteImmediateInvoice(request, &save, kStageInvoice)) return;
  }

  if (!save.Done(kStagePrinted) && (invoice_sales || has_hire)) {
    const PrintSettings settings = ReadPrintSettings(dir);
    std::string spool;
    std::vector<std::string> log_texts;
    if (invoice_sales) {
      InvoiceDocument invoice = ImmediateInvoiceDocument(request, save.Value(kStageInvoice));
      invoice.date_text = session.launch.date_text;
      const int copies = settings.printer.two_docket_copies() ? 2 : 1;
      for (int c = 0; c < copies; ++c) {
        const PrintedCopy copy = PrintInvoice(settings.page, invoice);
        AppendToSpool(&spool, copy.lines);
        for (int f = 0; f < copy.footers; ++f) {
          log_texts.push_back("Immediate Invoice " + invoice.invoice_no + " for " +
                              details.customer.code);
        }
      }
    }
    if (has_hire) {
      DocketDocument doc;
      doc.date_text = session.launch.date_text;
      doc.docket_no = docket_no;
      doc.order_no = details.order_no;
      doc.customer = details.customer;
      doc.delivery = details.delivery;
      for (const records::DocketWorkLine& w : work) doc.lines.push_back(PrintLineOf(w));
      doc.from_tomorrow = details.from_tomorrow;
      doc.start_date = date_out;
      doc.extra_deposit_cents = details.extra_deposit_cents;
      const int copies = settings.printer.two_docket_copies() ? 2 : 1;
      for (int c = 0; c < copies; ++c) {
        AppendToSpool(&spool, PrintDeliveryDocket(settings.page, doc).lines);
      }
      log_texts.push_back("Created Delivery Docket " + docket_no);
    }
    // Logged once, with a mark of its own: a restart that prints again logs no more.
    frame::LogStage(save, kStageLogged, dir, user_no, log_texts);
    platform::RemoveFile(work_path);
    records::WriteWorkFile(spool_path, spool, Deny::kNone);
    const records::PrinterChoice choice =
        settings.printer.ForDocument(records::DocumentKind::kDocketsAndInvoices);
    frame::PrintSpoolFile(spool_path, choice, "Printed Above Delivery Docket &/or Invoice");
    save.MarkDone(kStagePrinted);
  }
  platform::RemoveFile(work_path);
  platform::RemoveFile(spool_path);
  save.End();
}

}  // namespace

void AcceptDocket(const DocketDetails& details) {
  frame::Session& session = frame::TheSession();
  const std::string& dir = session.data_dir;

  // Everything read from outside the files written below comes first, and everything
  // that could refuse a later stage is checked before the first one is written.
  Acceptance a;
  a.details = details;
  a.work = ReadWorkFile(session.WorkFile(kWorkFilePrefix));
  RefuseDamagedLines(session, a.work);
  const bool invoice_sales = HasSale(a.work) && details.invoice_now;
  if (invoice_sales || HasHire(a.work)) ReadPrintSettings(dir);
  if (invoice_sales) {
    for (const records::DocketWorkLine& w : a.work) {
      if (w.line_type() != 'S') continue;
      a.discountable.push_back(details.discount_rate != 0 &&
                               records::ProductDiscountable(dir, w.product.product_code));
    }
  }
  CheckNumberIndex(dir, records::kDocketIdx);
  if (invoice_sales) CheckNumberIndex(dir, records::kInvoiceIdx);

  platform::RemoveFile(session.WorkFile(kSpoolPrefix));
  ShowProcessing();
  // One reading of the clock: the docket, deposit, invoice and month end agree.
  a.now = platform::TheEnv().clock->Now();

  platform::StagedSave save(session.SaveJournalFile(), session.SaveVoucherFile());
  save.Begin(Encode(a));
  FinishAcceptance(save, a);
}

void FinishLeftAcceptance() {
  frame::Session& session = frame::TheSession();
  platform::StagedSave save(session.SaveJournalFile(), session.SaveVoucherFile());
  if (!save.Load()) return;
  Acceptance a;
  // Not one stage written: the docket is still only in the work file, and shows again.
  if (!save.Done(kStageDocket) || !Decode(save.payload(), &a)) {
    save.End();
    return;
  }
  documents::ShowPrintingAgain([&session] { DrawDocketScreen(session); }, "Docket",
                               save.Value(kStageDocket));
  FinishAcceptance(save, a);
}

void AbortDocket() {
  frame::Session& session = frame::TheSession();
  const std::string work_path = session.WorkFile(kWorkFilePrefix);
  // From the last line up, each line's stock comes back all or nothing with the line's
  // removal from the work file (by way of the terminal's record): after a kill, the
  // lines left are exactly those whose stock is still out.
  const std::vector<records::DocketWorkLine> lines = ReadWorkFile(work_path);
  for (size_t n = lines.size(); n >= 1; --n) {
    frame::TerminalFiles later(session.data_dir, session.launch.terminal_suffix);
    later.Change(work_path, (n - 1) * records::DocketWorkLine::kLength, "", true);
    const records::MovementRider rider = later.Rider();
    const std::vector<records::StockMoveResult> results =
        records::ApplyStockMovements(session.data_dir, {StockBackOf(lines[n - 1])}, &rider);
    later.Finish();
    if (results[0] == records::StockMoveResult::kOutOfRange) {
      frame::ShowNumbersMessage();  // the lines left stay on the docket
      return;
    }
  }
  platform::RemoveFile(work_path);
}

}  // namespace dockets
