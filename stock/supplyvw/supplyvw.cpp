// The purchase order enquiry over "orders.dat": what it searches, how an order line is
// listed, shown in full with its supplier, and reported.
#include "stock/supplyvw/supplyvw.h"

#include <string>

#include "enquiries/engine/full_view.h"
#include "enquiries/engine/match.h"
#include "frame/pictures.h"
#include "frame/screen_kit.h"
#include "records/coding.h"
#include "records/order.h"

namespace supplyvw {
namespace {

using enquiry::CriterionFrom;
using enquiry::DispatchRow;
using enquiry::Label;
using enquiry::Matcher;
using enquiry::SectionDef;
using enquiry::SectionKind;
using Order = records::OrderRecord;

// Describes the purchase order enquiry to the shared enquiry engine. A menu choice goes through
// kDispatch to a section that asks for the criterion, or to a ready-made one, and its search code
// picks a test in MakeMatcher. The tests read raw bytes at the order record's offsets, while the
// list, report and full view decode the whole record first. List and report share one line builder
// and the same headings, so their columns need changing together.
constexpr SectionDef kSections[] = {
    {1, SectionKind::kNumber, "SINGLE ORDER NUMBER SECTION", "E.g. 1234 for 0001234",
     "Press [ENTER] after Invoice Number", "Press [ESC] to Return",
     "Type in the numbers then press [ENTER]   [ESC] to Quit"},
    {2, SectionKind::kRange, "MULTIPLY ORDER NUMBERS SECTION", "E.g. 1234 for 0001234",
     "Type Invoice Range FROM -TO", "Press [ENTER] after each Invoice Number",
     "Type in the first numbers Then press [ENTER]   [ESC] to Quit"},
    {4, SectionKind::kCustomer, "CUSTOMER SECTION", "E.g. SMIT for SMITH",
     " Press [ENTER] to Start at begining", "Press [ESC] to Return",
     "Type in the first part of CUSTOMER CODE press [ENTER]   [ESC] to Quit"},
    {6, SectionKind::kProduct, "PRODUCT CODE  SECTION", "E.g. START for STARTER",
     "Press [ENTER] after Product code", "Press [ESC] to Return",
     "Type in the number first part of Product Code & press [ENTER]   [ESC] to Quit"},
    {8, SectionKind::kPerson, "", "", "", "", ""},
};

// Item 6 has two rows, told apart by the choice made in menu 3: a product code typed in, or the
// fixed non stock code, both tested by search code 6. Item 5 reuses the supplier test with ten
// blanks. Items 8 and 9 share section 8 and differ only in the search code, which decides the
// field compared.
constexpr DispatchRow kDispatch[] = {
    {.item = 1, .section = 1, .search_code = 1},
    {.item = 2, .section = 2, .search_code = 2},
    {.item = 3, .from = CriterionFrom::kCutoff, .search_code = 3},
    {.item = 4, .section = 4, .search_code = 4},
    {.item = 5, .from = CriterionFrom::kText, .text = "          ", .search_code = 4},
    {.item = 6, .submenu = 3, .submenu_item = 1, .section = 6, .search_code = 6},
    {.item = 6,
     .submenu = 3,
     .submenu_item = 2,
     .from = CriterionFrom::kText,
     .text = records::kNonStockCode,
     .search_code = 6},
    {.item = 7, .from = CriterionFrom::kText, .search_code = 7},
    {.item = 8, .section = 8, .search_code = 8, .empty_returns = true},
    {.item = 9, .section = 8, .search_code = 9, .empty_returns = true},
};

// The order number without its leading blanks, left-justified in 7.
std::string OrderNoText(const Order& o) {
  // "   1234" becomes "1234   ". For an all-blank number the loop stops at the end, substr gives
  // an empty text and the result is seven blanks.
  size_t i = 0;
  while (i < o.order_no.size() && o.order_no[i] == ' ') ++i;
  return records::PadTo(o.order_no.substr(i), 7);
}

// The arrived column of lists and reports: both arrived quantities.
int64_t Arrived(const Order& o) { return int64_t{o.arrived_qty} + o.arrived_qty_2; }

// Builds the line for both list and report; only the cost picture differs. The product name is cut
// to 21 characters to leave room for the four figures after it.
std::string Line(const uint8_t* bytes, std::string_view cost_picture) {
  const Order o = Order::Decode(bytes);
  return OrderNoText(o) + " " + o.product_code + " " + o.product_name.substr(0, 21) + " " +
         frame::FormatPicture("########", o.ordered_qty) + " " +
         frame::FormatPicture("########", static_cast<double>(Arrived(o))) + " " +
         frame::FormatCents(cost_picture, o.unit_cost) + " " +
         frame::FormatCents(cost_picture, o.total_cost);
}

// Row 2 is the upper heading and any other row the lower. ReportHeadings calls this with 2 and 3,
// so the report follows any change made for the list.
std::string Heading(int, int row) {
  if (row == 2) {
    return "Order                                       Ordered             Unit    Actual";
  }
  return " No.    Code       Product Name               Qty    Arrived    Cost      Cost";
}

std::string ListLine(int, const uint8_t* bytes) { return Line(bytes, "######.##"); }

bool HasFullView(int) { return true; }

// Row, column and text of the fixed labels. ShowOrder writes its values to the same rows by
// number, so a label that moves needs its value moved with it.
constexpr Label kLabels[] = {
    {6, 3, "Order No"},
    {7, 3, "Product Code"},
    {8, 3, "Product Name"},
    {9, 3, "Manufacturer's Code"},
    {10, 3, "Hired Out"},
    {11, 3, "Available in Stock"},
    {12, 3, "Sug Reorder Amt"},
    {13, 3, "Amt Reodered"},
    {14, 3, "Amt Arrived"},
    {15, 3, "Unit Cost"},
    {16, 3, "Total Cost"},
    {17, 3, "Date Ordered"},
    {18, 3, "Date Arrived"},
    {19, 3, "Ordering Person"},
    {20, 3, "Receiving Person"},
    {10, 55, "Supplier"},
    {15, 48, "Ph:"},
    {16, 48, "Fax:"},
};

// User number 0 means no person and gives eight blanks, as wide as the picture, so a number left
// from the order shown before is wiped out.
std::string PersonText(int16_t user_no) {
  return user_no == 0 ? std::string(8, ' ') : frame::FormatPicture("########", user_no);
}

// Fills in the values beside kLabels for one order. It also runs when browsing from one order to
// another, so fields of varying length have to cover the old text.
void ShowOrder(enquiry::FullView& view, const uint8_t* bytes) {
  const Order o = Order::Decode(bytes);
  // The snapshot box: the quantities were those of the day the order was made.
  frame::SetColours({15, 4});
  frame::DrawBox(6, 52, 9, 78);
  view.Put(7, 53, "These Details Correct");
  view.Put(8, 53, "At time of Ordering");
  // Colours are set for the frame as a whole, so the box's pair has to be replaced before the
  // order's own fields are written.
  frame::SetColours({15, 1});

  // The number is written trimmed, so the field is blanked first: "12" over "1234567" would
  // otherwise read "1234567".
  view.Put(6, 27, std::string(8, ' '));
  view.Put(6, 27, records::TrimRight(OrderNoText(o)));
  view.Put(7, 27, o.product_code);
  view.Put(8, 27, o.product_name);
  view.Put(9, 27, o.manufacturer_code);
  // The five quantities go to rows 10 to 14 in the order of the labels from "Hired Out" to "Amt
  // Arrived". Adding one would run into the unit cost at row 15.
  int row = 10;
  for (int32_t qty : {o.hired_out_qty, o.stock_available_qty, o.suggested_qty, o.ordered_qty,
                      o.arrived_qty}) {
    view.Put(row++, 29, frame::FormatPicture("########", qty));
  }
  view.Put(15, 28, frame::FormatCents("######.##", o.unit_cost));
  view.Put(16, 28, frame::FormatCents("######.##", o.total_cost));
  view.PutDate(17, 27, o.date_ordered);
  // A date of 0 means not arrived yet. Blanks are written instead of skipping the field, so that
  // no earlier order's date stays on the screen.
  if (o.date_arrived == 0) {
    view.Put(18, 27, std::string(12, ' '));
  } else {
    view.PutDate(18, 27, o.date_arrived);
  }
  view.Put(19, 29, PersonText(o.ordered_by));
  view.Put(20, 29, PersonText(o.received_by));

  view.Put(10, 67, o.supplier_code);
  // The supplier is looked up by code through the customer look-up, and its details start on the
  // row below the code.
  view.PutParty(11, view.memory().Customer(view.session(), o.supplier_code));
}

// Uses the 7 bytes as stored, so leading blanks stay in the log text, unlike in OrderNoText.
std::string ViewLogText(const uint8_t* bytes) {
  return "Viewed Fullscreen Purchase Order " + records::GetText(bytes + Order::kOrderNoAt, 7);
}

std::vector<std::string> ReportHeadings(int list_mode) {
  return {Heading(list_mode, 2), Heading(list_mode, 3)};
}

// Each cost is one column narrower than in the list, making the report line two columns shorter.
std::string ReportLine(int, const uint8_t* bytes) { return Line(bytes, "#####.##"); }

}  // namespace

// Builds the test for a search code on the raw order record. There is no code 5, as orders without
// a supplier go through code 4; a code not listed gives an empty Matcher.
Matcher MakeMatcher(int search_code, std::string_view criterion) {
  using namespace enquiry;
  switch (search_code) {
    case 1:
      return TextEquals(Order::kOrderNoAt, 7, criterion);
    case 2:
      return TextRange(Order::kOrderNoAt, 7, criterion);
    case 3:
      // Inclusive: an order made on the cut-off date itself is kept.
      return Int32AtLeast(Order::kDateOrderedAt, criterion);
    case 4:
      return TextEquals(Order::kSupplierCodeAt, 10, criterion);
    case 6:
      return TextEquals(Order::kProductCodeAt, 10, criterion);
    case 7:
      return [](const uint8_t* rec) {
        // Needs no criterion, since it compares two fields of the same record: 10 ordered with 6
        // arrived is taken, 10 with 10 is not.
        return records::GetInt32(rec + Order::kOrderedQtyAt) !=
               records::GetInt32(rec + Order::kArrivedQtyAt);
      };
    case 8:
      return PersonEquals(Order::kOrderedByAt, criterion);
    case 9:
      return PersonEquals(Order::kReceivedByAt, criterion);
  }
  return Matcher();
}

// Built once on the first call, so the returned reference stays valid. No index is named, so the
// searches rest on MakeMatcher alone. The full view's frame, rows 5 to 21 and columns 2 to 79,
// encloses the positions used by kLabels and ShowOrder.
const enquiry::EnquiryProgram& SupplyvwProgram() {
  static const enquiry::EnquiryProgram program{
      .menus = SupplyvwMenus(),
      .dispatch = kDispatch,
      .sections = kSections,
      .scan = {.data_file = records::kOrdersDat,
               .record_length = Order::kLength,
               .result_length = Order::kLength,
               .result_prefix = "enqord.",
               .stack_prefix = "",
               .progress_box = false},
      .make_matcher = MakeMatcher,
      .list_title = "Purchase Order No Enquiry Screen",
      .heading = Heading,
      .list_line = ListLine,
      .has_full_view = HasFullView,
      .full_view = {.top = 5,
                    .left = 2,
                    .bottom = 21,
                    .right = 79,
                    .labels = kLabels,
                    .show = ShowOrder,
                    .log_text = ViewLogText},
      .report_title = "PURCHASE ORDER",
      .spool_prefix = "enqo.",
      .report_headings = ReportHeadings,
      .report_line = ReportLine,
      .report_log_text = "Created Purchase Order History Report",
      .printed_log_text = "Printed Above Purchase Order Report",
  };
  return program;
}

}  // namespace supplyvw
