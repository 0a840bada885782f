// supplyvw, whole program: every search of the main menu over a small "orders.dat", the
// list with both arrived quantities, the full view with its supplier, browsing, the
// report as printed, and searches that find nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enquiries/tests/enquiry_fixture.h"
#include "records/coding.h"
#include "records/order.h"
#include "records/test_support.h"
#include "tests/e2e/harness.h"

namespace {

using enquiry_test::Item;
using records::PadTo;

// The tests name these lines by their position in kOrders counted from 1, so adding or moving one
// changes the expected lists too.
struct O {
  const char* no;
  const char* code;
  const char* name;
  const char* supplier;
  // Quantities are whole units and unit_cost is in hundredths: 1250 is shown as 12.50. The two
  // arrived quantities are kept apart because the list adds them, so that 6 and 4 show as 10.
  int32_t ordered, arrived, arrived_2, unit_cost;
  int32_t date_ordered, date_arrived;
  int16_t ordered_by, received_by;
};

// The fixture lines, oldest first (the file's order).
const std::vector<O> kOrders = {
    {"1", "DRILL01", "HAMMER DRILL", "ABBEYCON", 10, 6, 4, 1250, 20240229, 20240305, 7, 3},
    {"1", "BLADE9", "SAW BLADE 9 INCH", "ABBEYCON", 5, 5, 0, 495, 20240229, 0, 7, 0},
    {"2", "N/stock", "TIE WIRE ROLL", "", 3, 0, 0, 250, 20240301, 0, 8, 0},
    {"3", "GENSET", "GENERATOR 5KVA PETROL SET", "BRIGGS", 2, 2, 1, 90000, 20240310, 20240312, 7,
     8},
    {"4", "DRILL01", "HAMMER DRILL", "BRIGGS", 1, 0, 0, 1250, 20240331, 0, 3, 0},
};

std::string OrdersFile(const std::vector<O>& orders) {
  std::vector<records::OrderRecord> recs;
  for (const O& o : orders) {
    records::OrderRecord r;
    // The number is stored right-aligned in 7 characters, so "1" becomes six blanks and a 1. The
    // subtraction is unsigned: a number longer than 7 characters would ask for a huge run of
    // blanks and throw.
    r.order_no = std::string(7 - std::string(o.no).size(), ' ') + o.no;
    r.product_code = o.code;
    r.product_name = o.name;
    r.manufacturer_code = std::string("MF-") + o.code;
    r.supplier_code = o.supplier;
    r.hired_out_qty = 2;
    r.stock_available_qty = 9;
    r.suggested_qty = 4;
    r.ordered_qty = o.ordered;
    r.arrived_qty = o.arrived;
    r.arrived_qty_2 = o.arrived_2;
    r.unit_cost = o.unit_cost;
    r.total_cost = o.unit_cost * o.ordered;
    r.date_ordered = o.date_ordered;
    r.date_arrived = o.date_arrived;
    r.ordered_by = o.ordered_by;
    r.received_by = o.received_by;
    recs.push_back(r);
  }
  return records::test::Image(recs);
}

// The list line of fixture line n (1 to 5); arrived is both arrived quantities.
const std::string kListLines[] = {
    "1       DRILL01    HAMMER DRILL                10       10     12.50    125.00",
    "1       BLADE9     SAW BLADE 9 INCH             5        5      4.95     24.75",
    "2       N/stock    TIE WIRE ROLL                3        0      2.50      7.50",
    "3       GENSET     GENERATOR 5KVA PETROL        2        3    900.00   1800.00",
    "4       DRILL01    HAMMER DRILL                 1        0     12.50     12.50",
};
// 1 + 32 + 13 + 32 characters make 78, the full width the tests compare from column 2, so nothing
// else can stand on the line.
const std::string kEndOfFile = " " + std::string(32, '*') + " End of File " + std::string(32, '*');

class SupplyvwTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Assigned first because it replaces the options whole; a clock or environment set before it
    // would be lost.
    options_ = enquiry_test::FakePickers(t_);
    // That start need not be a day of the calendar: the lines of 20240229 lie before it and stay
    // out of the last month, the line of 20240301 is in.
    options_.clock = "202403311030";  // the last month reaches back to 20240231
    options_.env.push_back({"TOKA_BEEPS", t_.Path("beeps")});
    enquiry_test::WriteCompanyFiles(t_);
    enquiry_test::WriteReportSettings(t_);
    t_.WriteDataFile(records::kOrdersDat, OrdersFile(kOrders));
  }
  e2e::RunResult Run(const std::string& keys) {
    return t_.Run("supplyvw", e2e::Launch(), keys, options_);
  }
  e2e::Terminal t_;
  e2e::RunOptions options_;
};

