// The stocktake enquiry over the products in code order: what it searches (a location
// range among them, and categories picked through the part search), how a product is
// listed with its stock and costs, and the report.
#include "stock/shelfchk/shelfchk.h"

#include <string>
#include <string_view>
#include <vector>

#include "enquiries/engine/match.h"
#include "frame/handoff.h"
#include "frame/pictures.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/product.h"

namespace shelfchk {
namespace {

using enquiry::CriterionFrom;
using enquiry::DispatchRow;
using enquiry::Matcher;
using enquiry::SectionDef;
using enquiry::SectionKind;
using Product = records::ProductRecord;

// Describes the stocktake enquiry to the shared enquiry engine as tables and small functions. A
// menu choice goes through kDispatch, which names a section to ask for the criterion or gives the
// text itself, and a search code. That code selects a test, either on the product index key or on
// the raw product record. Matching records are kept whole, and the list and report functions
// decode them to make their lines. The offsets here must agree with the product record's layout,
// since the tests read its bytes directly.
constexpr size_t kSupplierAt = 53;
constexpr size_t kMainCategoryAt = 98;
// The main category fills bytes 98 to 115, so 116 and 117 lie between it and this field.
constexpr size_t kSubCategoryAt = 118;
constexpr size_t kLocationAt = 138;
constexpr size_t kCategoryWidth = 18;
constexpr size_t kCodeWidth = 10;

// The code of a section is what .section in kDispatch refers to. There is no section 5 or 8,
// because those menu items need nothing typed. Sections 6 and 7 get their category from the
// "enquiry" program and differ only in code and tail.
constexpr SectionDef kSections[] = {
    {1, SectionKind::kProduct, "PRODUCT CODE SECTION", "E.g. START for STARTER",
     "Press [ENTER] after Product code", "Press [ESC] to Return",
     "Type in the number first part of Product Code & press [ENTER]   [ESC] to Quit"},
    {2, SectionKind::kCodeRange, "MULTIPLY PART CODES SECTION", "E.g. 1234 for 0001234",
     "Type Part Code Range FROM -TO", "Press [ENTER] after each Part Code Number",
     "Type in the first numbers Then press [ENTER]   [ESC] to Quit"},
    {3, SectionKind::kCodeRange, "MULTIPLY LOCATION CODES SECTION", "E.g. 1234 for 0001234",
     "Type Location Code Range FROM -TO", "Press [ENTER] after each Location Code",
     "Type in the first part of code Then press [ENTER]   [ESC] to Quit"},
    {4, SectionKind::kCustomer, "SUPPLIER SECTION", "E.g. SMI for SMITH",
     " Press [ENTER] after Supplier Code", "Press [ESC] to Return",
     "Type in the first part of CUSTOMER CODE press [ENTER]   [ESC] to Quit"},
    {.code = 6,
     .kind = SectionKind::kPickAtOnce,
     .picker = "enquiry",
     .tail = "3",
     .handoff = frame::kEnquiryHandOff},
    {.code = 7,
     .kind = SectionKind::kPickAtOnce,
     .picker = "enquiry",
     .tail = "4",
     .handoff = frame::kEnquiryHandOff},
};

// Item 5 reuses search code 4 with ten blanks, the width of the supplier field, and so finds
// products whose supplier is blank. Item 8 gives no text because its test ignores the criterion.
constexpr DispatchRow kDispatch[] = {
    {.item = 1, .section = 1, .search_code = 1},
    {.item = 2, .section = 2, .search_code = 2},
    {.item = 3, .section = 3, .search_code = 3},
    {.item = 4, .section = 4, .search_code = 4},
    {.item = 5, .from = CriterionFrom::kText, .text = "          ", .search_code = 4},
    {.item = 6, .section = 6, .search_code = 6},
    {.item = 7, .section = 7, .search_code = 7},
    {.item = 8, .from = CriterionFrom::kText, .search_code = 8},
};

// The two heading rows, the same on the list (from column 2) and in the report.
constexpr std::string_view kHeadingRow2 =
    "                      "  // 22 blanks
    " Period<\xC4\xBF \xDA\xC4>Controlled    Last   Stock   Stock   Stock";
// Every \x escape is one byte and one column, and must be followed by something other than a hex
// digit, or the escape would run on. The three marks after "Type<" stand at columns 30, 32 and 34,
// where ListLine puts type, price_per and stock_controlled: code 10, blank, name 17, blank make 29
// columns before the type.
constexpr std::string_view kHeadingRow3 =
    "Code       Product Name Type<\xBF \xB3 \xB3   Avg Cost     Cost   Total   Hired   Avail";

// Row 2 gets the upper heading and any other row the lower one; the list mode makes no difference.
std::string Heading(int, int row) { return std::string(row == 2 ? kHeadingRow2 : kHeadingRow3); }

// Joins fixed-width pieces with single blanks, so a change to any width or picture moves the
// columns after it away from the headings.
std::string ListLine(int, const uint8_t* bytes) {
  const Product p = Product::Decode(bytes);
  return p.product_code + " " + p.product_name.substr(0, 17) + " " + p.product_type + " " +
         p.price_per + " " + p.stock_controlled + " " +
         frame::FormatCents("######.##", p.average_cost) + " " +
         frame::FormatCents("######.##", p.cost_price) + " " +
         frame::FormatPicture("#######", p.total_stock) + " " +
         frame::FormatPicture("#######", p.on_hire_qty) + " " +
         frame::FormatPicture("#######", p.stock_available);
}

// Goes with enter_beeps_without_view in the program table, as there is no full screen view of a
// product here.
bool HasFullView(int) { return false; }

std::vector<std::string> ReportHeadings(int) {
  return {std::string(kHeadingRow2), std::string(kHeadingRow3)};
}

// Comes to the same width as ListLine with the room shared out differently: the name gives up one
// column and each cost one, while each of the three quantities gains one.
std::string ReportLine(int, const uint8_t* bytes) {
  const Product p = Product::Decode(bytes);
  return p.product_code + " " + p.product_name.substr(0, 16) + " " + p.product_type + " " +
         p.price_per + " " + p.stock_controlled + " " +
         frame::FormatCents("#####.##", p.average_cost) + " " +
         frame::FormatCents("#####.##", p.cost_price) + " " +
         frame::FormatPicture("########", p.total_stock) + " " +
         frame::FormatPicture("########", p.on_hire_qty) + " " +
         frame::FormatPicture("########", p.stock_available);
}

}  // namespace

// Answers only the searches by product code, which the key at the start of an index entry can
// decide. The remaining codes get an empty Matcher here and are handled by MakeMatcher; between
// them the two functions cover every search code in kDispatch.
Matcher MakeIndexMatcher(int search_code, std::string_view criterion) {
  switch (search_code) {
    case 1:
      return enquiry::TextEquals(0, kCodeWidth, criterion);
    case 2:
      return enquiry::TextRange(0, kCodeWidth, criterion);
  }
  return Matcher();
}

// Builds the test on a whole product record. The criterion must have the exact width for the range
// and the two-part category, otherwise an empty Matcher comes back.
Matcher MakeMatcher(int search_code, std::string_view criterion) {
  switch (search_code) {
    case 3: {
      // FROM and TO against the 18-character location, as texts of unequal length where
      // the shorter of two texts that start alike is the smaller: a location is at or
      // after FROM when its first 10 characters are, and at or before TO only when its
      // first 10 characters are below TO.
      if (criterion.size() != 2 * kCodeWidth) return Matcher();
      // FROM and TO are copied because criterion is only a view, while the returned test lives on
      // after this call.
      const std::string from(criterion.substr(0, kCodeWidth));
      const std::string to(criterion.substr(kCodeWidth));
      // With FROM "A1" and TO "A5", both padded to 10, a location "A1" passes and so does "A4",
      // but "A5" fails because its head equals TO. The same code in FROM and TO therefore finds
      // nothing.
      return [from, to](const uint8_t* p) {
        const std::string head = records::GetText(p + kLocationAt, kCodeWidth);
        return head >= from && head < to;
      };
    }
    case 4:
      // Serves both the supplier search and the search for no supplier, whose criterion is ten
      // blanks.
      return enquiry::TextEquals(kSupplierAt, kCodeWidth, criterion);
    case 6:
      return enquiry::TextEquals(kMainCategoryAt, kCategoryWidth, criterion);
    case 7: {
      // The main category followed by the sub category (the two reserved bytes between
      // them in the record are no part of it).
      if (criterion.size() != 2 * kCategoryWidth) return Matcher();
      const std::string wanted(criterion);
      return [wanted](const uint8_t* p) {
        // Joins bytes 98 to 115 with 118 to 135 to make 36 characters, the same shape as the
        // criterion. Both halves must match, so a sub category of the same name under another main
        // category is not taken.
        return records::GetText(p + kMainCategoryAt, kCategoryWidth) +
                   records::GetText(p + kSubCategoryAt, kCategoryWidth) ==
               wanted;
      };
    }
    case 8:
      // The full stocktake takes each record it is shown.
      return [](const uint8_t*) { return true; };
  }
  return Matcher();
}

// Built on the first call and kept until the program ends, so the reference stays valid. The
// result length equals the record length because ListLine and ReportLine decode a full product
// from each result.
const enquiry::EnquiryProgram& ShelfchkProgram() {
  static const enquiry::EnquiryProgram program{
      .menus = ShelfchkMenus(),
      .dispatch = kDispatch,
      .sections = kSections,
      .criteria_box_left = 19,
      .scan = {.data_file = records::kProductsDat,
               .record_length = Product::kLength,
               .result_length = Product::kLength,
               .result_prefix = "enqstoc.",
               .index_file = records::kProductsIdx,
               .index_length = records::CodeIndexRecord::kLength,
               .stop_at_deleted = true},
      .make_matcher = MakeMatcher,
      .make_index_matcher = MakeIndexMatcher,
      .index_key_range = enquiry::CodeKeyRange,
      .list_title = "Stocktake Screen",
      .heading = Heading,
      .list_line = ListLine,
      .has_full_view = HasFullView,
      .enter_beeps_without_view = true,
      .report_title = "PARTS REPORT",
      .spool_prefix = "enqs.",
      .report_headings = ReportHeadings,
      .report_line = ReportLine,
      .report_log_text = "Created Part Usage Report",
      .printed_log_text = "Printed Above Part Usage Report",
  };
  return program;
}

}  // namespace shelfchk
