// shelfchk, whole program: every search of the main menu over a small product file walked
// through its code index up to the first deleted entry, the category searches through a
// stand-in part search, Enter on the list, and the report as printed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "enquiries/tests/enquiry_fixture.h"
#include "records/category.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/product.h"
#include "records/test_support.h"
#include "tests/e2e/fixture.h"
#include "tests/e2e/harness.h"

namespace {

using enquiry_test::Item;
using records::PadTo;

// Arguments are positional, and several neighbours share a type, so a swap compiles silently:
// average cost comes before cost, then total, hired and available stock. Money is held in
// hundredths, so 2500 for DRILL01 is shown as 25.00. Fields not set here keep the record's own
// defaults.
records::ProductRecord Product(const char* code, const char* name, const char* supplier, char type,
                               char per, char controlled, int32_t average_cost, int32_t cost,
                               int32_t total, int32_t on_hire, int32_t available,
                               const char* location, const char* main, const char* sub) {
  records::ProductRecord p;
  p.product_code = code;
  p.product_name = name;
  p.supplier_code = supplier;
  p.product_type = type;
  p.price_per = per;
  p.stock_controlled = controlled;
  p.average_cost = average_cost;
  p.cost_price = cost;
  p.total_stock = total;
  p.on_hire_qty = on_hire;
  p.stock_available = available;
  p.location = location;
  p.main_category = main;
  p.sub_category = sub;
  return p;
}

// The place in this list, counted from 1, is the record number the index entries below carry:
// DRILL01 is 1, A1 is 2, B is 3, BA is 4 and OLDSAW is 5. The records stand out of code order on
// purpose of the check: a list that followed the product file instead of the index would begin
// with DRILL01. Inserting or moving a product means renumbering the index entries.
const std::vector<records::ProductRecord> kProducts = {
    Product("DRILL01", "HAMMER DRILL", "ABBEYCON", 'H', 'D', 'Y', 2500, 2400, 5, 2, 3, "SHED 2",
            "POWER TOOLS", "DRILLS"),
    Product("A1", "A ONE HANDLED HAMMER", "", 'S', 'D', 'Y', 150, 120, 10, 0, 10, "A",
            "HAND TOOLS", "HAMMERS"),
    Product("B", "BEE", "BRIGGS", 'B', 'D', 'N', 900, 800, 5, 4, 1, "B", "POWER TOOLS", "SAWS"),
    Product("BA", "BEE AY", "BRIGGS", 'H', 'H', 'Y', 1200, 1100, 1, 1, 0, "AZ", "POWER TOOLS",
            "DRILLS"),
    Product("OLDSAW", "OLD SAW", "", 'S', 'D', 'Y', 100, 100, 0, 0, 0, "A", "POWER TOOLS",
            "SAWS"),
};

// Code order, then the deleted entries; an entry after the first deleted one is never
// reached.
const std::vector<records::CodeIndexRecord> kIndex = {
    records::test::Entry("A1", 2),      records::test::Entry("B", 3),
    records::test::Entry("BA", 4),      records::test::Entry("DRILL01", 1),
    records::test::Entry("DELETED", 5), records::test::Entry("ZZTOP", 1),
};

// Code, list line, report line.
const std::vector<std::vector<std::string>> kLines = {
    {"A1", "A1         A ONE HANDLED HAM S D Y      1.50      1.20      10       0      10",
     "A1         A ONE HANDLED HA S D Y     1.50     1.20       10        0       10"},
    {"B", "B          BEE               B D N      9.00      8.00       5       4       1",
     "B          BEE              B D N     9.00     8.00        5        4        1"},
    {"BA", "BA         BEE AY            H H Y     12.00     11.00       1       1       0",
     "BA         BEE AY           H H Y    12.00    11.00        1        1        0"},
    {"DRILL01", "DRILL01    HAMMER DRILL      H D Y     25.00     24.00       5       2       3",
     "DRILL01    HAMMER DRILL     H D Y    25.00    24.00        5        2        3"},
};

// Column 1 gives the screen line and column 2 the report line; column 0 is the code itself. Both
// lines are 78 characters wide, but the screen gives the name 17 characters and the report 16, so
// A1 ends in "HAM" on one and "HA" on the other.
std::string LineOf(const std::string& code, size_t which) {
  for (const auto& l : kLines) {
    if (l[0] == code) return l[which];
  }
  // An unknown code yields an empty string, which cannot equal a 78-character line, so a mistyped
  // code in a case shows up as a failed comparison.
  return "";
}

// One space, 32 stars, 13 characters of text and 32 stars make 78, the full width read from a list
// row.
const std::string kEndOfFile = " " + std::string(32, '*') + " End of File " + std::string(32, '*');

// A stand-in part search: records how it was started and hands back "answer.enquiry"
// through the part search's own hand-off file.
constexpr char kFakeEnquiry[] =
    "#!/bin/sh\n"
    "printf 'enquiry %s\\n' \"$1\" >> picks.log\n"
    "if [ -f answer.enquiry ]; then cat answer.enquiry > enqu14-1.001; fi\n";

// The terminal and its files live for one test. Within a test each run uses the same files, so
// answers, the index and picks.log carry over from one case to the next unless rewritten.
class ShelfchkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This assignment replaces the options as a whole, so it has to come before anything is added
    // to their environment.
    options_ = enquiry_test::FakePickers(t_);
    options_.env.push_back({"TOKA_BEEPS", t_.Path("beeps")});
    const std::string fake = t_.Path("fake/enquiry");
    // The script must exist before its mode is changed; 0755 gives it the execute permission it
    // needs to be started as a program.
    t_.WriteFile("fake/enquiry", kFakeEnquiry);
    ::chmod(fake.c_str(), 0755);
    enquiry_test::WriteCompanyFiles(t_);
    enquiry_test::WriteReportSettings(t_);
    e2e::WriteProducts(t_, kProducts);
    // The index holds record numbers into the product file written just above, so the two must be
    // changed together. OLDSAW is reachable only through the entry "DELETED", and ZZTOP after it
    // points at DRILL01 again, so a walk that ran too far would list extra lines.
    t_.WriteDataFile(records::kProductsIdx, records::test::Image(kIndex));
  }
  e2e::RunResult Run(const std::string& keys) {
    return t_.Run("shelfchk", e2e::Launch(), keys, options_);
  }
  e2e::Terminal t_;
  e2e::RunOptions options_;
};