TEST_F(SupplyvwTest, EverySearchListsItsLinesNewestFirst) {
  enquiry_test::Answer(t_, "customer", "BRIGGS    ");
  enquiry_test::Answer(t_, "products", "DRILL01   ");
  enquiry_test::Answer(t_, "users", "0007");
  const struct {
    const char* what;
    std::string keys;
    std::vector<int> lines;
  } kCases[] = {
      {"single number", Item(1) + "1<Enter>", {2, 1}},
      {"range", Item(2) + "2<Enter>3<Enter>", {4, 3}},
      {"last month", Item(3), {5, 4, 3}},
      {"supplier", Item(4) + "BR<Enter>", {5, 4}},
      {"no supplier", Item(5), {3}},
      {"product", Item(6) + "<Enter>DR<Enter>", {5, 1}},
      {"non-stock item", Item(6) + "<Down><Enter>", {3}},
      {"back orders", Item(7), {5, 3, 1}},
      {"ordered by", Item(8), {4, 2, 1}},
  };
  for (const auto& c : kCases) {
    const e2e::RunResult r = Run(c.keys + "<Snap><Esc><Esc><Esc>");
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.what << "\n" << r.screen().ToString();
    ASSERT_GE(r.snaps.size(), 1u) << c.what;
    const e2e::Screen& list = r.snaps[0];
    EXPECT_EQ(list.Text(1, 25, 32), "Purchase Order No Enquiry Screen") << c.what;
    EXPECT_EQ(list.Text(2, 2, 78),
              "Order                                       Ordered             Unit    Actual")
        << c.what;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(list.Text(5 + static_cast<int>(i), 2, 78), kListLines[c.lines[i] - 1])
          << c.what << " line " << i + 1;
    }
    // The end mark straight below the last expected line shows that nothing more was listed. For
    // the single number, BLADE9 is on row 5, DRILL01 on row 6 and the mark on row 7.
    EXPECT_EQ(list.Text(5 + static_cast<int>(c.lines.size()), 2, 78), kEndOfFile) << c.what;
  }
  enquiry_test::Answer(t_, "users", "0003");
  const e2e::RunResult r = Run(Item(9) + "<Snap><Esc><Esc><Esc>");
  EXPECT_EQ(r.snaps.at(0).Text(5, 2, 78), kListLines[0]);
  EXPECT_EQ(r.snaps.at(0).Text(6, 2, 78), kEndOfFile);
  // Picks come in the order the runs made them: the supplier search is the first case to open a
  // picker, the product search the second. What was typed, BR and DR, ends the text padded to 10.
  const std::vector<std::string> picks = enquiry_test::Picks(t_);
  ASSERT_GE(picks.size(), 2u);
  EXPECT_EQ(picks[0], "customer 00072112 MAR 20240013BR        ");
  EXPECT_EQ(picks[1], "products 00072112 MAR 20240013DR        ");
}

// Three ways to come up empty: a range whose From is above its To, a number no record has, and a
// picker without an answer, as this test sets none.
TEST_F(SupplyvwTest, SearchesThatFindNothingGoBackToTheMainMenu) {
  const struct {
    const char* what;
    std::string keys;
  } kCases[] = {
      {"From above To", Item(2) + "3<Enter>2<Enter>"},
      {"an order not there", Item(1) + "9<Enter>"},
      {"no person picked", Item(8)},
  };
  for (const auto& c : kCases) {
    const e2e::RunResult r = Run(c.keys + "<Snap><Esc>");
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.what << "\n" << r.screen().ToString();
    const e2e::Screen& menu = r.snaps.at(0);
    EXPECT_EQ(menu.Text(13, 23, 36), "1.Single Purchase Order Number      ") << c.what;
    EXPECT_FALSE(menu.Contains("End of File")) << c.what;
  }
  EXPECT_FALSE(t_.DataExists("7.log"));
}

