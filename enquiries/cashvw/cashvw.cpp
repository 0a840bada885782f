// The payment history enquiry over "payment.dat": each payment or credit applied to an
// invoice, listed with its customer's name.
#include "enquiries/cashvw/cashvw.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "enquiries/engine/docket_views.h"
#include "enquiries/engine/full_view.h"
#include "enquiries/engine/match.h"
#include "frame/pictures.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/letter_index.h"
#include "records/numeric.h"
#include "records/payment.h"
#include "records/payment_history.h"

namespace cashvw {
namespace {

using enquiry::CriterionFrom;
using enquiry::DispatchRow;
using enquiry::Label;
using enquiry::Matcher;
using enquiry::SectionDef;
using enquiry::SectionKind;
using records::PaymentHistoryRecord;
using records::PaymentRecord;

// The leading number is what a kDispatch row names in .section. Items 3 and 5 have no entry here
// because their criterion is a date worked out for them, with nothing to type.
constexpr SectionDef kSections[] = {
    {1, SectionKind::kNumber, "SINGLE ORDER NUMBER SECTION", "E.g. 1234 for 0001234",
     "Press [ENTER] after Invoice Number", "Press [ESC] to Return",
     "Type in the numbers then press [ENTER]   [ESC] to Quit"},
    {2, SectionKind::kRange, "MULTIPLY ORDER NUMBERS SECTION", "E.g. 1234 for 0001234",
     "Type Invoice Range FROM -TO", "Press [ENTER] after each Invoice Number",
     "Type in the first numbers Then press [ENTER]   [ESC] to Quit"},
    {4, SectionKind::kCustomer, "CUSTOMER SECTION", "E.g. SMI for SMITH BUILDERS",
     " Press [ENTER] to Start at begining", "Press [ESC] to Return",
     "Type in the first part of CUSTOMER CODE press [ENTER]   [ESC] to Quit"},
};

// Leads from a menu item to the search code MakeMatcher switches on. A code added here needs a
// case there, since an unknown code yields an empty matcher.
constexpr DispatchRow kDispatch[] = {
    {.item = 1, .section = 1, .search_code = 1},
    {.item = 2, .section = 2, .search_code = 2},
    {.item = 3, .from = CriterionFrom::kCutoff, .search_code = 3},
    {.item = 4, .section = 4, .search_code = 4},
    {.item = 5, .from = CriterionFrom::kToday, .search_code = 5},
};

// The history records of the payments found, each with its customer's name. The
// payment file is closed by now: each distinct code is looked up once and its name (30
// blanks for a code not on file) remembered for the rest of this search, so that a
// result of many payments of a few customers costs a look-up per customer, in whatever
// order they come. The next search looks them up afresh.
std::vector<uint8_t> MakeHistory(const frame::Session& session,
                                 const std::vector<uint8_t>& payments) {
  std::vector<uint8_t> out;
  // The division gives the number of whole payments, so the result is built without growing the
  // buffer again.
  out.reserve(payments.size() / PaymentRecord::kLength * PaymentHistoryRecord::kLength);
  std::unordered_map<std::string, std::string> names;
  uint8_t buf[PaymentHistoryRecord::kLength];
  // The test is on the end of the record, so a trailing piece shorter than one payment is not
  // decoded.
  for (size_t off = 0; off + PaymentRecord::kLength <= payments.size();
       off += PaymentRecord::kLength) {
    const PaymentRecord p = PaymentRecord::Decode(payments.data() + off);
    // For a code not met before, try_emplace puts in an empty name and sets fresh; the name is
    // then filled in through it. For a known code nothing is inserted and it points at the
    // remembered name.
    auto [it, fresh] = names.try_emplace(p.customer_code);
    if (fresh) {
      records::CustomerRecord customer;
      it->second = records::LookupByLetterIndex(session.data_dir, records::kCustomerFiles,
                                                records::CodeIndexRecord::kLength,
                                                p.customer_code, &customer) != 0
                       ? customer.name
                       : std::string(30, ' ');
    }
    PaymentHistoryRecord h;
    h.invoice_no = p.invoice_no;
    h.customer_code = p.customer_code;
    h.customer_name = it->second;
    h.date_paid = p.date_paid;
    h.amount_cents = p.amount_cents;
    h.EncodeTo(buf);
    out.insert(out.end(), buf, buf + sizeof buf);
  }
  return out;
}

// Row 2 is the upper heading line and any other row gets the lower one. The list mode is ignored,
// as this enquiry has one layout.
std::string Heading(int, int row) {
  if (row == 2) {
    return "Invoice   Customer                                                      Amount";
  }
  return " No.       Code       Customer Name                   Date Paid          Paid";
}


// Columns 2 to 68 of the list line: number, customer code and name, date paid.
std::string LineStart(const PaymentHistoryRecord& h) {
  // The number is padded back to 7 characters so that the columns after it stay in place. With a
  // 10-character code and a 30-character name the date starts 54 characters into the line
  // (7+3+10+2+30+2).
  return records::PadTo(enquiry::NumberWithoutBlanks(h.invoice_no), 7) + "   " + h.customer_code +
         "  " + h.customer_name + "  " + frame::DateColumn(h.date_paid) + "   ";
}

std::string ListLine(int, const uint8_t* bytes) {
  const PaymentHistoryRecord h = PaymentHistoryRecord::Decode(bytes);
  return LineStart(h) + frame::FormatStoredCents("########.##", h.amount_cents);
}

// Differs from ListLine in the amount's picture alone, which has nine places before the point
// where the list has eight.
std::string ReportLine(int, const uint8_t* bytes) {
  const PaymentHistoryRecord h = PaymentHistoryRecord::Decode(bytes);
  return LineStart(h) + frame::FormatStoredCents("#########.##", h.amount_cents);
}

std::vector<std::string> ReportHeadings(int) { return {Heading(1, 2), Heading(1, 3)}; }

bool HasFullView(int) { return true; }

constexpr Label kLabels[] = {
    {12, 3, "Invoice No"},  {12, 55, "Customer"}, {13, 3, "Paid Date"},
    {14, 3, "Amount Paid"}, {17, 48, "Ph:"},      {18, 48, "Fax:"},
};

// The history record holds no more of the customer than code and name, so the details for PutParty
// are fetched by code through the view's memory.
void ShowPayment(enquiry::FullView& view, const uint8_t* bytes) {
  const PaymentHistoryRecord h = PaymentHistoryRecord::Decode(bytes);
  const enquiry::PartyDetails customer = view.memory().Customer(view.session(), h.customer_code);
  // The number's field is blanked first, so a shorter number leaves no digit behind.
  view.Put(12, 30, std::string(7, ' '));
  view.Put(12, 30, enquiry::NumberWithoutBlanks(h.invoice_no));
  view.Put(12, 68, h.customer_code);
  view.PutDate(13, 27, h.date_paid);
  view.PutParty(13, customer);
  view.Put(14, 26, frame::FormatStoredCents("########.##", h.amount_cents));
}

std::string ViewLogText(const uint8_t* bytes) {
  return "Payment History Full Screen Enquiry " +
         records::GetText(bytes + PaymentRecord::kInvoiceNoAt, 7);
}

}  // namespace

// The matcher returned runs on the raw bytes of a payment record, at the field's fixed offset.
// Text criteria must come in the stored width and alignment: "    501" finds invoice 501, "501"
// does not.
Matcher MakeMatcher(int search_code, std::string_view criterion) {
  using namespace enquiry;
  switch (search_code) {
    case 1:
      return TextEquals(PaymentRecord::kInvoiceNoAt, 7, criterion);
    case 2:
      return TextRange(PaymentRecord::kInvoiceNoAt, 7, criterion);
    case 3:
      // Dates are stored as yyyymmdd numbers, so integer order is date order: a cutoff of 20240212
      // admits 20240312 and refuses 20240211.
      return Int32AtLeast(PaymentRecord::kDatePaidAt, criterion);
    case 4:
      return TextEquals(PaymentRecord::kCustomerCodeAt, 10, criterion);
    case 5: {
      // The criterion is turned into a number once and captured by value, so the matcher does not
      // depend on the criterion's text outliving this call.
      const int64_t today = CriterionValue(criterion);
      return [today](const uint8_t* rec) {
        return records::GetInt32(rec + PaymentRecord::kDatePaidAt) == today;
      };
    }
  }
  return Matcher();
}

// Ties the steps of a search together. The scan tests payment records with the matcher,
// MakeHistory turns those found into PaymentHistoryRecord, and the list, full view and report
// lines decode that type; result_length must therefore stay the history record's length. The table
// is built on the first call and the same object is returned from then on.
const enquiry::EnquiryProgram& CashvwProgram() {
  static const enquiry::EnquiryProgram program{
      .menus = CashvwMenus(),
      .dispatch = kDispatch,
      .sections = kSections,
      .pickers_get_zero_user = true,
      .scan = {.data_file = records::kPaymentDat,
               .record_length = PaymentRecord::kLength,
               .result_length = PaymentHistoryRecord::kLength,
               .result_prefix = "cashvw.",
               .progress_box = true},
      .make_matcher = MakeMatcher,
      .make_results = MakeHistory,
      .list_title = "Customer Payment History Screen",
      .heading = Heading,
      .list_line = ListLine,
      .has_full_view = HasFullView,
      .full_view = {.top = 11,
                    .left = 2,
                    .bottom = 23,
                    .right = 79,
                    .labels = kLabels,
                    .show = ShowPayment,
                    .log_text = ViewLogText},
      .report_title = "PAYMENT DOCKETS",
      .spool_prefix = "enqp.",
      .report_headings = ReportHeadings,
      .report_line = ReportLine,
      .report_log_text = "Created Payment History Report",
      .printed_log_text = "Printed Above Payment History Report",
  };
  return program;
}

}  // namespace cashvw
