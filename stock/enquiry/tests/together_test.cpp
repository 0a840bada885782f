// enquiry with the programs that start it: dockets' "  Catagory Search  " takes the
// part it hands back as the docket line, the launcher's part search starts a new
// docket with it, and a terminal copying a category index while another saves a line
// of a product in that category.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/fixture.h"
#include "records/category.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/product.h"
#include "records/test_support.h"
#include "tests/e2e/harness.h"

namespace {

using e2e::DecodeAll;
using e2e::FindProduct;
using records::CategoryRecord;
using records::DocketWorkLine;
using records::ProductRecord;

ProductRecord Hire(std::string code, std::string name, int32_t stock, int16_t category) {
  ProductRecord p;
  p.product_code = code;
  p.product_name = name;
  p.product_type = 'H';
  p.hire_price = 2500;
  p.price_per = 'D';
  p.replacement_price = 45000;
  p.stock_available = stock;
  p.stock_controlled = 'Y';
  p.main_category = "TOOLS";
  p.sub_category = category == 1 ? "DRILLS" : "SAWS";
  p.category_file_no = category;
  p.location = "SHED";
  return p;
}

CategoryRecord Cat(int16_t level, int16_t parent, std::string_view name, int16_t no,
                   int32_t file_no) {
  CategoryRecord c;
  c.level = level;
  c.parent_no = parent;
  c.category_name = records::PadTo(name, 18);
  c.category_no = no;
  c.file_no = file_no;
  return c;
}

// TOOLS (1) with DRILLS in file 1 (DRILL, HAMMER) and SAWS in file 2 (SAW).
void WriteCompany(const e2e::Terminal& t) {
  e2e::WriteProducts(t, {Hire("DRILL", "Hammer Drill", 10, 1),
                                     Hire("HAMMER", "Demolition Hammer", 4, 1),
                                     Hire("SAW", "Circular Saw", 6, 2)});
  t.WriteDataFile(records::kCatDat, records::test::Image(std::vector<CategoryRecord>{
                                        Cat(1, 1, "TOOLS", 1, 0), Cat(2, 1, "SAWS", 3, 2),
                                        Cat(2, 1, "DRILLS", 2, 1)}));
}

// The stock of `code` in "products.dat" and in its category copy.
void ExpectStock(const e2e::Terminal& t, const std::string& code, int32_t stock, int32_t on_hire) {
  const ProductRecord main = FindProduct(t.ReadDataFile(records::kProductsDat), code);
  const ProductRecord copy =
      FindProduct(t.ReadDataFile(records::CategoryDataFile(main.category_file_no)), code);
  for (const ProductRecord* p : {&main, &copy}) {
    EXPECT_EQ(p->stock_available, stock) << code;
    EXPECT_EQ(p->on_hire_qty, on_hire) << code;
  }
}

// Through the category screens to the DRILLS list (Enter as the search code's first key
// lists it from the top).
constexpr char kToDrills[] = "<Enter><Enter><Enter>";

TEST(EnquiryTogetherTest, CategorySearchInDocketsBecomesTheDocketLine) {
  e2e::Terminal term;
  WriteCompany(term);
  // Menu 1's "  Catagory Search  ", then HAMMER in the part search and "THIS PART";
  // back in dockets, its hire price is accepted and 2 taken.
  const std::string keys = std::string("<Down><Enter>") + kToDrills + "<Down><Enter><Enter>" +
                           "<Enter>2<Enter>Y<Snap><Esc>";
  const e2e::RunResult r = term.Run("dockets", e2e::Launch(), keys);
  ASSERT_EQ(r.status, e2e::kStatusScriptEnded) << r.stderr_text << r.screen().ToString();
  const std::vector<DocketWorkLine> lines = DecodeAll<DocketWorkLine>(term.ReadFile("invoi.001"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].product.product_code, "HAMMER    ");
  EXPECT_EQ(lines[0].quantity(), 2);
  ExpectStock(term, "HAMMER", 2, 2);
  ExpectStock(term, "DRILL", 10, 0);
  EXPECT_FALSE(term.Exists("enqu14-1.001"));  // dockets deletes the hand-off file
  EXPECT_FALSE(term.Exists("p1.001"));

  // Nothing picked (Esc on the main level): no line, the menu again.
  term.Remove("invoi.001");
  const e2e::RunResult esc = term.Run("dockets", e2e::Launch(), "<Down><Enter><Esc><Snap><Esc>");
  EXPECT_EQ(esc.status, e2e::kStatusNormal) << esc.stderr_text;
  EXPECT_TRUE(DecodeAll<DocketWorkLine>(term.ReadFile("invoi.001")).empty());
  ExpectStock(term, "HAMMER", 2, 2);
}

TEST(EnquiryTogetherTest, PartToDocketFromTheLauncherStartsANewDocket) {
  e2e::Terminal term;
  WriteCompany(term);
  std::string keys = "7<Enter>";
  for (int i = 0; i < 10; ++i) keys += "<Down>";  // "Part Search"
  keys += "<Enter>";
  keys += std::string(kToDrills) + "<Enter><Snap><Enter>";  // DRILL, "PART TO DOCKET"
  keys += "<Enter>3<Enter>Y<Snap><Esc>";                    // the docket's first line
  const e2e::RunResult r = term.Run("menu", "001", keys);
  ASSERT_GE(r.snaps.size(), 2u) << r.stderr_text;
  EXPECT_EQ(r.snaps[0].Text(17, 31, 19), "PART TO DOCKET     ") << r.snaps[0].ToString();
  // Each program adds its last screen when it ends: the docket's own snapshot follows.
  const auto docket = std::find_if(r.snaps.begin(), r.snaps.end(), [](const e2e::Screen& s) {
    return s.Text(1, 30, 22) == "Delivery Docket Screen";
  });
  ASSERT_NE(docket, r.snaps.end());
  EXPECT_EQ(docket->Text(5, 2, 10), "DRILL     ") << docket->ToString();
  const std::vector<DocketWorkLine> lines = DecodeAll<DocketWorkLine>(term.ReadFile("invoi.001"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].product.product_code, "DRILL     ");
  EXPECT_EQ(lines[0].quantity(), 3);
  ExpectStock(term, "DRILL", 7, 3);
  EXPECT_FALSE(term.Exists("menu1-5.001"));
}

// One terminal copies the DRILLS index (long: many deleted entries behind the live
// ones) while another saves a DRILL line. A third terminal holds the index first, so
// that the save waits on it while the copy begins, and then both go at once.
TEST(EnquiryTogetherTest, CopyingAnIndexWhileAnotherTerminalSavesALine) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    e2e::Terminal shared;
    WriteCompany(shared);
    std::string index = shared.ReadDataFile(records::CategoryIndexFile(1));
    const std::string deleted = records::test::Encoded(records::test::Entry("DELETED", 0));
    for (int i = 0; i < 200000; ++i) index += deleted;
    shared.WriteDataFile(records::CategoryIndexFile(1), index);

