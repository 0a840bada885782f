// The part usage enquiry over the products in code order: what it searches, how a
// product is listed, shown in full with its supplier, and reported; and the hire list of
// one product, where its hired units are now.
#include "stock/gearuse/gearuse.h"

#include <string>
#include <vector>

#include "enquiries/engine/full_view.h"
#include "enquiries/engine/match.h"
#include "frame/pictures.h"
#include "platform/shared_file.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/docket_line.h"
#include "records/letter_index.h"
#include "records/number_index.h"
#include "records/product.h"
#include "records/record_file.h"

namespace gearuse {
namespace {

using enquiry::CriterionFrom;
using enquiry::DispatchRow;
using enquiry::Label;
using enquiry::Matcher;
using enquiry::SectionDef;
using enquiry::SectionKind;
using Product = records::ProductRecord;
using Line = records::DocketLineRecord;

// Byte offsets into an encoded product record, so that MakeMatcher can test a field without
// decoding the whole product. They have to move with the record's layout: the ten-character
// supplier code at 53 ends at byte 62, and the type follows at 63.
constexpr size_t kTypeAt = 63;
constexpr size_t kSupplierAt = 53;
constexpr size_t kStockAvailableAt = 73;
constexpr size_t kReorderLevelAt = 78;
constexpr size_t kOnHireAt = 160;

// The first number in each row is the one a kDispatch row names in .section, so the two tables
// have to agree. The numbers need not run on: 1, 2 and 5 are in use.
constexpr SectionDef kSections[] = {
    {1, SectionKind::kProduct, "PRODUCT CODE SECTION", "E.g. START for STARTER",
     "Press [ENTER] after Product code", "Press [ESC] to Return",
     "Type in the number first part of Product Code & press [ENTER]   [ESC] to Quit"},
    {2, SectionKind::kCodeRange, "MULTIPLY PART CODES SECTION", "E.g. 1234 for 0001234",
     "Type Part Code Range FROM -TO", "Press [ENTER] after each Part Code Number",
     "Type in the first numbers Then press [ENTER]   [ESC] to Quit"},
    {5, SectionKind::kCustomer, "SUPPLIER SECTION", "E.g. SMI for SMITH",
     " Press [ENTER] after Supplier Code", "Press [ESC] to Return",
     "Type in the first part of CUSTOMER CODE press [ENTER]   [ESC] to Quit"},
};

// Ties a menu choice to a search code and to the source of its criterion: a section the user types
// into, or a text fixed here. Codes 1 and 2 are answered by MakeIndexMatcher, the others by
// MakeMatcher. Items 5 and 6 share code 5: item 5 takes the supplier code typed in section 5,
// while item 6 passes ten blanks and so finds the products without a supplier. Item 4 goes through
// submenu 3, whose two choices differ only in the type letter.
constexpr DispatchRow kDispatch[] = {
    {.item = 1, .section = 1, .search_code = 1},
    {.item = 2, .section = 2, .search_code = 2},
    {.item = 3, .from = CriterionFrom::kText, .search_code = 3},
    {.item = 4, .submenu = 3, .submenu_item = 1, .from = CriterionFrom::kText, .text = "H",
     .search_code = 4},
    {.item = 4, .submenu = 3, .submenu_item = 2, .from = CriterionFrom::kText, .text = "S",
     .search_code = 4},
    {.item = 5, .section = 5, .search_code = 5},
    {.item = 6, .from = CriterionFrom::kText, .text = "          ", .search_code = 5},
    {.item = 7, .from = CriterionFrom::kText, .search_code = 7},
    {.item = 8, .from = CriterionFrom::kText, .search_code = 8},
};

// ---- the parts list ----

std::string PartsHeading(int, int row) {
  if (row == 2) {
    // A hex escape in a C++ string runs on through any hex digits after it, so the character
    // following each one here has to stay a blank, a backslash or another non-hex character.
    return "                             "  // 29 blanks
           " Period<\xC4\xBF \xDA\xC4>Controlled    Qty     Qty      Qty";
  }
  return "Code        Product Name       Type<\xBF \xB3 \xB3     Price     Hired   Avail    Total";
}

// Shared by the screen list and the report, which differ only in the price picture. The columns
// stand under PartsHeading and PartsReportHeadings, so a change of width or order here needs the
// same change in both.
std::string PartsLine(const uint8_t* bytes, std::string_view price_picture) {
  const Product p = Product::Decode(bytes);
  return p.product_code + "  " + p.product_name + " " + p.product_type + " " + p.price_per + " " +
         p.stock_controlled + " " + frame::FormatCents(price_picture, p.hire_price) + " " +
         frame::FormatPicture("########", p.on_hire_qty) + " " +
         frame::FormatPicture("########", p.stock_available) + " " +
         frame::FormatPicture("########", p.total_stock);
}

std::string PartsListLine(int, const uint8_t* bytes) { return PartsLine(bytes, "######.##"); }

bool PartsHaveFullView(int) { return true; }

std::vector<std::string> PartsReportHeadings(int) {
  return {
      "                             "  // 29 blanks
      "Period <\xC4\xBF \xDA\xC4> Controlled   Qty     Qty      Qty",
      "Code        Product Name      Type <\xBF \xB3 \xB3     Price     Hired   Avail    Total"};
}

// The picture has one digit fewer than the list's: five before the point instead of six.
std::string PartsReportLine(int, const uint8_t* bytes) { return PartsLine(bytes, "#####.##"); }

// ---- the full view ----

constexpr Label kLabels[] = {
    {6, 3, "Common Code Name"},    {7, 3, "Common Product Name"}, {8, 3, "Manufacturers Code"},
    {9, 3, "Supplier Code/Name"},  {14, 3, "Ph:"},                {15, 3, "Fax:"},
    {16, 3, "Part Type(H/S)"},     {17, 3, "Price of Hire"},      {18, 3, "Day/Half Day"},
    {19, 3, "Replacement Price"},  {20, 3, "Stock Available"},    {21, 3, "Re-order Level"},
    {22, 3, "Reorder Qty"},        {6, 47, "Main Catagory"},      {7, 47, "Sub Catagory"},
    {8, 47, "Location"},           {11, 47, "Average Cost"},      {12, 47, "Total Hired"},
    {13, 47, "Out on Hire"},       {14, 47, "Total Stock"},       {15, 47, "Cost Price (last)"},
    {16, 47, "Trade Price"},       {17, 47, "Retail Price"},
};

// A type or period outside the known letters shows blanks.
std::string TypeText(char type) {
  // Each result is four characters long, the blanks included, so the field on the view has the
  // same width whatever the type.
  switch (type) {
    case 'H':
      return "HIRE";
    case 'S':
      return "SELL";
    case 'B':
      return "BOTH";
  }
  return "    ";
}

// Each result is eight characters, the length of "HALF DAY", for the same reason as in TypeText.
std::string PeriodText(char per) {
  if (per == 'D') return "DAY     ";
  if (per == 'H') return "HALF DAY";
  return std::string(8, ' ');
}

// Fills in the values beside kLabels, so rows and columns here go with that table. Start columns
// are chosen by picture width to make the numbers end together: on the left 23 with nine
// characters and 24 with eight both end in column 31; on the right 65 with nine, 66 with eight and
// 62 with twelve all end in column 73.
void ShowProduct(enquiry::FullView& view, const uint8_t* bytes) {
  const Product p = Product::Decode(bytes);
  // Suppliers are kept as customers, so the supplier code is looked up as a customer code. The
  // result is a reference into the view's memory, not a copy.
  const enquiry::PartyDetails& s = view.memory().Customer(view.session(), p.supplier_code);
  view.Put(6, 23, p.product_code);
  view.Put(7, 23, p.product_name);
  view.Put(8, 23, p.manufacturer_code);
  view.Put(9, 23, p.supplier_code);
  // The supplier's details are padded to fixed widths, unlike the product's own fields, which are
  // put as decoded. State takes columns 3 to 10, which leaves column 11 blank before the postcode
  // at 12.
  view.Put(10, 3, records::PadTo(s.name, 30));
  view.Put(11, 3, records::PadTo(s.street, 30));
  view.Put(12, 3, records::PadTo(s.suburb, 30));
  view.Put(13, 3, records::PadTo(s.state, 8));
  view.Put(13, 12, records::PadTo(s.postcode, 8));
  view.Put(14, 8, records::PadTo(s.phone, 18));
  view.Put(15, 8, records::PadTo(s.fax, 18));
  view.Put(16, 23, TypeText(p.product_type));
  view.Put(17, 23, frame::FormatCents("######.##", p.hire_price));
  view.Put(18, 23, PeriodText(p.price_per));
  view.Put(19, 23, frame::FormatCents("######.##", p.replacement_price));
  view.Put(20, 24, frame::FormatPicture("########", p.stock_available));
  view.Put(21, 24, frame::FormatPicture("########", p.reorder_level));
  view.Put(22, 24, frame::FormatPicture("########", p.reorder_qty));
  view.Put(6, 61, p.main_category);
  view.Put(7, 61, p.sub_category);
  view.Put(8, 61, p.location);
  view.Put(11, 65, frame::FormatCents("######.##", p.average_cost));
  view.Put(12, 62, frame::FormatPicture("############", p.total_hired));
  view.Put(13, 66, frame::FormatPicture("########", p.on_hire_qty));
  view.Put(14, 66, frame::FormatPicture("########", p.total_stock));
  view.Put(15, 65, frame::FormatCents("######.##", p.cost_price));
  view.Put(16, 65, frame::FormatCents("######.##", p.trade_price));
  view.Put(17, 65, frame::FormatCents("######.##", p.retail_price));
}

std::string ViewLogText(const uint8_t* bytes) {
  // The product code is the first ten bytes of the record, so it is read directly, without a full
  // decode.
  return "Viewed Parts Information on " + records::GetText(bytes, 10);
}

// ---- the hire list ----

std::string HireHeading(int, int row) {
  if (row == 2) return "Docket   Customer";
  return "  No      Code      Customer Name    Job Number    $ Rate      Out   Date Out";
}

// Expects a line as HireLineSearch rewrites it, not one straight from the docket file:
// product_name holds the customer's name and qty_out the quantity still out.
std::string HireLine(const uint8_t* bytes, std::string_view price_picture) {
  const Line l = Line::Decode(bytes);
  const std::string_view doc = l.doc_no;
  const size_t first = doc.find_first_not_of(' ');
  // Leading blanks go, so that the number stands right after the "D": "   123" becomes "D123" and
  // four blanks. An all-blank number needs its own case, because substr from npos would throw.
  const std::string doc_no(first == std::string_view::npos ? "" : doc.substr(first));
  return "D" + records::PadTo(doc_no, 7) + " " + l.customer_code + " " +
         l.product_name.substr(0, 16) + " " + l.job_no + " " +
         frame::FormatCents(price_picture, l.unit_price_cents) + " " +
         frame::FormatPicture("########", l.qty_out) + "  " + frame::DateForm(l.date_out);
}

std::string HireListLine(int, const uint8_t* bytes) { return HireLine(bytes, "######.##"); }

bool HireHasFullView(int) { return false; }

// Takes both rows from HireHeading, so the report and the screen list cannot drift apart.
std::vector<std::string> HireReportHeadings(int) { return {HireHeading(2, 2), HireHeading(2, 3)}; }

std::string HireReportLine(int, const uint8_t* bytes) { return HireLine(bytes, "#####.##"); }

constexpr enquiry::FullViewDef kNoView{};

// The scan names no data file because HireLineSearch has already built the result. The prefix
// "backvw1." has to stay the same in both places, or the browse would look for another file.
const enquiry::EnquiryProgram& HireListProgram() {
  static const enquiry::EnquiryProgram program{
      .scan = {.record_length = Line::kLength,
               .result_length = Line::kLength,
               .result_prefix = "backvw1."},
      .list_title = "Part Usage Enquiry Screen",
      .heading = HireHeading,
      .list_line = HireListLine,
      .has_full_view = HireHasFullView,
      .enter_beeps_without_view = true,
      .full_view = kNoView,
      .report_title = "HIRING REPORT",
      .spool_prefix = "enqp.",
      .report_headings = HireReportHeadings,
      .report_line = HireReportLine,
      .report_log_text = "Created Part Usage Report",
      .printed_log_text = "Printed Above Part Usage Report",
  };
  return program;
}

// "Show Hired Qty's": the viewed product's hire list, then back to the parts list.
void ShowHiredQuantities(const frame::Session& session, const uint8_t* product) {
  // The list has to be rebuilt before the browse opens it, since the file may still hold the lines
  // of the product viewed before.
  HireLineSearch(session, records::GetText(product, 10));
  enquiry::ResultBrowse(HireListProgram(), session, 2);
}

}  // namespace

// Tests the ten-character code at the start of an index entry. Search codes that need other
// product fields get an empty Matcher here and are handled in MakeMatcher.
Matcher MakeIndexMatcher(int search_code, std::string_view criterion) {
  switch (search_code) {
    case 1:
      return enquiry::TextEquals(0, 10, criterion);
    case 2:
      return enquiry::TextRange(0, 10, criterion);
  }
  return Matcher();
}

Matcher MakeMatcher(int search_code, std::string_view criterion) {
  using records::GetInt32;
  switch (search_code) {
    case 3:
      return [](const uint8_t* p) {
        // Strictly below: with a re-order level of 10, a stock of 9 is listed and a stock of 10 is
        // not.
        return GetInt32(p + kStockAvailableAt) < GetInt32(p + kReorderLevelAt);
      };
    case 4:
      // Guards criterion[0], which must not be read from an empty view.
      if (criterion.empty()) return Matcher();
      return enquiry::CharIs(kTypeAt, criterion[0]);
    case 5:
      return enquiry::TextEquals(kSupplierAt, 10, criterion);
    case 7:
      // Codes 7 and 8 split the products by units on hire: 1 or more falls under 7, exactly 0
      // under 8.
      return [](const uint8_t* p) { return GetInt32(p + kOnHireAt) > 0; };
    case 8:
      return [](const uint8_t* p) { return GetInt32(p + kOnHireAt) == 0; };
  }
  return Matcher();
}

void HireLineSearch(const frame::Session& session, std::string_view product_code) {
  const std::string result_path = session.WorkFile("backvw1.");
  // The old list goes first, so that a failure further on cannot leave another product's lines to
  // be browsed.
  platform::RemoveFile(result_path);
  // The docket line holds its product code in ten characters, so a shorter code is filled with
  // blanks before the comparison.
  const std::string code = records::PadTo(product_code, 10);

  // The open hire lines are read in one scan with the docket files held together (index
  // first, as a docket's save takes them) and released before any customer is looked
  // up, so that a docket being saved never waits behind a customer file.
  std::vector<Line> taken;
  const std::string dat_path = session.DataFile(records::kDocketDat);
  const std::string idx_path = session.DataFile(records::kDocketIdx);
  // Without a docket file nothing is taken, and an empty list is still written below.
  if (platform::FileExists(dat_path)) {
    std::vector<platform::OpenRequest> requests;
    // The index is opened only for its place in the locking order; no entry is read from it. Other
    // readers may share both files, but writers are kept out during the scan.
    if (platform::FileExists(idx_path)) {
      requests.push_back({idx_path, platform::Access::kRead, platform::Deny::kWrite});
    }
    requests.push_back({dat_path, platform::Access::kRead, platform::Deny::kWrite});
    platform::Group group = platform::OpenGroup(requests);
    if (group.all_open()) {
      // The data file is pushed last, so back() is the right file whether or not the index was
      // there.
      records::BlockScan scan(group.back(), Line::kLength, records::ScanDirection::kForward);
      scan.WhereText(Line::kProductCodeAt, 10, code).Where(Line::kLineTypeAt, "H");
      int32_t n = 0;
      while (const uint8_t* rec = scan.Next(&n)) {
        Line l = Line::Decode(rec);
        // Subtracted in 64 bits so that the difference cannot overflow. With 5 out and 2 returned
        // the line is kept with 3; with 5 and 5 it is left out.
        const int64_t still_out = int64_t{l.qty_out} - l.qty_returned;
        if (still_out == 0) continue;
        // The copy in memory now carries the net quantity, and the returned count is cleared so
        // that it cannot be taken off twice. The docket file itself is not changed.
        l.qty_out = static_cast<int32_t>(still_out);
        l.qty_returned = 0;
        taken.push_back(std::move(l));
      }
    }
    group.Release();
  }

  // The name of a customer is looked up once for lines in a row of that customer.
  std::string kept_code, kept_name;
  // Tells whether kept_name came from a customer that was found. Lines for customers A, A, B, A
  // cost three lookups, since only the last one is remembered. A code that is not found is not
  // remembered, so the next line with it is looked up again.
  bool kept = false;
  std::vector<uint8_t> out(taken.size() * Line::kLength);
  for (size_t i = 0; i < taken.size(); ++i) {
    Line& l = taken[i];
    if (!kept || l.customer_code != kept_code) {
      const records::LetterIndexHit hit = records::LookupByLetterIndexRaw(
          session.data_dir, records::kCustomerFiles, records::CodeIndexRecord::kLength,
          l.customer_code, records::CustomerRecord::kLength, true);
      if (hit.record_no != 0) {
        kept = true;
        kept_code = l.customer_code;
        kept_name = records::CustomerRecord::Decode(hit.data_bytes.data()).name;
      } else {
        kept = false;
        kept_name = std::string(30, ' ');
      }
    }
    // The name borrows the product name's place in the record, because the list shows one product
    // only and needs the customer instead. It is cut to 23 characters, of which HireLine shows 16.
    l.product_name = records::PadTo(kept_name, 30).substr(0, 23);
    l.EncodeTo(out.data() + i * Line::kLength);
  }
  // Created even when no line was taken, so that the browse that follows finds an empty file
  // instead of none.
  platform::SharedFile result =
      platform::SharedFile::Open(result_path, platform::Access::kReadWrite, platform::Deny::kNone,
                                 platform::Disposition::kCreateTruncate);
  if (!out.empty()) result.WriteAt(0, out);
}

const enquiry::EnquiryProgram& GearuseProgram() {
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid. The result prefix differs from the hire list's, which lets ShowHiredQuantities
  // build and browse its own file without overwriting the parts found.
  static const enquiry::EnquiryProgram program{
      .menus = GearuseMenus(),
      .dispatch = kDispatch,
      .sections = kSections,
      .criteria_box_left = 19,
      .scan = {.data_file = records::kProductsDat,
               .record_length = Product::kLength,
               .result_length = Product::kLength,
               .result_prefix = "enqpar.",
               .index_file = records::kProductsIdx,
               .index_length = records::CodeIndexRecord::kLength,
               .stop_at_deleted = false},
      .make_matcher = MakeMatcher,
      .make_index_matcher = MakeIndexMatcher,
      .index_key_range = enquiry::CodeKeyRange,
      .list_title = "Part Usage Enquiry Screen",
      .heading = PartsHeading,
      .list_line = PartsListLine,
      .has_full_view = PartsHaveFullView,
      .full_view = {.top = 5,
                    .left = 2,
                    .bottom = 24,
                    .right = 79,
                    .labels = kLabels,
                    .show = ShowProduct,
                    .log_text = ViewLogText},
      .view_side_list = ShowHiredQuantities,
      .report_title = "PARTS REPORT",
      .spool_prefix = "enqp.",
      .report_headings = PartsReportHeadings,
      .report_line = PartsReportLine,
      .report_log_text = "Created Part Usage Report",
      .printed_log_text = "Printed Above Part Usage Report",
  };
  return program;
}

}  // namespace gearuse
