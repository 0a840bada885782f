// The deposit enquiry over "deposit.dat": the deposits taken with delivery dockets and
// what has been claimed against them.
#include "enquiries/bondvw/bondvw.h"

#include "enquiries/engine/docket_views.h"
#include "enquiries/engine/full_view.h"
#include "enquiries/engine/match.h"
#include "frame/pictures.h"
#include "records/coding.h"
#include "records/deposit.h"

namespace bondvw {
namespace {

using enquiry::CriterionFrom;
using enquiry::DispatchRow;
using enquiry::Label;
using enquiry::Matcher;
using enquiry::SectionDef;
using enquiry::SectionKind;
using Deposit = records::DepositRecord;

// Only the searches that ask the user to type something have a section. The numbers 1, 2 and 4 are
// the ones kDispatch refers to.
constexpr SectionDef kSections[] = {
    {1, SectionKind::kNumber, "SINGLE ORDER NUMBER SECTION", "E.g. 1234 for 0001234",
     "Press [ENTER] after Invoice Number", "Press [ESC] to Return",
     "Type in the numbers then press [ENTER]   [ESC] to Quit"},
    {2, SectionKind::kRange, "MULTIPLY ORDER NUMBERS SECTION", "E.g. 1234 for 0001234",
     "Type Invoice Range FROM -TO", "Press [ENTER] after each Invoice Number",
     "Type in the first numbers Then press [ENTER]   [ESC] to Quit"},
    {4, SectionKind::kCustomer, "CUSTOMER SECTION", "E.g. SMI for SMITH BUILDERS",
     " Press [ENTER] after Customer code", "Press [ESC] to Return",
     "Type in the first part of CUSTOMER CODE press [ENTER]   [ESC] to Quit"},
};

// Item and search code run in step here. Items 5 to 7 carry no text, as their matchers decide
// without a criterion.
constexpr DispatchRow kDispatch[] = {
    {.item = 1, .section = 1, .search_code = 1},
    {.item = 2, .section = 2, .search_code = 2},
    {.item = 3, .from = CriterionFrom::kCutoff, .search_code = 3},
    {.item = 4, .section = 4, .search_code = 4},
    {.item = 5, .from = CriterionFrom::kText, .search_code = 5},
    {.item = 6, .from = CriterionFrom::kText, .search_code = 6},
    {.item = 7, .from = CriterionFrom::kText, .search_code = 7},
};

// Whether anything has been claimed against the deposit: the amount the list and the
// report show as claimed.
bool Claimed(const uint8_t* rec) { return records::GetInt32(rec + Deposit::kClaimedAt) != 0; }

// Used for the screen list and, through ReportHeadings, for the report, so both share one set of
// column titles. Any row but 2 gets the lower line.
std::string Heading(int, int row) {
  if (row == 2) {
    return "Docket       Customer                  Deposit              Date       Amount";
  }
  return " No.      Code      Name               Date         Amount  Claimed    Claimed";
}

// "D", the docket number, customer code and name and the date taken, each followed by
// one blank (list columns 2 to 51).
std::string LineStart(const Deposit& d) {
  // Blanks are taken out of the number before it is padded again, which moves it to the left: "
  // 1001" becomes "D1001   ". The name is cut to 18 characters but not padded, so the columns
  // after it rely on the record's text fields being at full width.
  return "D" + records::PadTo(enquiry::NumberWithoutBlanks(d.docket_no), 7) + " " +
         d.customer_code + " " + d.customer_name.substr(0, 18) + " " +
         frame::DateColumn(d.date_taken) + " ";
}

// Takes cents, so 10000 stands for 100.00. The picture is eight characters wide, which the column
// positions of both line layouts count on.
std::string Amount(int32_t cents) { return frame::FormatCents("#####.##", cents); }

std::string ListLine(int, const uint8_t* bytes) {
  const Deposit d = Deposit::Decode(bytes);
  // After the 50 characters of LineStart the deposit takes columns 52 to 59, then two blanks, the
  // date in 62 to 71 and the claimed amount in 72 to 79. The blanks standing in for a missing date
  // must be as wide as a date, or the last column shifts.
  return LineStart(d) + Amount(d.deposit_cents) + "  " +
         (d.date_claimed != 0 ? frame::DateForm(d.date_claimed) : std::string(10, ' ')) +
         Amount(d.claimed_cents);
}

// The report puts one blank after the deposit and a claim date of 10 characters or 11
// blanks, so the claimed amount starts in column 70 or 71.
std::string ReportLine(int, const uint8_t* bytes) {
  const Deposit d = Deposit::Decode(bytes);
  return LineStart(d) + Amount(d.deposit_cents) + " " +
         (d.date_claimed != 0 ? frame::DateForm(d.date_claimed) : std::string(11, ' ')) +
         Amount(d.claimed_cents);
}

std::vector<std::string> ReportHeadings(int) { return {Heading(1, 2), Heading(1, 3)}; }

bool HasFullView(int) { return true; }

constexpr Label kLabels[] = {
    {13, 3, "Docket No"},      {12, 55, "Customer"},    {14, 3, "Date Out"},
    {15, 3, "Deposit Amount"}, {17, 3, "Date Claimed"}, {18, 3, "Amount Claimed"},
    {17, 48, "Ph:"},           {18, 48, "Fax:"},
};

// Draws one deposit over whatever the view showed before, so a field that may be absent is written
// as blanks instead of being skipped.
void ShowDeposit(enquiry::FullView& view, const uint8_t* bytes) {
  const Deposit d = Deposit::Decode(bytes);
  // The party block is looked up by customer code, whereas the list prints the name stored in the
  // deposit itself.
  const enquiry::PartyDetails customer = view.memory().Customer(view.session(), d.customer_code);
  // Padded so that a shorter number leaves no digit of the last one behind.
  view.Put(
      13, 24,
      std::string(8, ' ') + "D" + records::PadTo(enquiry::NumberWithoutBlanks(d.docket_no), 7));
  view.Put(12, 67, d.customer_code);
  view.PutParty(13, customer);
  view.PutDate(14, 24, d.date_taken);
  view.Put(15, 26, Amount(d.deposit_cents));
  if (d.date_claimed != 0) {
    view.PutDate(17, 24, d.date_claimed);
  } else {
    // Without this a deposit with no claim date would go on showing the date of the one viewed
    // before it.
    view.Put(17, 24, std::string(11, ' '));
  }
  // Tests the claim date, like row 17, so the two claim rows are filled or blanked together.
  // Eleven blanks more than cover an eight-character amount.
  view.Put(18, 26, d.date_claimed != 0 ? Amount(d.claimed_cents) : std::string(11, ' '));
}

std::string ViewLogText(const uint8_t* bytes) {
  return "Deposit Held Full Screen Enquiry " + records::GetText(bytes + Deposit::kDocketNoAt, 7);
}

}  // namespace

// The codes are those of kDispatch. Matchers work on the encoded record, so the offsets and widths
// must follow the layout of Deposit.
Matcher MakeMatcher(int search_code, std::string_view criterion) {
  using namespace enquiry;
  switch (search_code) {
    case 1:
      return TextEquals(Deposit::kDocketNoAt, 7, criterion);
    case 2:
      // Both ends travel in one criterion, seven characters each: "   1000   1001" takes in
      // dockets 1000 and 1001.
      return TextRange(Deposit::kDocketNoAt, 7, criterion);
    case 3:
      // The cutoff is held against the day the deposit was taken; a later claim date does not
      // bring an older deposit in.
      return Int32AtLeast(Deposit::kDateTakenAt, criterion);
    case 4:
      return TextEquals(Deposit::kCustomerCodeAt, 10, criterion);
    case 5:
      // Codes 5 and 6 split the file by the claimed amount alone. A partly claimed deposit, say
      // 4000 of 10000 cents, counts as claimed.
      return [](const uint8_t* rec) { return !Claimed(rec); };
    case 6:
      return Claimed;
    case 7:
      // Accepts each record, which is how the search for all deposits is made.
      return [](const uint8_t*) { return true; };
  }
  // No rule for the code: the matcher is empty and must be tested before it is called.
  return Matcher();
}

// One object, built on the first call and returned by reference after that. The result length
// equals the record length because the list, report and full view each decode a complete Deposit.
const enquiry::EnquiryProgram& BondvwProgram() {
  static const enquiry::EnquiryProgram program{
      .menus = BondvwMenus(),
      .dispatch = kDispatch,
      .sections = kSections,
      .scan = {.data_file = records::kDepositDat,
               .record_length = Deposit::kLength,
               .result_length = Deposit::kLength,
               .result_prefix = "bondvw."},
      .make_matcher = MakeMatcher,
      .list_title = "Deposit Held Enquiry Screen",
      .heading = Heading,
      .list_line = ListLine,
      .has_full_view = HasFullView,
      .full_view = {.top = 11,
                    .left = 2,
                    .bottom = 23,
                    .right = 79,
                    .labels = kLabels,
                    .show = ShowDeposit,
                    .log_text = ViewLogText},
      .report_title = "DEPOSITS HELD",
      .spool_prefix = "enqde.",
      .report_headings = ReportHeadings,
      .report_line = ReportLine,
      .report_log_text = "Created Deposit Held Report",
      .printed_log_text = "Printed Above Delivery Docket Report",
  };
  return program;
}

}  // namespace bondvw
