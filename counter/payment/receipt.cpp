/*
 * Lays the allocation list out as text pages of a set length and prints them through a spool file.
 * PrintReceipt gathers the settings, list, heading and customer details into a ReceiptInput,
 * ReceiptLines turns that into lines, and the joined text is in the spool before the printing
 * steps start. ReceiptWriter's methods share one running line count: Header sets it, AmountBlock
 * and Entry advance it, and Footer pads the page from it, so each page needs them in that order.
 */
#include "counter/payment/receipt.h"

#include "counter/payment/building_box.h"
#include "counter/payment/menus.h"
#include "counter/payment/payment.h"
#include "frame/pictures.h"
#include "frame/print_spool.h"
#include "frame/printer_menus.h"
#include "frame/screen_kit.h"
#include "frame/settings_files.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/letter_index.h"
#include "records/owner_details.h"
#include "records/printer_settings.h"
#include "records/text_file.h"

namespace payment {

namespace {

constexpr std::string_view kMoneyPicture = "########.##";
constexpr std::string_view kReceiptCaption = "\xB4  CHOOSE RECEIPT PRINTER   \xC3";
const std::string kRule(79, '=');

std::string Money(int64_t cents) { return frame::FormatCents(kMoneyPicture, cents); }

// Keeps a reference to the ReceiptInput, which must outlive the writer.
class ReceiptWriter {
 public:
  explicit ReceiptWriter(const ReceiptInput& in) : in_(in) {}

  void Header(int counter) {
    for (const std::string& line : in_.heading) Line(line);
    Line(frame::CentredLine("OFFICIAL RECEIPT OF ACCOUNTS PAID"));
    Line(frame::CentredLine(std::string(33, '*')));
    out_.At(10, in_.name).At(40, "Customer Fax No :- |" + in_.fax).NewLine();
    out_.At(10, in_.street).At(40, "Customer Ph  No :- |" + in_.phone).NewLine();
    out_.At(10, in_.suburb).At(42, "Statement Date:- |" + in_.date_text).NewLine();
    out_.At(10, records::PadTo(in_.state, 8) + records::PadTo(in_.postcode, 8))
        .At(42, "Customer Code :- |" + in_.customer_code)
        .NewLine();
    Line(kRule);
    Line(" Type      Number     Date         Total        Paid   Last Paid       Owing");
    Line(kRule);
    counter_ = counter;
  }

  void AmountBlock() {
    Line("");
    Line("Received The Amount of:-" + std::string(17, ' ') + Money(in_.amount_cents));
    Line("");
    Line("Allocate To These Invoices & Credits");
    Line("");
    counter_ += 5;
  }

  // The page is broken before an entry that would not fit, so a continued page always carries at
  // least one. With 66 lines the limit is 56: the first page starts its entries at 18 + 5 = 23 and
  // takes 33, a later page starts at 17, without the amount block, and takes 39.
  void Entry(const AllocationEntry& e) {
    if (in_.page_length - 10 <= counter_) {
      Footer(true);
      Header(17);
    }
    // The list's paid figure excludes this payment, so the allocation is added here. Total 100.00,
    // paid 30.00 and allocation 50.00 print as 100.00, 80.00, 50.00 and 20.00 owing. Both labels
    // are 10 characters, which keeps the columns in line.
    Line(std::string(e.total_cents < 0 ? "Cred/Exch " : "Invoice   ") +
         records::PadTo(e.invoice_no, 7) + " " + records::PadTo(e.invoice_date_text, 10) + " " +
         Money(e.total_cents) + " " + Money(e.paid_cents + e.allocate_cents) + " " +
         Money(e.allocate_cents) + " " + Money(e.total_cents - e.paid_cents - e.allocate_cents));
    ++counter_;
  }

  // At 66 lines and a count of 30 this adds 66 - 30 - 9 = 27 empty lines; a count of 57 or more
  // adds none.
  void Footer(bool continued) {
    for (int i = in_.page_length - counter_ - 9; i > 0; --i) Line("");
    Line(kRule);
    Line(continued ? frame::CentredLine("CONTINUED OVER PAGE") : "");
    out_.Raw("\r\f").NewLine();  // the page end goes to the printer as it is
  }

  // Drops one empty last line, so the result ends with the page end.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines = out_.lines();
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }

