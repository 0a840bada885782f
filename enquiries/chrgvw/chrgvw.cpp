// The invoice enquiry over "invoice.dat": the lines of invoices and credit invoices, by
// number, customer, job, docket or return, part, hire or sale, paid state and person.
#include "enquiries/chrgvw/chrgvw.h"

#include "enquiries/engine/docket_views.h"
#include "enquiries/engine/full_view.h"
#include "enquiries/engine/match.h"
#include "frame/pictures.h"
#include "records/coding.h"
#include "records/invoice.h"
#include "records/numeric.h"

namespace chrgvw {
namespace {

using enquiry::CriterionFrom;
using enquiry::DispatchRow;
using enquiry::Label;
using enquiry::Matcher;
using enquiry::SectionDef;
using enquiry::SectionKind;
using Line = records::InvoiceLineRecord;

// The first number is what the section field of kDispatch refers to, so it must stay in step with
// that table. Numbers 3, 9, 10 and 11 are left out because those menu items ask for no typed
// answer: their criterion is the cutoff or a fixed text. Section 12 serves both person searches.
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
    {5, SectionKind::kJob, "JOBNUMBER  SECTION", "E.g. 123 for 123456",
     "Press [ENTER] after Jobnumber", "Press [ESC] to Return",
     "Type in the number first part of Product Code & press [ENTER]   [ESC] to Quit"},
    {6, SectionKind::kNumber, "SINGLE DOCKET NUMBER SECTION", "E.g. 1234 for 0001234",
     "Press [ENTER] after Invoice Number", "Press [ESC] to Return",
     "Type in the numbers then press [ENTER]   [ESC] to Quit"},
    {7, SectionKind::kNumber, "SINGLE RETURN NUMBER SECTION", "E.g. 1234 for 0001234",
     "Press [ENTER] after Invoice Number", "Press [ESC] to Return",
     "Type in the numbers then press [ENTER]   [ESC] to Quit"},
    {8, SectionKind::kProduct, "PRODUCT CODE  SECTION", "E.g. START for STARTER",
     "Press [ENTER] after Product code", "Press [ESC] to Return",
     "Type in the number first part of Product Code & press [ENTER]   [ESC] to Quit"},
    {12, SectionKind::kPerson, "", "", "", "", ""},
};

// Each row ties a main menu item to the source of its criterion and to the search code on which
// MakeMatcher switches. Item 9 has two rows, told apart by the choice in menu 3: Hired gives "H"
// and Sold gives "S", both under search code 9. The "Y" of items 10 and 11 is not looked at by
// their matchers, which test the paid flag alone.
constexpr DispatchRow kDispatch[] = {
    {.item = 1, .section = 1, .search_code = 1},
    {.item = 2, .section = 2, .search_code = 2},
    {.item = 3, .from = CriterionFrom::kCutoff, .search_code = 3},
    {.item = 4, .section = 4, .search_code = 4},
    {.item = 5, .section = 5, .search_code = 5},
    {.item = 6, .section = 6, .search_code = 6},
    {.item = 7, .section = 7, .search_code = 7},
    {.item = 8, .section = 8, .search_code = 8},
    {.item = 9,
     .submenu = 3,
     .submenu_item = 1,
     .from = CriterionFrom::kText,
     .text = "H",
     .search_code = 9},
    {.item = 9,
     .submenu = 3,
     .submenu_item = 2,
     .from = CriterionFrom::kText,
     .text = "S",
     .search_code = 9},
    {.item = 10, .from = CriterionFrom::kText, .text = "Y", .search_code = 10},
    {.item = 11, .from = CriterionFrom::kText, .text = "Y", .search_code = 11},
    {.item = 12, .section = 12, .search_code = 12, .empty_returns = true},
    {.item = 13, .section = 12, .search_code = 13, .empty_returns = true},
};

// Only 'Y' counts as paid. A zero byte, a blank or 'N' all mean unpaid, so searches 10 and 11
// split the lines between them with none left over.
bool Paid(const uint8_t* rec) { return rec[Line::kPaidFlagAt] == 'Y'; }

// A line of one delivery docket (kind 'D') or one return (kind 'R').
Matcher SourceIs(char kind, std::string_view criterion) {
  // Docket and return numbers share one field, so the kind byte has to agree as well: number 1001
  // with kind 'R' is found by search 7 and not by search 6.
  return [kind, number = enquiry::TextEquals(Line::kSourceNoAt, 7, criterion)](const uint8_t* rec) {
    return rec[Line::kSourceKindAt] == static_cast<uint8_t>(kind) && number(rec);
  };
}

// The job number followed by the customer code: two fields apart in the record.
Matcher JobOfCustomer(std::string_view criterion) {
  // The criterion must be exactly ten characters of job number followed by ten of customer code.
  // Anything else matches nothing; the check also keeps substr(10) from throwing on a criterion
  // shorter than ten.
  if (criterion.size() != 20) return [](const uint8_t*) { return false; };
  return [job = enquiry::TextEquals(Line::kJobNoAt, 10, criterion.substr(0, 10)),
          customer = enquiry::TextEquals(Line::kCustomerCodeAt, 10, criterion.substr(10))](
             const uint8_t* rec) { return job(rec) && customer(rec); };
}

// Rows 2 and 3 are the two heading rows, and any row but 2 gets the lower one. The two bars in the
// lower row stand at offsets 63 and 65, right above the line type and the price type that
// LineStart puts there, so a change of width in one needs the same change in the other.
std::string Heading(int, int row) {
  if (row == 2) {
    return "Invoice Customer    Job      Product               Hire/Sell <\xC4\xBF \xDA\xC4> "
           "Period";
  }
  return " No.    Code       Number     Code       Product Name          \xB3 \xB3   Date";
}

// The list line up to the price type (columns 2 to 67), then what follows it.
std::string LineStart(const Line& line) {
  // With codes of ten characters and a name of at least 21, this comes to 66 characters: 7 + 1 for
  // the number, three times 10 + 1, 21 + 1 for the name, then type, blank and price type.
  // ReportLine counts on that length for the place of its flag.
  return records::PadTo(enquiry::NumberWithoutBlanks(line.invoice_no), 7) + " " +
         line.customer_code + " " + line.job_no + " " + line.product_code + " " +
         line.product_name.substr(0, 21) + " " + line.line_type + " " + line.price_per;
}

std::string ListLine(int, const uint8_t* bytes) {
  const Line line = Line::Decode(bytes);
  return LineStart(line) + "  " + frame::DateForm(line.invoice_date);
}

// The report line keeps the stored paid flag byte after the price type, at this column.
constexpr int kReportPaidFlagColumn = 66;
// The flag takes the first of the two blanks that ListLine has here, so the date starts at offset
// 68 in both. The flag may be a zero byte; appending it as a character keeps it in the string and
// keeps the columns in place.
std::string ReportLine(int, const uint8_t* bytes) {
  const Line line = Line::Decode(bytes);
  return LineStart(line) + line.paid_flag + " " + frame::DateForm(line.invoice_date);
}

// The report uses the screen's two heading rows, since its lines have the same columns.
std::vector<std::string> ReportHeadings(int) { return {Heading(1, 2), Heading(1, 3)}; }

bool HasFullView(int) { return true; }

// Row, column and text of the fixed wording; ShowLine writes the values on the same rows. The
// phone and fax labels lie four and five rows below the row given to PutParty: 10 and 11 for the
// customer at 6, 17 and 18 for the job at 13.
constexpr Label kLabels[] = {
    {5, 3, "Invoice No"},
    {6, 3, "Doc/ret Number"},
    {7, 3, "Jobnumber"},
    {8, 3, "Product Code"},
    {9, 3, "Product Name"},
    {10, 3, "Hire or Sold"},
    {11, 3, "Period"},
    {12, 3, "Quantity"},
    {13, 3, "Unit Price"},
    {14, 3, "Line Total Price"},
    {15, 3, "Invoice Date"},
    {16, 3, "Days"},
    {17, 3, "Date Out"},
    {18, 3, "Invoicing Person"},
    {20, 3, "Paid in Full "},
    {21, 3, "Date Paid"},
    {22, 3, "Paying Person"},
    {5, 55, "Customer"},
    {10, 48, "Ph:"},
    {17, 48, "Ph:"},
    {11, 48, "Fax:"},
    {18, 48, "Fax:"},
    {12, 55, "Job Number Address"},
};

std::string Number(int64_t n) { return frame::FormatPicture("########", static_cast<double>(n)); }

// Writes each value over that of the line shown before, without clearing first. Every field must
// therefore cover its whole width, also when there is nothing to show.
void ShowLine(enquiry::FullView& view, const uint8_t* bytes) {
  const Line line = Line::Decode(bytes);
  const frame::Session& session = view.session();
  // No deliver-to fallback here: a line without a job looks its blank job number up,
  // finds nothing and leaves the panel blank.
  const enquiry::PartyDetails customer = view.memory().Customer(session, line.customer_code);
  const enquiry::PartyDetails job = view.memory().Job(session, line.job_no, false);
  // The numbers are padded so that a shorter number leaves no digit of the last behind.
  view.Put(5, 24,
           std::string(7, ' ') + records::PadTo(enquiry::NumberWithoutBlanks(line.invoice_no), 7));
  view.Put(6, 24,
           std::string(8, ' ') + line.source_kind +
               records::PadTo(enquiry::NumberWithoutBlanks(line.source_no), 7));
  view.Put(7, 24, line.job_no);
  view.Put(5, 67, line.customer_code);
  view.PutParty(6, customer);
  view.PutParty(13, job);
  view.Put(8, 24, line.product_code);
  view.Put(9, 24, line.product_name);
  // "Sold " carries a trailing blank so that it covers the last letter of "Hired".
  view.Put(10, 24, line.line_type == 'H' ? "Hired" : "Sold ");
  // A price type other than 'D' or 'H' shows eight blanks, the length of "Half Day", so the text
  // of the previous line goes away.
  view.Put(11, 24,
           line.price_per == 'D'   ? "Day     "
           : line.price_per == 'H' ? "Half Day"
                                   : std::string(8, ' '));
  view.Put(12, 29, Number(line.quantity));
  view.Put(13, 29, frame::FormatCents("#####.##", line.unit_price_cents));
  view.Put(14, 26, frame::FormatStoredCents("########.##", line.line_total_cents));
  view.PutDate(15, 27, line.invoice_date);
  view.Put(16, 29, Number(line.days));
  view.PutDate(17, 27, line.date_out);
  view.Put(18, 29, Number(line.invoiced_by));
  // The date paid and the paying person are shown only under a 'Y' flag. For an unpaid line both
  // are blanked, whatever the record holds there.
  const bool paid = line.paid_flag == 'Y';
  view.Put(20, 36, paid ? "Y" : " ");
  if (paid) {
    view.PutDate(21, 27, line.date_paid);
  } else {
    view.Put(21, 27, std::string(11, ' '));
  }
  view.Put(22, 29, paid ? Number(line.paid_by) : std::string(12, ' '));
}

std::string ViewLogText(const uint8_t* bytes) {
  return "Invoice Details Full Screen Enquiry " + records::GetText(bytes + Line::kInvoiceNoAt, 7);
}

}  // namespace

