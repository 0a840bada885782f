// gearuse, whole program: every search of the main menu over a small product file walked
// through its code index (deleted and damaged entries among them), the full view with its
// supplier, the hire list of one product and the way back to its full view, and both
// reports as printed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enquiries/tests/enquiry_fixture.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/docket_line.h"
#include "records/product.h"
#include "records/test_support.h"
#include "tests/e2e/fixture.h"
#include "tests/e2e/harness.h"

namespace {

using enquiry_test::Item;
using records::PadTo;

// Builds one product from the values that differ between the products below. The rest are
// constants, so the full view can be checked against them whichever product it shows. The
// manufacturer's code is derived from the product's own: DRILL01 carries MF-DRILL01.
records::ProductRecord Product(const char* code, const char* name, const char* supplier, char type,
                               char per, char controlled, int32_t hire_price, int32_t on_hire,
                               int32_t available, int32_t reorder_level, int32_t total) {
  records::ProductRecord p;
  p.product_code = code;
  p.product_name = name;
  p.manufacturer_code = std::string("MF-") + code;
  p.supplier_code = supplier;
  p.product_type = type;
  p.price_per = per;
  p.stock_controlled = controlled;
  p.hire_price = hire_price;
  // Money is held in whole cents, so 99900 shows as 999.00. The three prices and the average cost
  // set further down all differ, so that one shown in another's place is noticed.
  p.replacement_price = 99900;
  p.on_hire_qty = on_hire;
  // Kept well apart from the quantity on hire so that the two cannot be confused in the full view:
  // DRILL01 has 2 on hire and 2 + 40 = 42 hired in total.
  p.total_hired = on_hire + 40;
  p.stock_available = available;
  p.reorder_level = reorder_level;
  p.reorder_qty = 6;
  p.total_stock = total;
  p.cost_price = 1234;
  p.trade_price = 2345;
  p.retail_price = 3456;
  p.average_cost = 1111;
  p.main_category = "POWER TOOLS";
  p.sub_category = "DRILLS";
  p.location = "SHED 2";
  return p;
}

// "products.dat" in its own order; the index below puts it in code order.
const std::vector<records::ProductRecord> kProducts = {
    Product("DRILL01", "HAMMER DRILL", "ABBEYCON", 'H', 'D', 'Y', 2500, 2, 3, 5, 5),
    Product("A1", "A ONE", "", 'S', 'D', 'Y', 150, 0, 10, 2, 10),
    Product("B", "BEE", "BRIGGS", 'B', 'D', 'N', 900, 4, 1, 1, 5),
    Product("BA", "BEE AY", "BRIGGS", 'H', 'H', 'Y', 1200, 1, 0, 1, 1),
    Product("OLDSAW", "OLD SAW", "", 'S', 'D', 'Y', 100, 0, 0, 9, 0),
};

// Code order, a deleted entry in the middle and one at the end, and an entry pointing
// past the end of "products.dat".
const std::vector<records::CodeIndexRecord> kIndex = {
    records::test::Entry("A1", 2),      records::test::Entry("B", 3),
    records::test::Entry("BA", 4),      records::test::Entry("DELETED", 5),
    records::test::Entry("DRILL01", 1), records::test::Entry("ZZ", 99),
    records::test::Entry("DELETED", 5),
};

// The list lines of the products by code.
const std::vector<std::pair<std::string, std::string>> kListLines = {
    {"A1", "A1          A ONE                   S D Y      1.50        0       10       10"},
    {"B", "B           BEE                     B D N      9.00        4        1        5"},
    {"BA", "BA          BEE AY                  H H Y     12.00        1        0        1"},
    {"DRILL01", "DRILL01     HAMMER DRILL            H D Y     25.00        2        3        5"},
};

// Finds the expected list line by its code. A code absent from kListLines gives an empty string,
// which cannot equal the 78 columns the tests compare, so a misspelt code fails there.
std::string LineOf(const std::string& code) {
  for (const auto& [c, line] : kListLines) {
    if (c == code) return line;
  }
  return "";
}

// Fills the same 78 columns as a product line: 1 blank, 32 asterisks, 13 characters of text and 32
// asterisks. The line is read from screen column 2, so its first asterisk stands in column 3.
const std::string kEndOfFile = " " + std::string(32, '*') + " End of File " + std::string(32, '*');

// Hire and sale lines of "docket.dat", oldest first.
const std::vector<enquiry_test::L> kDocketLines = {
    {"101", "FORBES", "J100", "J100", "DRILL01", "HAMMER DRILL", 'H', 2500, 5, 2, 20240301},
    {"102", "FORBES", "J100", "J100", "DRILL01", "HAMMER DRILL", 'H', 2400, 1, 0, 20240302},
    {"103", "BRIGGS", "", "", "DRILL01", "HAMMER DRILL", 'H', 2500, 2, 2, 20240303},
    {"104", "ABBEYCON", "", "", "DRILL01", "HAMMER DRILL", 'S', 2500, 1, 0, 20240304},
    {"105", "NOBODY", "", "", "DRILL01", "HAMMER DRILL", 'H', 2500, 1, 0, 20240305},
    {"106", "FORBES", "J100", "J100", "B", "BEE", 'H', 900, 4, 0, 20240306},
};

// Google Test makes a new fixture object for each test, so each one begins with its own t_ and
// with the files as SetUp writes them. Runs within one test share both.
class GearuseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options_ = enquiry_test::FakePickers(t_);
    // Has to follow the assignment above, which would otherwise replace the list it is added to.
    // The variable names the file that the tests read back to learn that the program beeped.
    options_.env.push_back({"TOKA_BEEPS", t_.Path("beeps")});
    enquiry_test::WriteCompanyFiles(t_);
    enquiry_test::WriteReportSettings(t_);
    e2e::WriteProducts(t_, kProducts);
    // Written straight from kIndex, so that the searches meet its DELETED entries and the entry
    // for record 99 of a five record file. OLDSAW, record 5, is reached through DELETED entries
    // alone and must appear in no list.
    t_.WriteDataFile(records::kProductsIdx, records::test::Image(kIndex));
    t_.WriteDataFile(records::kDocketDat, enquiry_test::Lines(kDocketLines));
  }
  e2e::RunResult Run(const std::string& keys) {
    return t_.Run("gearuse", e2e::Launch(), keys, options_);
  }
  e2e::Terminal t_;
  e2e::RunOptions options_;
};

