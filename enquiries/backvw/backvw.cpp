// The return docket enquiry over "returns.dat": each line of a return, its quantity
// taken back, where it came from and who received it.
#include "enquiries/backvw/backvw.h"

#include "enquiries/engine/docket_views.h"
#include "enquiries/engine/full_view.h"
#include "enquiries/engine/match.h"
#include "frame/pictures.h"
#include "records/coding.h"
#include "records/docket_line.h"

namespace backvw {
namespace {

using enquiry::CriterionFrom;
using enquiry::DispatchRow;
using enquiry::Label;
using enquiry::Matcher;
using enquiry::SectionDef;
using enquiry::SectionKind;
using Line = records::DocketLineRecord;

// The leading number is what the section field of a kDispatch row refers to, so the two tables
// must change together. There is no 3, 7, 8 or 9 because those menu items take their criterion
// from a cutoff or a text instead of an entry section.
constexpr SectionDef kSections[] = {
    {1, SectionKind::kNumber, "SINGLE RETURN NUMBER SECTION", "E.g. 1234 for 0001234",
     "Press [ENTER] after Invoice Number", "Press [ESC] to Return",
     "Type in the numbers then press [ENTER]   [ESC] to Quit"},
    {2, SectionKind::kRange, "MULTIPLY RETURN NUMBERS SECTION", "E.g. 1234 for 0001234",
     "Type Invoice Range FROM -TO", "Press [ENTER] after each Invoice Number",
     "Type in the first numbers Then press [ENTER]   [ESC] to Quit"},
    {4, SectionKind::kCustomer, "CUSTOMER SECTION", "E.g. SMIT for SMITHSON",
     " Press [ENTER] to Start at begining", "Press [ESC] to Return",
     "Type in the first part of CUSTOMER CODE press [ENTER]   [ESC] to Quit"},
    {5, SectionKind::kProduct, "PRODUCT CODE  SECTION", "E.g. START for STARTER",
     "Press [ENTER] after Product code", "Press [ESC] to Return",
     "Type in the number first part of Product Code & press [ENTER]   [ESC] to Quit"},
    {6, SectionKind::kJob, "JOBNUMBER  SECTION", "E.g. 123 for 123456",
     "Press [ENTER] after Jobnumber", "Press [ESC] to Return",
     "Type in the number first part of Product Code & press [ENTER]   [ESC] to Quit"},
    {10, SectionKind::kNumber, "DOCKET NUMBER SECTION", "E.g. 1234 for 0001234",
     "Press [ENTER] after Invoice Number", "Press [ESC] to Return",
     "Type in the numbers then press [ENTER]   [ESC] to Quit"},
    {11, SectionKind::kPerson, "", "", "", "", ""},
};

// Joins a main menu item to the code that MakeMatcher switches on. Item 7 has two rows, told apart
// by the choice made in menu 3: choice 1 gives "H" and choice 2 gives "S", both for code 7. Items
// 8 and 9 set no text because their matchers ignore the criterion.
constexpr DispatchRow kDispatch[] = {
    {.item = 1, .section = 1, .search_code = 1},
    {.item = 2, .section = 2, .search_code = 2},
    {.item = 3, .from = CriterionFrom::kCutoff, .search_code = 3},
    {.item = 4, .section = 4, .search_code = 4},
    {.item = 5, .section = 5, .search_code = 5},
    {.item = 6, .section = 6, .search_code = 6},
    {.item = 7,
     .submenu = 3,
     .submenu_item = 1,
     .from = CriterionFrom::kText,
     .text = "H",
     .search_code = 7},
    {.item = 7,
     .submenu = 3,
     .submenu_item = 2,
     .from = CriterionFrom::kText,
     .text = "S",
     .search_code = 7},
    {.item = 8, .from = CriterionFrom::kText, .search_code = 8},
    {.item = 9, .from = CriterionFrom::kText, .search_code = 9},
    {.item = 10, .section = 10, .search_code = 10, .empty_returns = true},
    {.item = 11, .section = 11, .search_code = 11, .empty_returns = true},
};

// Compares the two quantities in the encoded record, without decoding a whole Line. Any difference
// counts: 5 out and 2 returned is still out, 3 and 3 is not.
bool StillOut(const uint8_t* rec) {
  return records::GetInt32(rec + Line::kQtyOutAt) != records::GetInt32(rec + Line::kQtyReturnedAt);
}

// Row 2 gets the upper heading and any other row the lower one. Each hex escape is one byte, so
// count it as one column when lining the rows up. A hex escape runs on through any hex digits
// after it, so the next character must not be 0-9 or A-F.
std::string Heading(int, int row) {
  if (row == 2) {
    return "Return  Customer     Job      Product        Hire/Sell <\xC4\xBF \xDA\xC4> Period     "
           "Unit";
  }
  return "  No.     Code      Number     Code       Product Name   \xB3 \xB3     Qty     Price";
}

// Serves both the screen list and the printed report, so a change here shows in both. The quantity
// passed on is the one returned, not the one sent out.
std::string ListLine(int, const uint8_t* bytes) {
  const Line line = Line::Decode(bytes);
  return enquiry::DocketListLine(line, 'R', line.qty_returned);
}

bool HasFullView(int) { return true; }

// Row, column and text. A label has to share its row with the value it names: "Quantity" at row 9
// goes with the Put at 9, 29 in ShowLine. Left-hand rows that ShowLine does not write itself, such
// as 3 to 7, are not its own to fill.
constexpr Label kLabels[] = {
    {3, 3, "Return No"},
    {3, 55, "Customer"},
    {4, 3, "Jobnumber"},
    {8, 48, "Ph:"},
    {5, 3, "Product Code"},
    {9, 48, "Fax:"},
    {6, 3, "Product Name"},
    {11, 55, "Delivery"},
    {7, 3, "Hire or Sold"},
    {16, 48, "Ph:"},
    {8, 3, "Period"},
    {17, 48, "Fax:"},
    {9, 3, "Quantity"},
    {17, 3, "Date Done"},
    {10, 3, "Unit Price"},
    {18, 3, "Date Out"},
    {11, 3, "Line Total Price"},
    {19, 3, "Time Out"},
    {12, 3, "Date Done"},
    {20, 3, "Docket Ref"},
    {13, 3, "Date in"},
    {21, 3, "Sending Person"},
    {14, 3, "Time in"},
    {22, 3, "Receiving Person"},
    {15, 3, "Replace Price"},
    {16, 3, "Qty Out"},
};

// The shared docket part is drawn first and the fields particular to a return are put on top, so
// moving the shared call to the end could change which text stays on the screen.
void ShowLine(enquiry::FullView& view, const uint8_t* bytes) {
  const Line line = Line::Decode(bytes);
  enquiry::ShowDocketLineCommon(view, line, 'R', "This Return No Was used to     ",
                                "Cancel a Delivery Docket       ");
  // "Day" is padded to the eight characters of "Half Day", so that it covers the longer text when
  // one line is shown after another. Any value other than 'D' reads as "Half Day".
  view.Put(8, 24, line.price_per == 'D' ? "Day     " : "Half Day");
  view.Put(9, 29, frame::FormatPicture("########", line.qty_returned));
  // Worked from the returned quantity, the same one shown on row 9, and not from the quantity out
  // on row 16.
  view.Put(11, 26, enquiry::LineTotal(line.unit_price_cents, line.qty_returned));
  // Two rows are labelled "Date Done": this one shows the date the return was done, row 17 the
  // line's separate date_done field.
  view.PutDate(12, 27, line.return_done_date);
  view.PutDate(13, 27, line.date_in);
  view.Put(14, 32, frame::TimeForm(line.time_in));
  view.Put(16, 29, frame::FormatPicture("########", line.qty_out));
  view.PutDate(17, 27, line.date_done);
  view.PutDate(18, 27, line.date_out);
  view.Put(19, 32, frame::TimeForm(line.time_out));
  view.Put(20, 30, line.cross_ref);
}

std::string ViewLogText(const uint8_t* bytes) {
  return "Return Docket Full Screen Enquiry " + records::GetText(bytes + Line::kDocNoAt, 7);
}

// The headings come from the shared docket heading, not from Heading above, while the report lines
// come from ListLine. If the columns of the line change, both headings need checking.
std::vector<std::string> ReportHeadings(int) {
  return {enquiry::DocketLineHeading(2), enquiry::DocketLineHeading(3)};
}

}  // namespace

// Codes are those of kDispatch. The text searches compare a field at its stored width, so a number
// is given with its leading blanks, as in "   2001", and an empty criterion matches no line.
Matcher MakeMatcher(int search_code, std::string_view criterion) {
  using namespace enquiry;
  switch (search_code) {
    case 1:
      return TextEquals(Line::kDocNoAt, 7, criterion);
    case 2:
      return TextRange(Line::kDocNoAt, 7, criterion);
    // Tests the day the goods came in, as a yyyymmdd number: a line with 20240305 matches the
    // cutoff 20240305 but not 20240306.
    case 3:
      return Int32AtLeast(Line::kDateInAt, criterion);
    case 4:
      return TextEquals(Line::kCustomerCodeAt, 10, criterion);
    case 5:
      return TextEquals(Line::kProductCodeAt, 10, criterion);
    case 6:
      return TextEquals(Line::kJobNoAt, 20, criterion);
    case 7:
      return TextEquals(Line::kLineTypeAt, 1, criterion);
    // Codes 8 and 9 are exact opposites, so each return line answers one of them and not the
    // other, whatever its line type.
    case 8:
      return [](const uint8_t* rec) { return StillOut(rec); };
    case 9:
      return [](const uint8_t* rec) { return !StillOut(rec); };
    case 10:
      return TextEquals(Line::kCrossRefAt, 7, criterion);
    case 11:
      return PersonEquals(Line::kReceivedByAt, criterion);
  }
  // An unknown code gives an empty matcher, which a caller has to test for before calling it.
  return Matcher();
}

// Built on the first call and shared by later ones. Results keep the full record length because
// ListLine and ShowLine each decode a whole Line from the bytes they are given; a shorter result
// would leave them fields to read past its end.
const enquiry::EnquiryProgram& BackvwProgram() {
  static const enquiry::EnquiryProgram program{
      .menus = BackvwMenus(),
      .dispatch = kDispatch,
      .sections = kSections,
      .scan = {.data_file = records::kReturnsDat,
               .record_length = Line::kLength,
               .result_length = Line::kLength,
               .result_prefix = "backvw."},
      .make_matcher = MakeMatcher,
      .list_title = "Return Docket Enquiry Screen",
      .heading = Heading,
      .list_line = ListLine,
      .has_full_view = HasFullView,
      .full_view = {.top = 2,
                    .left = 2,
                    .bottom = 23,
                    .right = 79,
                    .labels = kLabels,
                    .show = ShowLine,
                    .log_text = ViewLogText},
      .report_title = "RETURN DOCKETS",
      .spool_prefix = "enqr.",
      .report_headings = ReportHeadings,
      .report_line = ListLine,
      .report_log_text = "Created Return Docket History Report",
      .printed_log_text = "Printed Above Return Docket Report",
  };
  return program;
}

}  // namespace backvw