// Turns a search code from kDispatch and the criterion into a test on the raw bytes of one invoice
// line. Texts must come in the width of their field: "GENSET" without its four blanks finds
// nothing. A range is two seven-character numbers in a row, so "    500    600" takes in invoice
// 501.
Matcher MakeMatcher(int search_code, std::string_view criterion) {
  using namespace enquiry;
  switch (search_code) {
    case 1:
      return TextEquals(Line::kInvoiceNoAt, 7, criterion);
    case 2:
      return TextRange(Line::kInvoiceNoAt, 7, criterion);
    case 3:
      // The cutoff day itself is included: a criterion of 20240301 finds a line dated 20240301,
      // and 20240302 does not.
      return Int32AtLeast(Line::kInvoiceDateAt, criterion);
    case 4:
      return TextEquals(Line::kCustomerCodeAt, 10, criterion);
    case 5:
      return JobOfCustomer(criterion);
    case 6:
      return SourceIs('D', criterion);
    case 7:
      return SourceIs('R', criterion);
    case 8:
      return TextEquals(Line::kProductCodeAt, 10, criterion);
    case 9:
      return TextEquals(Line::kLineTypeAt, 1, criterion);
    case 10:
      return [](const uint8_t* rec) { return !Paid(rec); };
    case 11:
      return Paid;
    case 12:
      return PersonEquals(Line::kInvoicedByAt, criterion);
    case 13:
      return PersonEquals(Line::kPaidByAt, criterion);
  }
  // An unknown code gives an empty matcher, which a caller has to test for before calling it.
  return Matcher();
}

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. The result length equals the record length: whole lines are kept, which is why the list,
// the full view and the report can all decode them as an invoice line.
const enquiry::EnquiryProgram& ChrgvwProgram() {
  static const enquiry::EnquiryProgram program{
      .menus = ChrgvwMenus(),
      .dispatch = kDispatch,
      .sections = kSections,
      .pickers_get_zero_user = true,
      .scan = {.data_file = records::kInvoiceDat,
               .record_length = Line::kLength,
               .result_length = Line::kLength,
               .result_prefix = "chrgvw."},
      .make_matcher = MakeMatcher,
      .list_title = "Invoice Enquiry Screen",
      .heading = Heading,
      .list_line = ListLine,
      .has_full_view = HasFullView,
      .full_view = {.top = 4,
                    .left = 2,
                    .bottom = 23,
                    .right = 79,
                    .labels = kLabels,
                    .show = ShowLine,
                    .log_text = ViewLogText},
      .report_title = "INVOICE HISTORY",
      .spool_prefix = "enqi.",
      .report_headings = ReportHeadings,
      .report_line = ReportLine,
      .report_flag_column = kReportPaidFlagColumn,
      .report_log_text = "Created Invoice history report",
      .printed_log_text = "Printed Above Invoice Report",
  };
  return program;
}

}  // namespace chrgvw