// The products are chosen so that each search has something to leave out. The range A to B stops
// at B and does not take BA, which sorts after it. B has the type 'B' and falls under neither hire
// nor sell. A1 is the one product without a supplier that the index still names.
TEST_F(GearuseTest, EverySearchListsItsProductsInCodeOrder) {
  enquiry_test::Answer(t_, "customer", "BRIGGS");
  const struct {
    const char* what;
    std::string keys;
    // Expected codes in index order. Need ordering takes BA (0 available, level 1) and DRILL01 (3
    // available, level 5), but not A1 (10 available, level 2) nor B, which has 1 available at a
    // level of 1 and is not stock controlled.
    std::vector<std::string> codes;
  } kCases[] = {
      {"single code", Item(1) + "B<Enter>", {"B"}},
      {"code range A to B", Item(2) + "A<Enter>B<Enter>", {"A1", "B"}},
      {"need ordering", Item(3), {"BA", "DRILL01"}},
      {"hire", Item(4) + "<Enter>", {"BA", "DRILL01"}},
      {"sell", Item(4) + "<Down><Enter>", {"A1"}},
      {"supplier", Item(5) + "BR<Enter>", {"B", "BA"}},
      {"no supplier", Item(6), {"A1"}},
      {"out on hire", Item(7), {"B", "BA", "DRILL01"}},
      {"not on hire", Item(8), {"A1"}},
  };
  for (const auto& c : kCases) {
    // Sets what the product picker will return. The typed text goes to the picker and its answer
    // is what is searched for, so this case lists B without BA.
    if (std::string(c.what) == "single code") enquiry_test::Answer(t_, "products", "B         ");
    const e2e::RunResult r = Run(c.keys + "<Snap><Esc><Esc><Esc>");
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.what << "\n" << r.screen().ToString();
    ASSERT_GE(r.snaps.size(), 1u) << c.what;
    const e2e::Screen& list = r.snaps[0];
    EXPECT_EQ(list.Text(1, 28, 25), "Part Usage Enquiry Screen") << c.what;
    EXPECT_EQ(list.Text(2, 31, 48),
              " Period<─┐ ┌─>Controlled    Qty     Qty      Qty")
        << c.what;
    EXPECT_EQ(list.Text(3, 2, 78),
              "Code        Product Name       Type<┐ │ │     Price     Hired   Avail    Total")
        << c.what;
    // The list begins on row 5, and the end line has to follow it directly: three codes fill rows
    // 5 to 7 and put the end line on row 8. A product listed in excess would stand in its place.
    for (size_t i = 0; i < c.codes.size(); ++i) {
      EXPECT_EQ(list.Text(5 + static_cast<int>(i), 2, 78), LineOf(c.codes[i]))
          << c.what << " line " << i + 1;
    }
    EXPECT_EQ(list.Text(5 + static_cast<int>(c.codes.size()), 2, 78), kEndOfFile) << c.what;
  }
  const std::vector<std::string> picks = enquiry_test::Picks(t_);
  // Of the nine searches, the single code and the supplier search start a picker, which gives two
  // launch lines in the order of the cases. Each ends with the typed text padded to ten
  // characters.
  ASSERT_EQ(picks.size(), 2u);
  EXPECT_EQ(picks[0], "products 00072112 MAR 20240013B         ");
  EXPECT_EQ(picks[1], "customer 00072112 MAR 20240013BR        ");
}