// OLDSAW has no supplier and lies in POWER TOOLS, so it would turn up in several of these lists if
// the walk did not stop at the deleted entry. The code range A to B keeps B but not BA, which
// sorts after it. The location range A to B keeps A1 at "A" and BA at "AZ", while B, standing at
// exactly "B", is not expected.
TEST_F(ShelfchkTest, EverySearchListsItsProductsInCodeOrder) {
  enquiry_test::Answer(t_, "customer", "BRIGGS");
  enquiry_test::Answer(t_, "products", "B         ");
  // The part search hands over fixed-width names: 18 characters for a main category, 36 for main
  // and sub category together.
  const std::string power = PadTo("POWER TOOLS", 18);
  const struct {
    const char* what;
    std::string keys;
    std::string category;  // the part search's answer
    std::vector<std::string> codes;
  } kCases[] = {
      {"single code", Item(1) + "B<Enter>", "", {"B"}},
      {"code range A to B", Item(2) + "A<Enter>B<Enter>", "", {"A1", "B"}},
      {"location range A to B", Item(3) + "A<Enter>B<Enter>", "", {"A1", "BA"}},
      {"supplier", Item(4) + "BR<Enter>", "", {"B", "BA"}},
      {"no supplier", Item(5), "", {"A1"}},
      {"main category", Item(6), power, {"B", "BA", "DRILL01"}},
      {"main and sub category", Item(7), power + PadTo("DRILLS", 18), {"BA", "DRILL01"}},
      {"full stocktake", Item(8), "", {"A1", "B", "BA", "DRILL01"}},
  };
  for (const auto& c : kCases) {
    // Rewritten for each case, because the file would otherwise still hold the previous category.
    // Searches without a category get just a line end.
    t_.WriteFile("answer.enquiry", c.category + "\r\n");
    const e2e::RunResult r = Run(c.keys + "<Snap><Esc><Esc><Esc>");
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.what << "\n" << r.screen().ToString();
    // The assertion guards the access to the first snapshot below; being fatal, it ends the whole
    // test and not just this case.
    ASSERT_GE(r.snaps.size(), 1u) << c.what;
    const e2e::Screen& list = r.snaps[0];
    EXPECT_EQ(list.Text(1, 33, 16), "Stocktake Screen") << c.what;
    EXPECT_EQ(list.Text(2, 24, 56),
              " Period<─┐ ┌─>Controlled    Last   Stock   Stock   Stock")
        << c.what;
    EXPECT_EQ(list.Text(3, 2, 78),
              "Code       Product Name Type<┐ │ │   Avg Cost     Cost   Total   Hired   Avail")
        << c.what;
    // Products fill the rows from 5 down without gaps. With two codes they take rows 5 and 6 and
    // the end line must be on row 7, so a missing, extra or misplaced product fails one of these
    // checks.
    for (size_t i = 0; i < c.codes.size(); ++i) {
      EXPECT_EQ(list.Text(5 + static_cast<int>(i), 2, 78), LineOf(c.codes[i], 1))
          << c.what << " line " << i + 1;
    }
    EXPECT_EQ(list.Text(5 + static_cast<int>(c.codes.size()), 2, 78), kEndOfFile) << c.what;
  }
  // The log has grown over all eight runs. Four entries show that the single code, supplier and
  // two category searches each started one picker, and that the ranges, the no supplier search and
  // the full stocktake started none.
  const std::vector<std::string> picks = enquiry_test::Picks(t_);
  ASSERT_EQ(picks.size(), 4u);
  // What was typed reaches the picker padded to ten characters: "B" here, "BR" in the next entry.
  EXPECT_EQ(picks[0], "products 00072112 MAR 20240013B         ");
  EXPECT_EQ(picks[1], "customer 00072112 MAR 20240013BR        ");
  // The two category searches differ in the last character of the argument, 3 for the main
  // category alone and 4 for main and sub category.
  EXPECT_EQ(picks[2], "enquiry 00072112 MAR 20240013");
  EXPECT_EQ(picks[3], "enquiry 00072112 MAR 20240014");
}

