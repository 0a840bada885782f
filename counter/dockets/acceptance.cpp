#include "counter/dockets/acceptance.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "counter/dockets/docket.h"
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
#include "platform/env.h"
#include "platform/shared_file.h"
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

}  // namespace

void AcceptDocket(const DocketDetails& details) {
  frame::Session& session = frame::TheSession();
  const std::string& dir = session.data_dir;
  const std::string work_path = session.WorkFile(kWorkFilePrefix);
  const std::string spool_path = session.WorkFile(kSpoolPrefix);
  const int16_t user_no = session.launch.user_no;

  // Everything read from outside the files written below comes first.
  const std::vector<records::DocketWorkLine> work = ReadWorkFile(work_path);
  bool has_hire = false;
  bool has_sale = false;
  for (const records::DocketWorkLine& w : work) {
    if (w.line_type() == 'S') {
      has_sale = true;
    } else {
      has_hire = true;
    }
  }
  const bool invoice_sales = has_sale && details.invoice_now;
  std::optional<PrintSettings> settings;
  if (invoice_sales || has_hire) settings = ReadPrintSettings(dir);

  std::vector<SaleLine> sales;
  if (invoice_sales) {
    for (const records::DocketWorkLine& w : work) {
      if (w.line_type() != 'S') continue;
      SaleLine s{w.product.product_code, w.product.product_name, w.unit_price_cents(), w.quantity(),
                 false};
      if (details.discount_rate != 0)
        s.discountable = records::ProductDiscountable(dir, s.product_code);
      sales.push_back(s);
    }
  }

  platform::RemoveFile(spool_path);
  frame::SetColours({11, 5});
  frame::Con().Locate(23, 34);
  frame::Con().Print("PROSESSING PLEASE WAIT");
  frame::Con().Refresh();

  // One reading of the clock: the docket, deposit, invoice and month end agree.
  const platform::DateTime now = platform::TheEnv().clock->Now();
  const int32_t today = frame::DateNumber(now);
  const int16_t time_now = frame::TimeNumber(now);
  const int32_t date_out = details.from_tomorrow
                               ? static_cast<int32_t>(records::NumericValueRounded(
                                     frame::AddDays(frame::SystemDateText(now), 1)))
                               : today;

  // The docket number and the ledger lines, under one hold of the docket files.
  std::string docket_no;
  {
    platform::Group group = platform::OpenGroup({
        {dir + records::kDocketIdx, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
        {dir + records::kDocketDat, Access::kWrite, Deny::kWrite, Disposition::kOpenOrCreate},
        {dir + records::kAccoutDat, Access::kWrite, Deny::kWrite, Disposition::kOpenOrCreate},
    });
    const std::optional<records::AllocatedNumber> number =
        records::AllocateNumber(group[0], group[1], records::DocketLineRecord::kLength);
    if (!number) return;
    docket_no = number->number;
    std::vector<records::DocketLineRecord> lines;
    for (const records::DocketWorkLine& w : work) {
      records::DocketLineRecord d;
      d.doc_no = docket_no;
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
    for (size_t i : {size_t{1}, size_t{2}}) {
      records::AppendRecords(group[i], lines);
      group[i].Sync();
    }
    group[0].Sync();
  }

  if (details.extra_deposit_cents != 0) {
    auto deposits = records::RecordFile<records::DepositRecord>::Open(
        dir + records::kDepositDat, Access::kWrite, Deny::kWrite, Disposition::kOpenOrCreate);
    records::DepositRecord dep;
    dep.date_taken = today;
    dep.docket_no = docket_no;
    dep.customer_code = details.customer.code;
    dep.customer_name = details.customer.name;
    dep.deposit_cents = static_cast<int32_t>(details.extra_deposit_cents);
    deposits.Append(dep);
    deposits.file().Sync();
  }

  std::string spool;
  if (invoice_sales) {
    InvoiceRequest request;
    request.data_dir = dir;
    request.customer = details.customer;
    request.job_no = details.job_no;
    request.docket_no = docket_no;
    request.user_no = user_no;
    request.today = today;
    request.month_end = frame::MonthEndDate(today);
    request.discount_rate = details.discount_rate;
    request.lines = sales;
    std::optional<InvoiceDocument> invoice = WriteImmediateInvoice(request);
    if (invoice) {
      invoice->date_text = session.launch.date_text;
      const int copies = settings->printer.two_docket_copies() ? 2 : 1;
      for (int c = 0; c < copies; ++c) {
        const PrintedCopy copy = PrintInvoice(settings->page, *invoice);
        AppendToSpool(&spool, copy.lines);
        for (int f = 0; f < copy.footers; ++f) {
          frame::WriteLogRecord(
              dir, user_no,
              "Immediate Invoice " + invoice->invoice_no + " for " + details.customer.code);
        }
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
    const int copies = settings->printer.two_docket_copies() ? 2 : 1;
    for (int c = 0; c < copies; ++c) {
      AppendToSpool(&spool, PrintDeliveryDocket(settings->page, doc).lines);
    }
    frame::WriteLogRecord(dir, user_no, "Created Delivery Docket " + docket_no);
  }

  platform::RemoveFile(work_path);
  if (!spool.empty()) {
    records::WriteTextFile(spool_path, spool, Deny::kNone);
    const records::PrinterChoice choice =
        settings->printer.ForDocument(records::DocumentKind::kDocketsAndInvoices);
    frame::PrintSpoolFile(spool_path, choice, "Printed Above Delivery Docket &/or Invoice");
  }
  platform::RemoveFile(spool_path);
}

void AbortDocket() {
  frame::Session& session = frame::TheSession();
  const std::string work_path = session.WorkFile(kWorkFilePrefix);
  // From the last line up, each line's stock comes back in one group with the line's
  // removal from the work file: after a kill, the lines left are exactly those whose
  // stock is still out.
  const std::vector<records::DocketWorkLine> lines = ReadWorkFile(work_path);
  for (size_t n = lines.size(); n >= 1; --n) {
    const records::MovementRider rider{
        {{work_path, Access::kReadWrite, Deny::kNone, Disposition::kOpenOrCreate}},
        [n](platform::Group& group, size_t first) {
          group[first].Truncate((n - 1) * records::DocketWorkLine::kLength);
        }};
    const std::vector<records::StockMoveResult> results =
        records::ApplyStockMovements(session.data_dir, {StockBackOf(lines[n - 1])}, &rider);
    if (results[0] == records::StockMoveResult::kOutOfRange) {
      frame::ShowNumbersMessage();  // the lines left stay on the docket
      return;
    }
  }
  platform::RemoveFile(work_path);
}

}  // namespace dockets