// The criteria sections' box stands from column 19 to 61.
TEST_F(GearuseTest, CriteriaBoxFromColumnNineteen) {
  // The snap comes before anything is typed, while the range section still waits for its first
  // code.
  const e2e::RunResult r = Run(Item(2) + "<Snap><Esc><Esc>");
  ASSERT_FALSE(r.snaps.empty());
  enquiry_test::ExpectCriteriaBox(r.snaps[0], 19);
}

// No answer is set for the product picker here, so the Q typed in the third case brings back no
// product, and the <Esc> after it leaves the section.
TEST_F(GearuseTest, SearchesThatFindNothingAndEmptyEntries) {
  const struct {
    const char* what;
    std::string keys;
  } kCases[] = {
      {"From above To", Item(2) + "B<Enter>A<Enter>"},
      {"Esc in the range", Item(2) + "<Esc>"},
      {"no product picked", Item(1) + "Q<Enter><Esc>"},
      {"an empty code entry beeps and shows the section again", Item(1) + "<Enter><Esc>"},
  };
  for (const auto& c : kCases) {
    // A single <Esc> after the snap has to end the program normally, which it does from the main
    // menu and not from a section still open.
    const e2e::RunResult r = Run(c.keys + "<Snap><Esc>");
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.what << "\n" << r.screen().ToString();
    const e2e::Screen& menu = r.snaps.at(0);
    // Compared with its trailing blanks over 36 columns, so that remains of a criteria box on this
    // row would show.
    EXPECT_EQ(menu.Text(14, 23, 36), "1.Single Part Code                  ") << c.what;
    EXPECT_FALSE(menu.Contains("End of File")) << c.what;
  }
  EXPECT_FALSE(t_.ReadFile("beeps").empty());
}