// The criteria sections' box stands from column 19 to 61.
TEST_F(ShelfchkTest, CriteriaBoxFromColumnNineteen) {
  // The snapshot is taken while the range is still waiting for input, before either Esc.
  const e2e::RunResult r = Run(Item(2) + "<Snap><Esc><Esc>");
  ASSERT_FALSE(r.snaps.empty());
  enquiry_test::ExpectCriteriaBox(r.snaps[0], 19);
}

// The snapshot must already show the main menu, and a single Esc must then end the program
// normally. A search that opened an empty list would show the end line instead.
TEST_F(ShelfchkTest, SearchesThatFindNothingGoBackToTheMainMenu) {
  const struct {
    const char* what;
    std::string keys;
    std::string category;
  } kCases[] = {
      {"From above To", Item(2) + "B<Enter>A<Enter>", ""},
      {"location From above To", Item(3) + "B<Enter>A<Enter>", ""},
      {"Esc in the location range", Item(3) + "<Esc>", ""},
      {"nothing picked", Item(6), ""},
      {"a category not padded to its 18 characters", Item(6), "POWER TOOLS"},
  };
  for (const auto& c : kCases) {
    // For the unpadded case the file holds the 11 characters of "POWER TOOLS" and a line end. The
    // name exists among the products, yet nothing may be found, so the padding is part of the
    // match.
    t_.WriteFile("answer.enquiry", c.category + "\r\n");
    const e2e::RunResult r = Run(c.keys + "<Snap><Esc>");
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.what << "\n" << r.screen().ToString();
    const e2e::Screen& menu = r.snaps.at(0);
    // The width of 36 takes in 18 blanks after the menu text, so leftovers of a search box on that
    // row would fail too.
    EXPECT_EQ(menu.Text(14, 23, 36), "1.Single Part Code                  ") << c.what;
    EXPECT_FALSE(menu.Contains("End of File")) << c.what;
  }
}