 private:
  void Line(std::string_view text) { out_.Text(text).NewLine(); }

  const ReceiptInput& in_;
  frame::PrintedLines out_;
  // Line does not advance this: a line added to a page must also be added to the count, or the
  // page break and the padding shift.
  int counter_ = 0;
};

}  // namespace

std::vector<std::string> ReceiptLines(const ReceiptInput& in, const AllocationList& list,
                                      const std::function<void(size_t)>& entry_seen) {
  ReceiptWriter w(in);
  w.Header(18);
  w.AmountBlock();
  for (size_t i = 0; i < list.size(); ++i) {
    // Called before the skip below, so progress reaches the list's full size even when entries are
    // left out.
    if (entry_seen) entry_seen(i + 1);
    if (list[i].allocate_cents == 0) continue;
    w.Entry(list[i]);
  }
  w.Footer(false);
  return w.Lines();
}

void PrintReceipt(frame::Session& session, int64_t amount_cents, const std::string& code) {
  records::PrinterSettings settings;
  const records::SettingsFault fault =
      records::TryReadPrinterSettings(records::kPrintTer, false, &settings);
  if (fault == records::SettingsFault::kMissing) {
    settings = records::ReadPrinterSettings();  // the handler's missing file
  } else if (fault != records::SettingsFault::kNone) {
    // A payment saved by a killed run, and "print.ter" spoilt since: no receipt can be
    // laid out; the operator is told instead.
    ShowRefusal(std::string(frame::ProblemText(fault)) + records::kPrintTer,
                "Receipt Not Printed - Press a Key");
    return;
  }
  const AllocationList list =
      ReadAllocationList(session.WorkFile(kAllocationListPrefix), session.data_dir);
  const std::string spool = session.WorkFile(kReceiptSpoolPrefix);
  // The spool is emptied so that an earlier receipt's text does not stay in it; nothing is logged
  // or printed.
  if (list.empty()) {
    records::WriteWorkFile(spool, "", platform::Deny::kWrite);
    return;
  }

  BuildingBox box(static_cast<int64_t>(list.size()));
  ReceiptInput in;
  const records::OwnerDetailsFile owner =
      frame::ReadCheckedOwnerDetails(session.data_dir, frame::SettingsStopBox("Receipt Not Printed"));
  if (settings.letterhead()) {
    const auto letterhead = records::LetterheadLines(owner);
    for (size_t i = 0; i < letterhead.size(); ++i) {
      in.heading.push_back(i < 7 ? frame::CentredLine(letterhead[i]) : letterhead[i]);
    }
  } else {
    // Eight lines, as with a letterhead, because the starting counts given to Header are fixed.
    in.heading.assign(8, "");
  }
  in.page_length = settings.page_length;
  in.amount_cents = amount_cents;
  in.customer_code = code;
  in.date_text = session.launch.date_text;
  records::CustomerRecord customer;
  // A result of 0 leaves the details blank, and the receipt is still printed with the code.
  if (records::LookupByLetterIndex(session.data_dir, records::kCustomerFiles,
                                   records::CodeIndexRecord::kLength, code, &customer) != 0) {
    in.name = customer.name;
    in.street = customer.street;
    in.suburb = customer.suburb;
    in.state = customer.state;
    in.postcode = customer.postcode;
    in.phone = customer.phone;
    in.fax = customer.fax;
  }
  std::string text;
  for (const std::string& line :
       ReceiptLines(in, list, [&box](size_t n) { box.Progress(static_cast<int64_t>(n)); })) {
    text += line + "\r\n";
  }
  box.Finish();
  records::WriteWorkFile(spool, text, platform::Deny::kWrite);

  frame::PrintSteps steps;
  steps.caption = kReceiptCaption;
  steps.printer_menu = kReceiptPrinterMenu;
  steps.finish_menu = kReceiptFinishMenu;
  steps.port_keys = frame::kNumberedPortKeys;
  // An amount of 12345 cents is logged as "$123:45".
  const std::string log_text =
      "Receipt printed for $" + LogAmountText(amount_cents) + " for " + code;
  steps.log_text = log_text;
  steps.log_before_every_attempt = true;
  frame::PrintSpool(spool, settings.ForDocument(records::DocumentKind::kReceipts), steps);
}

}  // namespace payment