TEST_F(GearuseTest, FullViewShowsTheProductWithItsSupplierAndBrowsingStopsAtTheEnd) {
  // The search lists B, BA and DRILL01, and two <Down>s reach DRILL01. In the full view <Enter>
  // takes the first choice, Browse Forward, and <Down><Enter> the second, Browse Backward. The
  // three snaps are the view as opened, after the forward step and after the backward step.
  const e2e::RunResult r =
      Run(Item(7) + "<Down><Down><Enter><Snap><Enter><Snap><Down><Enter><Snap>"
                    "<Esc><Esc><Esc><Esc>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  ASSERT_GE(r.snaps.size(), 3u);
  const e2e::Screen& v = r.snaps[0];
  EXPECT_EQ(v.Text(6, 3, 16), "Common Code Name");
  EXPECT_EQ(v.Text(6, 23, 10), "DRILL01   ");
  EXPECT_EQ(v.Text(7, 23, 23), PadTo("HAMMER DRILL", 23));
  EXPECT_EQ(v.Text(8, 23, 20), PadTo("MF-DRILL01", 20));
  EXPECT_EQ(v.Text(9, 23, 10), "ABBEYCON  ");
  // The product holds just the supplier's code ABBEYCON. The name and address come from the record
  // filed under that code.
  EXPECT_EQ(v.Text(10, 3, 30), PadTo("ABBEY CONSTRUCTIONS", 30));
  EXPECT_EQ(v.Text(11, 3, 30), PadTo("22 MILL STREET", 30));
  EXPECT_EQ(v.Text(14, 8, 18), PadTo("9630 1177", 18));
  EXPECT_EQ(v.Text(16, 23, 4), "HIRE");
  EXPECT_EQ(v.Text(17, 23, 9), "    25.00");
  EXPECT_EQ(v.Text(18, 23, 8), "DAY     ");
  EXPECT_EQ(v.Text(19, 23, 9), "   999.00");
  EXPECT_EQ(v.Text(20, 24, 8), "       3");
  EXPECT_EQ(v.Text(21, 24, 8), "       5");
  EXPECT_EQ(v.Text(22, 24, 8), "       6");
  EXPECT_EQ(v.Text(6, 47, 13), "Main Catagory");
  EXPECT_EQ(v.Text(6, 61, 18), PadTo("POWER TOOLS", 18));
  EXPECT_EQ(v.Text(7, 61, 18), PadTo("DRILLS", 18));
  EXPECT_EQ(v.Text(8, 61, 18), PadTo("SHED 2", 18));
  EXPECT_EQ(v.Text(11, 65, 9), "    11.11");
  EXPECT_EQ(v.Text(12, 62, 12), "          42");
  EXPECT_EQ(v.Text(13, 66, 8), "       2");
  EXPECT_EQ(v.Text(14, 66, 8), "       5");
  EXPECT_EQ(v.Text(15, 65, 9), "    12.34");
  EXPECT_EQ(v.Text(16, 65, 9), "    23.45");
  EXPECT_EQ(v.Text(17, 65, 9), "    34.56");
  // Browse Forward from the last product beeps and stays.
  EXPECT_EQ(r.snaps[1].Text(6, 23, 10), "DRILL01   ");
  EXPECT_FALSE(t_.ReadFile("beeps").empty());
  // Browse Backward: BA, of BRIGGS, by the half day.
  const e2e::Screen& b = r.snaps[2];
  EXPECT_EQ(b.Text(6, 23, 10), "BA        ");
  EXPECT_EQ(b.Text(10, 3, 30), PadTo("J & M BRIGGS", 30));
  EXPECT_EQ(b.Text(18, 23, 8), "HALF DAY");
  // Two entries for three snaps: the forward step that stayed on DRILL01 is not logged as another
  // view.
  EXPECT_EQ(enquiry_test::LogTexts(t_),
            (std::vector<std::string>{"Viewed Parts Information on DRILL01",
                                      "Viewed Parts Information on BA"}));
}

// Screen and paper carry the same heading line, so the hire list test and the report test share
// it.
const std::string kHireHeading3 =
    "  No      Code      Customer Name    Job Number    $ Rate      Out   Date Out";

TEST_F(GearuseTest, HireListShowsWhatIsStillOutThenTheProductComesBackInFull) {
  // Out on hire: B, BA, DRILL01; DRILL01's full view, then Show Hired Qty's.
  const e2e::RunResult r = Run(Item(7) +
                               "<Down><Down><Enter><Down><Down><Enter><Snap><Enter>"
                               "<Esc><Esc><Snap><Esc><Snap><Esc><Esc><Esc>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  ASSERT_GE(r.snaps.size(), 3u);
  const e2e::Screen& hire = r.snaps[0];
  EXPECT_EQ(hire.Text(1, 28, 25), "Part Usage Enquiry Screen");
  EXPECT_EQ(hire.Text(2, 2, 17), "Docket   Customer");
  EXPECT_EQ(hire.Text(3, 2, 77), kHireHeading3);
  // The quantity listed is what went out less what came back: docket 101 has 5 - 2 = 3. Docket 103
  // has 2 - 2 = 0 and drops out, 104 is a sale and 106 is for product B. The customer's name is
  // cut to 16 characters, and NOBODY, which has no name to show, leaves that column blank.
  const std::vector<std::string> want = {
      "D101     FORBES     FORBES EARTHMOVI J100           25.00        3  01-03-2024",
      "D102     FORBES     FORBES EARTHMOVI J100           24.00        1  02-03-2024",
      "D105     NOBODY                                     25.00        1  05-03-2024",
  };
  EXPECT_EQ(enquiry_test::ListLines(hire, 3), want);
  EXPECT_EQ(hire.Text(8, 2, 78), kEndOfFile);
  // Enter on a hire line beeps.
  EXPECT_FALSE(t_.ReadFile("beeps").empty());
  // Back from the hire list: DRILL01's full view at once, DRILL01 then on the list's
  // first line.
  EXPECT_EQ(r.snaps[1].Text(6, 23, 10), "DRILL01   ");
  EXPECT_EQ(r.snaps[1].Text(6, 3, 16), "Common Code Name");
  // The list comes back starting at DRILL01. B and BA, which stood above it, are out of sight, so
  // the end line is already on row 6.
  EXPECT_EQ(r.snaps[2].Text(5, 2, 78), LineOf("DRILL01"));
  EXPECT_EQ(r.snaps[2].Text(6, 2, 78), kEndOfFile);
  // The hire list's work file: the altered copies, in docket order.
  const std::string work = t_.ReadFile("backvw1.001");
  // Checked before decoding, because Decode reads a whole record from a bare pointer. Three
  // records match the three lines listed.
  ASSERT_EQ(work.size(), 3u * records::DocketLineRecord::kLength);
  const auto first = records::DocketLineRecord::Decode(
      reinterpret_cast<const uint8_t*>(work.data()));
  // The work copy carries the remainder itself, 5 - 2 = 3, with the returned quantity set to zero,
  // and the customer's name takes the place of the product name, padded to 23 characters.
  EXPECT_EQ(first.qty_out, 3);
  EXPECT_EQ(first.qty_returned, 0);
  EXPECT_EQ(first.product_name, "FORBES EARTHMOVING     ");
}

TEST_F(GearuseTest, NothingOutOnHireBringsTheFullViewStraightBack) {
  // A1 is never hired: its hire list is empty.
  const e2e::RunResult r =
      Run(Item(8) + "<Enter><Down><Down><Enter><Snap><Esc><Esc><Esc><Esc>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  // The snap follows directly on the choice of the hire list, with no key between to leave a list,
  // so an empty hire list must not wait for one.
  EXPECT_EQ(r.snaps.at(0).Text(6, 23, 10), "A1        ");
  EXPECT_EQ(r.snaps.at(0).Text(6, 3, 16), "Common Code Name");
}

TEST_F(GearuseTest, BothReportsAsPrinted) {
  const e2e::RunResult r = Run(Item(7) +
                               "<Down><Down><Enter><Down><Down><Enter>"  // the hire list
                               "<Esc><Enter><Enter><Enter>"              // its report
                               "<Esc><Esc><Enter><Enter><Enter><Esc>");  // the parts report
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  // Both reports in printing order, each ended by its own "\r\f". On paper the price stands one
  // column further left than on the screen. The parts report holds B, BA and DRILL01, although the
  // list had come back starting at DRILL01: it prints the whole search result, not just the lines
  // in sight.
  const std::vector<std::string> want = {
      "",
      "METRO EQUIPMENT HIRE              HIRING REPORT                    12 MAR 2024",
      std::string(79, '='),
      "Docket   Customer",
      kHireHeading3,
      std::string(79, '='),
      "D101     FORBES     FORBES EARTHMOVI J100          25.00        3  01-03-2024",
      "D102     FORBES     FORBES EARTHMOVI J100          24.00        1  02-03-2024",
      "D105     NOBODY                                    25.00        1  05-03-2024",
      "\r\f",
      "",
      "METRO EQUIPMENT HIRE              PARTS REPORT                     12 MAR 2024",
      std::string(79, '='),
      std::string(29, ' ') + "Period <\xC4\xBF \xDA\xC4> Controlled   Qty     Qty      Qty",
      "Code        Product Name      Type <\xBF \xB3 \xB3     Price     Hired   Avail    Total",
      std::string(79, '='),
      "B           BEE                     B D N     9.00        4        1        5",
      "BA          BEE AY                  H H Y    12.00        1        0        1",
      "DRILL01     HAMMER DRILL            H D Y    25.00        2        3        5",
      "\r\f",
  };
  EXPECT_EQ(enquiry_test::PrintedLines(t_), want);
  // The report's work file must be gone once the report is printed.
  EXPECT_FALSE(t_.Exists("enqp.001"));
  // DRILL01 is logged twice, because the return from the hire list opens its full view again.
  EXPECT_EQ(enquiry_test::LogTexts(t_),
            (std::vector<std::string>{"Viewed Parts Information on DRILL01",
                                      "Created Part Usage Report", "Printed Above Part Usage Report",
                                      "Viewed Parts Information on DRILL01",
                                      "Created Part Usage Report",
                                      "Printed Above Part Usage Report"}));
}

}  // namespace