// A damaged index with a deleted entry before live ones: every search ends there, as a
// walk from the first entry does, the code searches that look their first key up included.
TEST_F(ShelfchkTest, ADeletedEntryBeforeLiveOnesEndsEverySearch) {
  // Replaces the index from the set-up for all the cases below. Only A1 stands before the deleted
  // entry; B, BA and DRILL01 are valid entries behind it.
  t_.WriteDataFile(records::kProductsIdx,
                   records::test::Image(std::vector<records::CodeIndexRecord>{
                       records::test::Entry("A1", 2), records::test::Entry("DELETED", 5),
                       records::test::Entry("B", 3), records::test::Entry("BA", 4),
                       records::test::Entry("DRILL01", 1)}));
  // "DELETED" sorts before DRILL01: a look-up of DRILL01 alone would pass over it.
  enquiry_test::Answer(t_, "products", "DRILL01   ");
  const struct {
    const char* what;
    std::string keys;
    std::vector<std::string> codes;  // none: back at the main menu
  } kCases[] = {
      {"single code after the deleted entry", Item(1) + "DR<Enter>", {}},
      {"code range after it", Item(2) + "DRILL<Enter>Z<Enter>", {}},
      {"code range over it", Item(2) + "A<Enter>Z<Enter>", {"A1"}},
      {"full stocktake", Item(8), {"A1"}},
  };
  for (const auto& c : kCases) {
    const e2e::RunResult r = Run(c.keys + "<Snap><Esc><Esc><Esc>");
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.what << "\n" << r.screen().ToString();
    const e2e::Screen& shown = r.snaps.at(0);
    // With no product before the deleted entry the program returns to the menu, so there are no
    // list rows to compare and the rest of the loop body is skipped.
    if (c.codes.empty()) {
      EXPECT_EQ(shown.Text(14, 23, 18), "1.Single Part Code") << c.what << "\n" << shown.ToString();
      EXPECT_FALSE(shown.Contains("End of File")) << c.what;
      continue;
    }
    for (size_t i = 0; i < c.codes.size(); ++i) {
      EXPECT_EQ(shown.Text(5 + static_cast<int>(i), 2, 78), LineOf(c.codes[i], 1)) << c.what;
    }
    EXPECT_EQ(shown.Text(5 + static_cast<int>(c.codes.size()), 2, 78), kEndOfFile) << c.what;
  }
}