    // The counter is another terminal of the company, on a suffix of its own.
    e2e::Terminal counter;
    counter.WriteMenuCon({shared.data_dir()});
    std::vector<e2e::Process> running;
    {
      auto holder = shared.Hold(shared.DataPath(records::CategoryIndexFile(1)),
                                platform::Access::kRead, platform::Deny::kWrite);
      running.push_back(shared.Start("enquiry", e2e::Launch("2"),
                                     std::string(kToDrills) + "<Snap><Esc><Esc><Esc>"));
      // The counter's docket starts with DRILL from its launch line: 3 on hire.
      running.push_back(counter.Start(
          "dockets", e2e::Launch("DRILL     ", "0007", '2', '1', "12 MAR 2024", "002"),
          "<Enter>3<Enter>Y<Esc>"));
      // The save waits for the index; the copy, a reader beside a reader, need not.
      const std::string held = shared.DataPath(records::CategoryIndexFile(1));
      EXPECT_TRUE(e2e::WaitUntil(running[1], [&] { return running[1].WaitsFor(held); }));
    }
    const e2e::RunResult copy = running[0].Wait();
    const e2e::RunResult save = running[1].Wait();
    EXPECT_EQ(copy.status, e2e::kStatusNormal) << copy.stderr_text << copy.screen().ToString();
    ASSERT_FALSE(copy.snaps.empty());
    const std::string shown = copy.snaps[0].Text(5, 72, 8);
    EXPECT_TRUE(shown == "      10" || shown == "       7") << copy.snaps[0].ToString();
    EXPECT_EQ(save.status, e2e::kStatusScriptEnded) << save.stderr_text;
    ExpectStock(shared, "DRILL", 7, 3);
    EXPECT_EQ(shared.ReadDataFile(records::CategoryIndexFile(1)), index);
    EXPECT_FALSE(shared.Exists("p1.001"));
    EXPECT_EQ(DecodeAll<DocketWorkLine>(counter.ReadFile("invoi.002")).size(), 1u);
  }
}

}  // namespace
