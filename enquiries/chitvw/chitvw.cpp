// The delivery docket enquiry over "docket.dat": what it searches, how a line is listed,
// shown in full and reported, and the outstanding summaries of what is still on hire.
#include "enquiries/chitvw/chitvw.h"

#include <cstring>

#include "enquiries/engine/docket_views.h"
#include "enquiries/engine/full_view.h"
#include "enquiries/engine/match.h"
#include "frame/pictures.h"
#include "records/coding.h"
#include "records/docket_line.h"

namespace chitvw {
namespace {

using enquiry::CriterionFrom;
using enquiry::DispatchRow;
using enquiry::Label;
using enquiry::Matcher;
using enquiry::SectionDef;
using enquiry::SectionKind;
using records::DocketLineRecord;
using Line = records::DocketLineRecord;

// A section may serve several dispatch rows: 4 and 5 serve three each, 6 and 11 two each. A change
// to its texts shows in all of those searches.
constexpr SectionDef kSections[] = {
    {1, SectionKind::kNumber, "SINGLE DOCKET NUMBER SECTION", "E.g. 1234 for 0001234",
     "Press [ENTER] after Invoice Number", "Press [ESC] to Return",
     "Type in the numbers then press [ENTER]   [ESC] to Quit"},
    {2, SectionKind::kRange, "MULTIPLY DOCKET NUMBERS SECTION", "E.g. 1234 for 0001234",
     "Type Invoice Range FROM -TO", "Press [ENTER] after each Invoice Number",
     "Type in the first numbers Then press [ENTER]   [ESC] to Quit"},
    {4, SectionKind::kCustomer, "CUSTOMER SECTION", "E.g. SMI for SMITH",
     " Press [ENTER] after Customer code", "Press [ESC] to Return",
     "Type in the first part of CUSTOMER CODE press [ENTER]   [ESC] to Quit"},
    {5, SectionKind::kProduct, "PRODUCT CODE  SECTION", "E.g. START for STARTER",
     "Press [ENTER] after Product code", "Press [ESC] to Return",
     "Type in the number first part of Product Code & press [ENTER]   [ESC] to Quit"},
    {6, SectionKind::kJob, "JOBNUMBER  SECTION", "E.g. 123 for 123456",
     "Press [ENTER] after Jobnumber", "Press [ESC] to Return",
     "Type in the number first part of Product Code & press [ENTER]   [ESC] to Quit"},
    {10, SectionKind::kNumber, "RETURN NUMBER SECTION", "E.g. 1234 for 0001234",
     "Press [ENTER] after Invoice Number", "Press [ESC] to Return",
     "Type in the numbers then press [ENTER]   [ESC] to Quit"},
    {11, SectionKind::kPerson, "", "", "", "", ""},
};

// Items 4 to 6 ask for one criterion and let a submenu decide what is done with it: item 4 with
// choice 2 of submenu 5 takes a customer from section 4 and runs search 42 in list mode 3. Both
// rows of item 7 share search 7 and differ in the letter compared with the line type. Items 11 and
// 12 share a section and differ in the search code.
constexpr DispatchRow kDispatch[] = {
    {.item = 1, .section = 1, .search_code = 1},
    {.item = 2, .section = 2, .search_code = 2},
    {.item = 3, .from = CriterionFrom::kCutoff, .search_code = 3},
    {.item = 4, .submenu = 5, .submenu_item = 1, .section = 4, .search_code = 41, .list_mode = 2},
    {.item = 4, .submenu = 5, .submenu_item = 2, .section = 4, .search_code = 42, .list_mode = 3},
    {.item = 4, .submenu = 5, .submenu_item = 3, .section = 4, .search_code = 4},
    {.item = 5, .submenu = 5, .submenu_item = 1, .section = 5, .search_code = 51, .list_mode = 2},
    {.item = 5, .submenu = 5, .submenu_item = 2, .section = 5, .search_code = 52, .list_mode = 3},
    {.item = 5, .submenu = 5, .submenu_item = 3, .section = 5, .search_code = 5},
    {.item = 6, .submenu = 8, .submenu_item = 1, .section = 6, .search_code = 61, .list_mode = 2},
    {.item = 6, .submenu = 8, .submenu_item = 2, .section = 6, .search_code = 6},
    {.item = 7,
     .submenu = 3,
     .submenu_item = 1,
     .from = CriterionFrom::kText,
     .text = "H",
     .search_code = 7,
     .list_mode = 2},
    {.item = 7,
     .submenu = 3,
     .submenu_item = 2,
     .from = CriterionFrom::kText,
     .text = "S",
     .search_code = 7,
     .list_mode = 2},
    {.item = 8, .from = CriterionFrom::kText, .search_code = 8},
    {.item = 9, .from = CriterionFrom::kText, .search_code = 9},
    {.item = 10, .section = 10, .search_code = 10, .empty_returns = true},
    {.item = 11, .section = 11, .search_code = 11, .empty_returns = true},
    {.item = 12, .section = 11, .search_code = 12, .empty_returns = true},
};

int32_t I32(const uint8_t* rec, size_t at) { return records::GetInt32(rec + at); }

// Tests for a difference, so a line with more returned than went out also counts as still out,
// with a negative outstanding quantity.
bool StillOut(const uint8_t* rec) {
  return I32(rec, Line::kQtyOutAt) != I32(rec, Line::kQtyReturnedAt);
}
bool IsSale(const uint8_t* rec) { return rec[Line::kLineTypeAt] == 'S'; }

// The line test of the summaries: its key field equals the criterion and it is a hire
// line with goods still out.
Matcher OutstandingOf(Matcher key_equals) {
  // The key test is moved into the lambda, so the matcher returned owns it. It runs last, after
  // the two tests on the line itself.
  return [key_equals = std::move(key_equals)](const uint8_t* rec) {
    return StillOut(rec) && !IsSale(rec) && key_equals(rec);
  };
}

// Prices in a key: byte order of the key is the order of the signed 32-bit value.
std::string PriceKey(const uint8_t* rec) {
  // Flipping the top bit turns signed order into unsigned order: -500 is 0xFFFFFE0C and becomes
  // 0x7FFFFE0C, 0 becomes 0x80000000 and 1000 becomes 0x800003E8.
  const uint32_t v = static_cast<uint32_t>(I32(rec, Line::kUnitPriceAt)) ^ 0x80000000u;
  // The high byte goes first, so the first differing byte decides, and std::string compares its
  // characters as unsigned. The braces give exactly four characters, zero bytes included.
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}
// Takes 10 bytes whatever they hold. The fixed width keeps joined keys aligned, so a short job
// number cannot run into the product code behind it.
std::string Field(const uint8_t* rec, size_t at) {
  return std::string(reinterpret_cast<const char*>(rec + at), 10);
}

// These must be the codes SummaryKey has a case for; any other code gets the same empty key for
// all its lines.
bool IsSummary(int code) {
  return code == 41 || code == 42 || code == 51 || code == 52 || code == 61;
}

// Lines with equal keys are merged into one summary line, and the key's byte order is the order of
// the result. The field searched for is left out where it is the same on all matching lines: 41
// has a fixed customer and groups by product and price, 51 a fixed product and groups by customer
// and price.
std::string SummaryKey(int code, const uint8_t* rec) {
  switch (code) {
    case 41:
    case 61:
      return Field(rec, Line::kProductCodeAt) + PriceKey(rec);
    case 42:
      return Field(rec, Line::kJobNoAt) + Field(rec, Line::kProductCodeAt);
    case 51:
      return Field(rec, Line::kCustomerCodeAt) + PriceKey(rec);
    case 52:
      return Field(rec, Line::kJobNoAt);
  }
  return "";
}

int32_t Outstanding(const uint8_t* rec) {
  // Subtracts as unsigned, where overflow wraps instead of being undefined. 5 out and 2 returned
  // give 3.
  return static_cast<int32_t>(static_cast<uint32_t>(I32(rec, Line::kQtyOutAt)) -
                              static_cast<uint32_t>(I32(rec, Line::kQtyReturnedAt)));
}

// Turns the first line of a key into its summary in place: quantity out now holds the outstanding
// quantity, and the other fields stay as that line had them. Quantity returned is not cleared, so
// a second call on the same summary would subtract it again.
void StartSummary(uint8_t* summary) {
  records::PutInt32(summary + Line::kQtyOutAt, Outstanding(summary));
}

// Needs a summary that StartSummary has prepared. A summary started from 5 out and 2 returned
// holds 3; a line with 4 out and 1 returned brings it to 6. The returned quantity of the summary
// itself is left out of the sum, as it was taken off at the start.
void AddToSummary(uint8_t* summary, const uint8_t* rec) {
  const uint32_t sum = static_cast<uint32_t>(I32(summary, Line::kQtyOutAt)) +
                       static_cast<uint32_t>(Outstanding(rec));
  records::PutInt32(summary + Line::kQtyOutAt, static_cast<int32_t>(sum));
}

// ---- list, full view, report ----

std::string Heading(int list_mode, int row) {
  if (list_mode == 1) return enquiry::DocketLineHeading(row);
  if (row == 2) {
    return "Customer    Job       Product                Hire/Sell <\xC4\xBF \xDA\xC4> Period     "
           "Unit";
  }
  // The two \xB3 marks stand over the line type and period letters of ListLine, 57 and 59
  // characters in: 10+1+10+1+10+1+23+1 makes 57. Widths changed there must be changed here.
  return "Code       Number     Code       Product Name            \xB3 \xB3      Qty    Price";
}

std::string ListLine(int list_mode, const uint8_t* bytes) {
  const Line line = Line::Decode(bytes);
  if (list_mode == 1) return enquiry::DocketListLine(line, 'D', line.qty_out);
  // Mode 2 blanks the job number and mode 3 the price, because the summaries listed that way do
  // not have that field in their key and may merge lines that differ in it. The blanks are as wide
  // as the field, so the columns keep their places. In a summary qty_out is the outstanding total.
  return line.customer_code + " " + (list_mode == 2 ? std::string(10, ' ') : line.job_no) + " " +
         line.product_code + " " + line.product_name + " " + line.line_type + " " + line.price_per +
         " " + frame::FormatPicture("########", line.qty_out) + " " +
         (list_mode == 2 ? frame::FormatCents("#####.##", line.unit_price_cents)
                         : std::string(8, ' '));
}

// A summary line stands for several docket lines, so there is no one record to show. The hired and
// sold lists of item 7 also run in mode 2 and so have no full view.
bool HasFullView(int list_mode) { return list_mode == 1; }

constexpr Label kLabels[] = {
    {3, 3, "Docket No"},
    {3, 55, "Customer"},
    {4, 3, "Jobnumber"},
    {8, 48, "Ph:"},
    {5, 3, "Product Code"},
    {9, 48, "Fax:"},
    {6, 3, "Product Name"},
    {11, 55, "Delivered"},
    {7, 3, "Hire or Sold"},
    {16, 48, "Ph:"},
    {8, 3, "Period"},
    {17, 48, "Fax:"},
    {9, 3, "Quantity"},
    {17, 3, "Date Done"},
    {10, 3, "Unit Price"},
    {18, 3, "Last Date In"},
    {11, 3, "Line Total Price"},
    {19, 3, "Last Time In"},
    {12, 3, "Date Done"},
    {20, 3, "Last Return Ref"},
    {13, 3, "Date Out"},
    {21, 3, "Sending Person"},
    {14, 3, "Time Out"},
    {22, 3, "Receiving Person"},
    {15, 3, "Replace Price"},
    {16, 3, "Qty Returned"},
};

void ShowLine(enquiry::FullView& view, const uint8_t* bytes) {
  const Line line = Line::Decode(bytes);
  enquiry::ShowDocketLineCommon(view, line, 'D', "This Delivery Docket Record    ",
                                "Was Canceled or Credited       ");
  // Blanks are written when the period is not a day, so that nothing of a record shown before
  // stays on the screen. The same holds for the return fields and the reference below.
  view.Put(8, 24, line.price_per == 'D' ? "Day     " : std::string(8, ' '));
  view.Put(9, 29, frame::FormatPicture("########", line.qty_out));
  view.Put(11, 26, enquiry::LineTotal(line.unit_price_cents, line.qty_out));
  view.PutDate(12, 27, line.date_done);
  view.PutDate(13, 27, line.date_out);
  view.Put(14, 32, frame::TimeForm(line.time_out));
  view.Put(16, 29, frame::FormatPicture("########", line.qty_returned));
  // A zero date_in means no return is recorded; the done date, date in and time in are then
  // blanked together.
  if (line.date_in != 0) {
    view.PutDate(17, 27, line.return_done_date);
    view.PutDate(18, 27, line.date_in);
    view.Put(19, 32, frame::TimeForm(line.time_in));
  } else {
    for (int row = 17; row <= 19; ++row) view.Put(row, 27, std::string(12, ' '));
  }
  // An absent reference is seven blanks, not an empty string.
  if (line.cross_ref != std::string(7, ' ')) {
    view.Put(20, 30, line.cross_ref);
  } else {
    view.Put(20, 29, std::string(8, ' '));
  }
}

std::string ViewLogText(const uint8_t* bytes) {
  return "Delivery Docket Full Screen Enquiry " + records::GetText(bytes + Line::kDocNoAt, 7);
}

// Mode 3 reports get no heading lines from here; the other modes repeat the two rows of the list.
std::vector<std::string> ReportHeadings(int list_mode) {
  if (list_mode == 3) return {};
  return {Heading(list_mode, 2), Heading(list_mode, 3)};
}

std::string ReportLine(int list_mode, const uint8_t* bytes) {
  const std::string line = ListLine(list_mode, bytes);
  // The job summaries end after the quantity (columns 2 to 70 of the list line).
  return list_mode == 3 ? line.substr(0, 69) : line;
}

}  // namespace

// Gives the line test for a search code, to be run on the raw bytes of a docket line. For the
// summaries it decides which lines count and SummaryKey how they are grouped, so 41 and 42 share
// one test and so do 51 and 52. Text criteria must be padded as stored: "ABBEYCON  " matches where
// "ABBEYCON" does not.
Matcher MakeMatcher(int search_code, std::string_view criterion) {
  using namespace enquiry;
  switch (search_code) {
    case 1:
      return TextEquals(Line::kDocNoAt, 7, criterion);
    case 2:
      // The criterion is FROM and TO run together, 7 characters each: "   1000   2000" admits
      // 1234. With FROM above TO nothing matches.
      return TextRange(Line::kDocNoAt, 7, criterion);
    case 3:
      return Int32AtLeast(Line::kDateOutAt, criterion);
    case 4:
      return TextEquals(Line::kCustomerCodeAt, 10, criterion);
    case 5:
      return TextEquals(Line::kProductCodeAt, 10, criterion);
    case 6:
      // Compares 20 characters, the job number and the customer code that follows it in the
      // record, so the same job number under another customer is not found.
      return TextEquals(Line::kJobNoAt, 20, criterion);
    case 7:
      return TextEquals(Line::kLineTypeAt, 1, criterion);
    case 8:
      return [](const uint8_t* rec) { return StillOut(rec) && !IsSale(rec); };
    case 9:
      return [](const uint8_t* rec) { return !StillOut(rec); };
    case 10:
      return TextEquals(Line::kCrossRefAt, 7, criterion);
    case 11:
      return PersonEquals(Line::kSentByAt, criterion);
    case 12:
      return PersonEquals(Line::kReceivedByAt, criterion);
    case 41:
    case 42:
      return OutstandingOf(TextEquals(Line::kCustomerCodeAt, 10, criterion));
    case 51:
    case 52:
      return OutstandingOf(TextEquals(Line::kProductCodeAt, 10, criterion));
    case 61:
      return OutstandingOf(TextEquals(Line::kJobNoAt, 20, criterion));
  }
  // An empty matcher tells the caller that there is no such search; it must be tested before it is
  // called.
  return Matcher();
}

// The extern declaration in the header gives this constant external linkage; without it a const at
// namespace scope would be visible in this file alone.
const enquiry::SummaryRule kOutstandingSummaries{IsSummary, SummaryKey, StartSummary, AddToSummary};

// Results are docket lines themselves, so record and result length are equal and no make_results
// is given. Summaries keep that layout too, with the outstanding total in quantity out, which lets
// one ListLine serve both.
const enquiry::EnquiryProgram& ChitvwProgram() {
  static const enquiry::EnquiryProgram program{
      .menus = ChitvwMenus(),
      .dispatch = kDispatch,
      .sections = kSections,
      .scan = {.data_file = records::kDocketDat,
               .record_length = Line::kLength,
               .result_length = Line::kLength,
               .result_prefix = "chitvw.",
               .stack_prefix = "chitvw1.",
               .progress_box = true},
      .make_matcher = MakeMatcher,
      .summary = &kOutstandingSummaries,
      .list_title = "Delivery Docket Enquiry Screen",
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
      .report_title = "DELIVERY DOCKETS",
      .spool_prefix = "enqd.",
      .report_headings = ReportHeadings,
      .report_line = ReportLine,
      .report_log_text = "Created Delivery Docket history report",
      .printed_log_text = "Printed Above Delivery Docket Report",
  };
  return program;
}

}  // namespace chitvw