// Down moves to the second product, B, and Enter there beeps. The snapshot after it must still
// have B on row 6, so the list has stayed up. The keys after the snapshot leave the list, print
// the report and end the program.
TEST_F(ShelfchkTest, EnterOnTheListBeepsAndTheReportIsPrinted) {
  const e2e::RunResult r =
      Run(Item(8) + "<Down><Enter><Snap><Esc><Enter><Enter><Enter><Esc>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  EXPECT_FALSE(t_.ReadFile("beeps").empty());
  EXPECT_EQ(r.snaps.at(0).Text(6, 2, 78), LineOf("B", 1));
  // The report marks its headings with single bytes where the screen has line-drawing characters.
  // A hex escape in a C++ string swallows every hex digit after it, so text beginning with 0-9 or
  // A-F must not follow one directly.
  std::vector<std::string> want = {
      "",
      "METRO EQUIPMENT HIRE              PARTS REPORT                     12 MAR 2024",
      std::string(79, '='),
      std::string(22, ' ') + " Period<\xC4\xBF \xDA\xC4>Controlled    Last   Stock   Stock   Stock",
      "Code       Product Name Type<\xBF \xB3 \xB3   Avg Cost     Cost   Total   Hired   Avail",
      std::string(79, '='),
  };
  for (const char* code : {"A1", "B", "BA", "DRILL01"}) want.push_back(LineOf(code, 2));
  // The page ends with a carriage return and form feed straight after the last product; the list's
  // end line is not printed. The whole output is compared, so an additional line anywhere fails.
  want.push_back("\r\f");
  EXPECT_EQ(enquiry_test::PrintedLines(t_), want);
  // Once the report is printed, this file must not be left behind.
  EXPECT_FALSE(t_.Exists("enqs.001"));
  EXPECT_EQ(enquiry_test::LogTexts(t_),
            (std::vector<std::string>{"Created Part Usage Report",
                                      "Printed Above Part Usage Report"}));
}

// The category searches through the real part search: its main level in mode "3", its
// main and sub levels in mode "4".
TEST(ShelfchkTogetherTest, CategorySearchesThroughThePartSearch) {
  // A terminal of its own, without the fixture's fake pickers, so the real part search is started.
  e2e::Terminal t;
  e2e::RunOptions options;
  options.env.push_back({"LPT1", t.Path("lpt1.txt")});
  enquiry_test::WriteCompanyFiles(t);
  e2e::WriteProducts(t, kProducts);
  t.WriteDataFile(records::kProductsIdx, records::test::Image(kIndex));
  // Level 1 is a main category and level 2 a sub category, whose parent is the number of its main
  // category: SAWS and DRILLS belong to 1, HAMMERS to 2. Names are padded to 18 characters, the
  // width the category match needs.
  const auto cat = [](int16_t level, int16_t parent, const char* name, int16_t no) {
    records::CategoryRecord c;
    c.level = level;
    c.parent_no = parent;
    c.category_name = PadTo(name, 18);
    c.category_no = no;
    c.file_no = 0;
    return c;
  };
  t.WriteDataFile(records::kCatDat,
                  records::test::Image(std::vector<records::CategoryRecord>{
                      cat(1, 1, "POWER TOOLS", 1), cat(1, 1, "HAND TOOLS", 2),
                      cat(2, 1, "SAWS", 4), cat(2, 1, "DRILLS", 3), cat(2, 2, "HAMMERS", 5)}));
  // Down and Enter must pick POWER TOOLS although it comes first in the file, and the second Enter
  // must pick DRILLS although SAWS precedes it there. Both fit a list in name order, so renaming a
  // category can change which one these keys choose.
  const struct {
    const char* what;
    std::string keys;
    std::vector<std::string> codes;
  } kCases[] = {
      {"main category", Item(6) + "<Down><Enter>", {"B", "BA", "DRILL01"}},
      {"main and sub category", Item(7) + "<Down><Enter><Enter>", {"BA", "DRILL01"}},
  };
  for (const auto& c : kCases) {
    const e2e::RunResult r = t.Run("shelfchk", e2e::Launch(), c.keys + "<Snap><Esc><Esc><Esc>",
                                   options);
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.what << "\n" << r.screen().ToString();
    // The part search's own last screen comes first, then the list, then the end.
    ASSERT_EQ(r.snaps.size(), 3u) << c.what;
    const e2e::Screen& list = r.snaps[1];
    for (size_t i = 0; i < c.codes.size(); ++i) {
      EXPECT_EQ(list.Text(5 + static_cast<int>(i), 2, 78), LineOf(c.codes[i], 1))
          << c.what << " line " << i + 1 << "\n" << list.ToString();
    }
    EXPECT_EQ(list.Text(5 + static_cast<int>(c.codes.size()), 2, 78), kEndOfFile) << c.what;
    // The hand-off file must be gone after each run; if it stayed, the second case could be
    // answered by the first one's pick.
    EXPECT_FALSE(t.Exists("enqu14-1.001")) << c.what;
  }
}

}  // namespace