// Order 1 lists BLADE9 above DRILL01, so the first Down and Enter open the older line. In the
// view, Enter alone takes Browse Forward and Down with Enter takes Browse Backward.
TEST_F(SupplyvwTest, FullViewShowsTheLineAndItsSupplierAndBrowsingStopsAtTheEnds) {
  const e2e::RunResult r =
      Run(Item(1) + "1<Enter><Down><Enter><Snap><Enter><Snap><Down><Enter><Snap>"
                    "<Esc><Esc><Esc><Esc>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  ASSERT_GE(r.snaps.size(), 3u);
  const e2e::Screen& v = r.snaps[0];  // line 1, the older of order 1's two lines
  EXPECT_EQ(v.Text(6, 3, 8), "Order No");
  EXPECT_EQ(v.Text(6, 27, 8), "1       ");
  EXPECT_EQ(v.Text(7, 27, 10), "DRILL01   ");
  EXPECT_EQ(v.Text(8, 27, 23), PadTo("HAMMER DRILL", 23));
  EXPECT_EQ(v.Text(9, 27, 20), PadTo("MF-DRILL01", 20));
  EXPECT_EQ(v.Text(10, 29, 8), "       2");
  EXPECT_EQ(v.Text(11, 29, 8), "       9");
  EXPECT_EQ(v.Text(12, 29, 8), "       4");
  EXPECT_EQ(v.Text(13, 29, 8), "      10");
  EXPECT_EQ(v.Text(14, 29, 8), "       6");  // the first arrived quantity alone
  EXPECT_EQ(v.Text(15, 28, 9), "    12.50");
  EXPECT_EQ(v.Text(16, 28, 9), "   125.00");
  EXPECT_EQ(v.Text(17, 27, 10), "29-02-2024");
  EXPECT_EQ(v.Text(18, 27, 10), "05-03-2024");
  EXPECT_EQ(v.Text(19, 29, 8), "       7");
  EXPECT_EQ(v.Text(20, 29, 8), "       3");
  EXPECT_EQ(v.Text(7, 53, 21), "These Details Correct");
  EXPECT_EQ(v.Attr(7, 53), e2e::Attribute(15, 4));
  EXPECT_EQ(v.Text(10, 55, 8), "Supplier");
  EXPECT_EQ(v.Text(10, 67, 10), "ABBEYCON  ");
  EXPECT_EQ(v.Text(11, 48, 30), PadTo("ABBEY CONSTRUCTIONS", 30));
  EXPECT_EQ(v.Text(15, 53, 18), PadTo("9630 1177", 18));
  // Browse Forward from the last line beeps and stays.
  EXPECT_EQ(r.snaps[1].Text(7, 27, 10), "DRILL01   ");
  EXPECT_FALSE(t_.ReadFile("beeps").empty());
  // Browse Backward: the newer line, not arrived, no receiving person.
  const e2e::Screen& b = r.snaps[2];
  EXPECT_EQ(b.Text(7, 27, 10), "BLADE9    ");
  // BLADE9 has 0 as its arrival date and as its receiving person; both show as blanks, not as
  // zeros.
  EXPECT_EQ(b.Text(18, 27, 12), std::string(12, ' '));
  EXPECT_EQ(b.Text(20, 29, 8), std::string(8, ' '));
  EXPECT_EQ(b.Text(11, 48, 30), PadTo("ABBEY CONSTRUCTIONS", 30));
  // Both lines viewed belong to order 1, hence two equal entries. The refused Browse Forward adds
  // none.
  EXPECT_EQ(enquiry_test::LogTexts(t_),
            (std::vector<std::string>{"Viewed Fullscreen Purchase Order       1",
                                      "Viewed Fullscreen Purchase Order       1"}));
}

TEST_F(SupplyvwTest, NoSupplierLineShowsAnEmptySupplierPanel) {
  const e2e::RunResult r = Run(Item(5) + "<Enter><Snap><Esc><Esc><Esc><Esc>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  const e2e::Screen& v = r.snaps.at(0);
  EXPECT_EQ(v.Text(7, 27, 10), "N/stock   ");
  EXPECT_EQ(v.Text(10, 67, 10), std::string(10, ' '));
  EXPECT_EQ(v.Text(11, 48, 30), std::string(30, ' '));
}

TEST_F(SupplyvwTest, ReportPrintsTheBackOrders) {
  const e2e::RunResult r = Run(Item(7) + "<Esc><Enter><Enter><Enter><Esc>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  // Written out instead of taken from kListLines, because both cost columns are one character
  // narrower on paper. The lines keep the list's order, newest first, and the page ends with a
  // carriage return and form feed.
  const std::vector<std::string> want = {
      "",
      "METRO EQUIPMENT HIRE              PURCHASE ORDER                   12 MAR 2024",
      std::string(79, '='),
      "Order                                       Ordered             Unit    Actual",
      " No.    Code       Product Name               Qty    Arrived    Cost      Cost",
      std::string(79, '='),
      "4       DRILL01    HAMMER DRILL                 1        0    12.50    12.50",
      "2       N/stock    TIE WIRE ROLL                3        0     2.50     7.50",
      "1       DRILL01    HAMMER DRILL                10       10    12.50   125.00",
      "\r\f",
  };
  EXPECT_EQ(enquiry_test::PrintedLines(t_), want);
  EXPECT_FALSE(t_.Exists("enqo.001"));
  EXPECT_EQ(enquiry_test::LogTexts(t_),
            (std::vector<std::string>{"Created Purchase Order History Report",
                                      "Printed Above Purchase Order Report"}));
}

}  // namespace
