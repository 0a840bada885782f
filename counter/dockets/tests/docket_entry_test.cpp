// The docket entry screen of dockets, run whole and headless over a small product file:
// lines through the product picker, hire and sale prices, quantities, the stock each
// saved line takes out of "products.dat" and the category copy, edits, the line list.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "tests/e2e/fixture.h"
#include "records/coding.h"
#include "records/docket_line.h"
#include "records/product.h"
#include "tests/e2e/harness.h"

namespace {

using e2e::DecodeAll;
using e2e::FindProduct;
using records::DocketWorkLine;
using records::ProductRecord;

constexpr char kWorkFile[] = "invoi.001";
constexpr int kScriptEnded = e2e::kStatusScriptEnded;  // stopped in the customer section

ProductRecord Product(std::string code, std::string name, char type, int32_t hire, char per,
                      int32_t replace, int32_t stock, char controlled, int32_t trade,
                      int32_t retail, int16_t category) {
  ProductRecord p;
  p.product_code = code;
  p.product_name = name;
  p.manufacturer_code = "";
  p.supplier_code = "";
  p.product_type = type;
  p.hire_price = hire;
  p.price_per = per;
  p.replacement_price = replace;
  p.stock_available = stock;
  p.stock_controlled = controlled;
  p.trade_price = trade;
  p.retail_price = retail;
  p.main_category = "TOOLS";
  p.sub_category = "GENERAL";
  p.category_file_no = category;
  p.location = "SHED";
  p.discountable = 'Y';
  return p;
}

// The fixture company's products, in file order (the index sorts them).
std::vector<ProductRecord> FixtureProducts() {
  return {
      Product("DRILL", "Hammer Drill", 'H', 2500, 'D', 45000, 10, 'Y', 0, 0, 1),
      Product("LADDER", "Extension Ladder 6m", 'B', 1500, 'D', 30000, 5, 'Y', 8000, 9900, 1),
      Product("PAINT", "Paint 4 Litre", 'S', 0, ' ', 0, 20, 'Y', 2000, 2550, 2),
      Product("ROPE", "Rope per metre", 'B', 300, 'H', 100, 0, 'N', 400, 500, 2),
      Product("SAW", "Circular Saw", 'H', 1800, 'D', 20000, 0, 'Y', 0, 0, 2),
  };
}

class DocketEntryTest : public ::testing::Test {
 protected:
  void SetUp() override { e2e::WriteProducts(term_, FixtureProducts()); }

  e2e::RunResult Run(const std::string& keys, const std::string& tail = "") {
    e2e::RunOptions options;
    options.env.push_back({"TOKA_BEEPS", term_.Path("beeps.txt")});
    term_.Remove("beeps.txt");
    return term_.Run("dockets", e2e::Launch(tail), keys, options);
  }

  // The script offsets at which the last run beeped.
  std::vector<size_t> Beeps() {
    std::vector<size_t> out;
    const std::string text = term_.ReadFile("beeps.txt");
    size_t start = 0;
    while (start < text.size()) {
      const size_t end = std::min(text.find('\n', start), text.size());
      size_t offset = 0;
      std::from_chars(text.data() + start, text.data() + end, offset);
      out.push_back(offset);
      start = end + 1;
    }
    return out;
  }

  ProductRecord MainRecord(const std::string& code) {
    return FindProduct(term_.ReadDataFile(records::kProductsDat), code);
  }
  ProductRecord CategoryCopy(const std::string& code, int n) {
    return FindProduct(term_.ReadDataFile(records::CategoryDataFile(n)), code);
  }
  // Stock available, on hire and total hired, in the main record and the category copy
  // alike.
  void ExpectCounts(const std::string& code, int32_t stock, int32_t on_hire, int32_t hired) {
    const ProductRecord main = MainRecord(code);
    EXPECT_EQ(main.stock_available, stock) << code;
    EXPECT_EQ(main.on_hire_qty, on_hire) << code;
    EXPECT_EQ(main.total_hired, hired) << code;
    const ProductRecord copy = CategoryCopy(code, main.category_file_no);
    EXPECT_EQ(copy.stock_available, stock) << code << " category copy";
    EXPECT_EQ(copy.on_hire_qty, on_hire) << code << " category copy";
    EXPECT_EQ(copy.total_hired, hired) << code << " category copy";
  }

  std::vector<DocketWorkLine> WorkLines() {
    return DecodeAll<DocketWorkLine>(term_.ReadFile(kWorkFile));
  }

  void WriteWorkLines(const std::vector<DocketWorkLine>& lines) {
    term_.WriteFile(kWorkFile, records::test::Image(lines));
  }

  e2e::Terminal term_;
};

// The snapshots of the docket screen itself (a picker writes its own last screen into
// the same file when it ends).
std::vector<e2e::Screen> DocketSnaps(const e2e::RunResult& r) {
  std::vector<e2e::Screen> out;
  for (const e2e::Screen& s : r.snaps) {
    if (s.Text(1, 30, 22) == "Delivery Docket Screen") out.push_back(s);
  }
  return out;
}

// A line saved through the picker: menu item 1, part of a code, the picker's Enter.
std::string PickLine(const std::string& part) { return "<Enter>" + part + "<Enter><Enter>"; }

TEST_F(DocketEntryTest, HireLineThroughThePickerTakesStockOut) {
  // DRILL is hire only: no HIRE/SELL menu; its hire price is accepted, 3 typed.
  const e2e::RunResult r =
      Run("<Enter>dr<Snap><Enter><Enter>" + std::string("<Enter>3<Enter>Y<Snap><Esc>"));
  ASSERT_EQ(r.status, kScriptEnded) << r.stderr_text << r.screen().ToString();
  // The part of a code is typed in the input field's colours, inside the product panel.
  const e2e::Screen typing = DocketSnaps(r).at(0);
  EXPECT_EQ(typing.Text(17, 21, 24), "Code" + std::string(10, ' ') + "dr" + std::string(8, ' '))
      << typing.ToString();
  EXPECT_EQ(typing.Attr(17, 35), e2e::Attribute(0, 3));
  EXPECT_EQ(typing.Attr(17, 44), e2e::Attribute(0, 3));
  EXPECT_EQ(typing.Attr(17, 21), e2e::Attribute(7, 1));
  std::string panel_top = "┌";
  for (int i = 0; i < 39; ++i) panel_top += "─";
  EXPECT_EQ(typing.Text(16, 20, 41), panel_top + "┐");
  const e2e::Screen s = DocketSnaps(r).at(1);
  EXPECT_EQ(s.Text(1, 30, 22), "Delivery Docket Screen") << s.ToString();
  EXPECT_EQ(s.Text(1, 2, 8), "T.O.K.A.");
  EXPECT_EQ(s.Text(1, 69, 11), "12 MAR 2024");
  EXPECT_EQ(s.Row(5),
            "│DRILL      Hammer Drill            H   450.00    25.00 D        3        75.00│");
  EXPECT_EQ(s.Text(6, 1, 80),
            "│ " + std::string(32, '*') + " End of File " + std::string(32, '*') + "│");
  EXPECT_EQ(s.Attr(5, 2), e2e::Attribute(15, 1));
  EXPECT_EQ(s.Text(19, 31, 19), "   Product Code    ");
  EXPECT_EQ(s.Attr(19, 31), e2e::Attribute(16, 7));  // the menu's current item

  const std::vector<DocketWorkLine> lines = WorkLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].line_type(), 'H');
  EXPECT_EQ(lines[0].unit_price_cents(), 2500);
  EXPECT_EQ(lines[0].quantity(), 3);
  EXPECT_EQ(lines[0].product.product_name, records::PadTo("Hammer Drill", 23));
  ExpectCounts("DRILL", 7, 3, 3);
}

// A hire price and a stock wider than their pictures (set by the outside product upkeep)
// are shown whole after their "%" in the product panel, as the list row shows them, and
// whole in the fields before they are typed in; a narrower value shown after a wider
// one leaves nothing of it behind.
TEST_F(DocketEntryTest, PanelShowsAValueWiderThanItsPictureWhole) {
  std::vector<ProductRecord> products = FixtureProducts();
  products.push_back(
      Product("CRANE", "Site Crane", 'H', 12345678, 'D', 0, 123456789, 'N', 0, 0, 1));
  e2e::WriteProducts(term_, products);
  // The line at its hire price, 1 of it; then edited from the line list to 12.50.
  const std::string keys = PickLine("CR") + "<Snap><Enter><Snap>1<Enter><Snap>Y" +
                           "<Down><Down><Enter><Enter>12.50<Enter><Snap>1<Enter>Y<Esc>";
  const e2e::RunResult r = Run(keys);
  ASSERT_EQ(r.status, kScriptEnded) << r.stderr_text << r.screen().ToString();
  const std::vector<e2e::Screen> snaps = DocketSnaps(r);
  ASSERT_EQ(snaps.size(), 5u);  // with the final screen
  const auto value = [](const std::string& text) {
    return text + std::string(25 - text.size(), ' ');
  };

  const e2e::Screen& price_field = snaps[0];
  EXPECT_EQ(price_field.Text(19, 35, 25), value("123456.78")) << price_field.ToString();
  EXPECT_EQ(price_field.Attr(19, 43), e2e::Attribute(0, 3));
  EXPECT_EQ(price_field.Attr(19, 44), e2e::Attribute(7, 1));
  EXPECT_EQ(price_field.Text(21, 35, 25), value("%123456789"));

  const e2e::Screen& quantity_field = snaps[1];
  EXPECT_EQ(quantity_field.Text(19, 35, 25), value("%123456.78")) << quantity_field.ToString();
  EXPECT_EQ(quantity_field.Text(21, 35, 25), value("123456789"));
  EXPECT_EQ(quantity_field.Attr(21, 43), e2e::Attribute(0, 3));

  const e2e::Screen& save_question = snaps[2];
  EXPECT_EQ(save_question.Text(19, 35, 25), value("%123456.78")) << save_question.ToString();
  EXPECT_EQ(save_question.Text(21, 35, 25), value("       1"));

  const e2e::Screen& edited = snaps[3];
  EXPECT_EQ(edited.Text(19, 35, 25), value("   12.50")) << edited.ToString();
  EXPECT_EQ(edited.Text(21, 35, 25), value("1"));

  const std::vector<DocketWorkLine> lines = WorkLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].unit_price_cents(), 1250);
  EXPECT_EQ(lines[0].quantity(), 1);
}

TEST_F(DocketEntryTest, SaleLinesAtRetailTradeAndATypedPrice) {
  const std::string keys =
      PickLine("LA") + "<Down><Enter>" + "<Enter>" + "1<Enter>Y" +           // retail
      PickLine("LA") + "<Down><Enter>" + "<Down><Enter>" + "2<Enter>Y" +     // trade
      PickLine("PA") + "<Down><Enter>" + "<Down><Down><Enter>12.5<Enter>" +  // typed
      "4<Enter>Y<Snap><Esc>";
  const e2e::RunResult r = Run(keys);
  ASSERT_EQ(r.status, kScriptEnded) << r.stderr_text << r.screen().ToString();
  const std::vector<DocketWorkLine> lines = WorkLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].line_type(), 'S');
  EXPECT_EQ(lines[0].unit_price_cents(), 9900);
  EXPECT_EQ(lines[0].quantity(), 1);
  EXPECT_EQ(lines[1].unit_price_cents(), 8000);
  EXPECT_EQ(lines[1].quantity(), 2);
  EXPECT_EQ(lines[2].line_type(), 'S');
  EXPECT_EQ(lines[2].unit_price_cents(), 1250);
  EXPECT_EQ(lines[2].quantity(), 4);
  // A sale line shows 0.00 as its replacement price.
  EXPECT_EQ(DocketSnaps(r).at(0).Row(6),
            "│LADDER     Extension Ladder 6m     S     0.00    80.00 D        2       160.00│");
  ExpectCounts("LADDER", 2, 0, 0);  // sale lines move stock available only
  ExpectCounts("PAINT", 16, 0, 0);
}

TEST_F(DocketEntryTest, QuantitiesRoundHalfToEven) {
  const e2e::RunResult r =
      Run(PickLine("DR") + "<Enter>2.5<Enter>Y" + PickLine("DR") + "<Enter>3.5<Enter>Y<Esc>");
  ASSERT_EQ(r.status, kScriptEnded) << r.stderr_text << r.screen().ToString();
  const std::vector<DocketWorkLine> lines = WorkLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].quantity(), 2);
  EXPECT_EQ(lines[1].quantity(), 4);
  ExpectCounts("DRILL", 4, 6, 6);
}

TEST_F(DocketEntryTest, ZeroStockShownIsRefusedAndEscDropsTheLine) {
  // SAW has no stock: Enter on the shown quantity 0 beeps with the message.
  const std::string keys = PickLine("SA") + "<Enter><Enter><Snap><Esc><Esc>";
  const e2e::RunResult r = Run(keys);
  ASSERT_EQ(r.status, 0) << r.stderr_text << r.screen().ToString();  // no lines: the end
  const e2e::Screen s = DocketSnaps(r).at(0);
  EXPECT_EQ(s.Text(23, 28, 27), "│   Zero or Minus Stock   │") << s.ToString();
  EXPECT_EQ(s.Attr(23, 30), e2e::Attribute(15, 4));
  EXPECT_EQ(Beeps().size(), 1u);
  EXPECT_TRUE(WorkLines().empty());
  ExpectCounts("SAW", 0, 0, 0);
}

TEST_F(DocketEntryTest, NumbersMessageForBadTextAndForATotalTooLarge) {
  // A letter in the price; then 99999.99 × 30000 does not fit 32 bits of cents.
  const std::string keys = PickLine("DR") + "1x<Enter><Snap> " + "99999.99<Enter>" +
                           "30000<Enter><Snap> " + "2<Enter>Y<Esc>";
  const e2e::RunResult r = Run(keys);
  ASSERT_EQ(r.status, kScriptEnded) << r.stderr_text << r.screen().ToString();
  const std::vector<e2e::Screen> snaps = DocketSnaps(r);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(snaps.at(i).Text(22, 28, 27), "│      Numbers Only       │")
        << snaps.at(i).ToString();
    EXPECT_EQ(snaps.at(i).Text(23, 28, 27), "│ Press a Key to Continue │");
  }
  const std::vector<DocketWorkLine> lines = WorkLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].unit_price_cents(), 9999999);
  EXPECT_EQ(lines[0].quantity(), 2);
  ExpectCounts("DRILL", 8, 2, 2);
}

TEST_F(DocketEntryTest, EditedLinePutsTheOldQuantityBackFirst) {
  const std::string keys = PickLine("DR") + "<Enter>3<Enter>Y" +
                           // Edit existing entry, Enter on the line: quantity 5.
                           "<Down><Down><Enter>" + "<Enter><Enter>5<Enter>Y<Esc>" +
                           // A typed code over the line: LADDER on hire, 1.
                           "<Down><Down><Enter>" + "la<Enter><Enter><Enter><Enter>1<Enter>Y" +
                           "<Esc><Snap><Esc>";
  const e2e::RunResult r = Run(keys);
  ASSERT_EQ(r.status, kScriptEnded) << r.stderr_text << r.screen().ToString();
  const std::vector<DocketWorkLine> lines = WorkLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].product.product_code, records::PadTo("LADDER", 10));
  EXPECT_EQ(lines[0].line_type(), 'H');
  EXPECT_EQ(lines[0].quantity(), 1);
  ExpectCounts("DRILL", 10, 0, 0);
  ExpectCounts("LADDER", 4, 1, 1);
}

TEST_F(DocketEntryTest, EditAfterEnterKeepsStockExact) {
  const std::string keys = PickLine("DR") + "<Enter>3<Enter>Y" + "<Down><Down><Enter>" +
                           "<Enter><Enter>5<Enter>Y<Esc><Esc>";
  const e2e::RunResult r = Run(keys);
  ASSERT_EQ(r.status, kScriptEnded) << r.stderr_text << r.screen().ToString();
  ASSERT_EQ(WorkLines().size(), 1u);
  EXPECT_EQ(WorkLines()[0].quantity(), 5);
  ExpectCounts("DRILL", 5, 5, 5);
}

TEST_F(DocketEntryTest, LaunchLineCodeStartsTheFirstLineOrBeepsWhenUnknown) {
  // A code from the part search in positions 21-30, typed in lower case.
  e2e::RunResult r = Run("<Enter>1<Enter>Y<Snap><Esc>", "drill     ");
  ASSERT_EQ(r.status, kScriptEnded) << r.stderr_text << r.screen().ToString();
  ASSERT_EQ(WorkLines().size(), 1u);
  ExpectCounts("DRILL", 9, 1, 1);
  term_.Remove(kWorkFile);

  // A code that is not in the product index: a beep, no line, no movement, the menu.
  r = Run("<Snap><Esc>", "NOSUCH    ");
  ASSERT_EQ(r.status, 0) << r.stderr_text << r.screen().ToString();
  EXPECT_EQ(Beeps().size(), 1u);
  EXPECT_EQ(r.snaps.at(0).Attr(19, 31), e2e::Attribute(16, 7)) << r.snaps.at(0).ToString();
  EXPECT_TRUE(WorkLines().empty());
  ExpectCounts("DRILL", 9, 1, 1);
}

TEST_F(DocketEntryTest, EditOnAnEmptyDocketBeepsAndKeepsItemThree) {
  const e2e::RunResult r = Run("<Down><Down><Enter><Snap><Esc>");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  EXPECT_EQ(Beeps().size(), 1u);
  EXPECT_EQ(r.snaps.at(0).Attr(21, 31), e2e::Attribute(16, 7)) << r.snaps.at(0).ToString();
}

TEST_F(DocketEntryTest, AFullDocketTakesNoNewLine) {
  // As many lines as a docket holds (records::kMostDocketLines): the work file keeps its
  // bound, so a product picked for a new line beeps, and nothing is written or moved.
  DocketWorkLine line{FixtureProducts()[0]};
  line.set_line_type('H');
  line.set_quantity(1);
  std::string work;
  const std::string one = records::test::Encoded(line);
  for (int32_t i = 0; i < records::kMostDocketLines; ++i) work += one;
  term_.WriteFile(kWorkFile, work);
  const e2e::RunResult r = Run("<Enter>dr<Enter><Enter><Snap>");
  ASSERT_EQ(r.status, kScriptEnded) << r.stderr_text << r.screen().ToString();
  EXPECT_EQ(Beeps().size(), 1u);
  const e2e::Screen menu = DocketSnaps(r).at(0);
  EXPECT_EQ(menu.Attr(19, 31), e2e::Attribute(16, 7)) << menu.ToString();  // item 1 again
  EXPECT_TRUE(term_.ReadFile(kWorkFile) == work);
  ExpectCounts("DRILL", 10, 0, 0);
}

class LongDocketTest : public DocketEntryTest {
 protected:
  // 25 lines left in the work file by an earlier run: ITEM01 to ITEM25.
  void SetUp() override {
    DocketEntryTest::SetUp();
    std::vector<DocketWorkLine> lines;
    for (int i = 1; i <= 25; ++i) {
      DocketWorkLine line{Product((i < 10 ? "ITEM0" : "ITEM") + std::to_string(i), "Item", 'H', 100,
                                  'D', 0, i, 'N', 0, 0, 1)};
      lines.push_back(line);
    }
    WriteWorkLines(lines);
  }
  static std::string Code(int i) {
    return records::PadTo((i < 10 ? "ITEM0" : "ITEM") + std::to_string(i), 10);
  }
};

TEST_F(LongDocketTest, OpensOnTheLastLinesAndKeepsTheWorkFile) {
  const e2e::RunResult r = Run("<Snap><Esc>");
  ASSERT_EQ(r.status, kScriptEnded) << r.stderr_text;
  const e2e::Screen s = DocketSnaps(r).at(0);
  for (int row = 1; row <= 10; ++row) {
    EXPECT_EQ(s.Text(4 + row, 2, 10), Code(15 + row)) << s.ToString();
  }
  EXPECT_TRUE(s.Text(15, 1, 80).find("End of File") != std::string::npos) << s.ToString();
  EXPECT_EQ(s.Row(16), "│" + std::string(78, ' ') + "│");
  EXPECT_EQ(WorkLines().size(), 25u);
}

TEST_F(LongDocketTest, LineListPagesAndBeepsAtTheEnds) {
  // Into the list (top 16, current line 16), then:
  const std::string into = "<Down><Down><Enter>";
  const std::string pgdn = "<PgDn>";              // 35 passes 25: beep, top 25
  const std::string down_last = "<Down>";         // the last line: beep
  const std::string pgup_twice = "<PgUp><PgUp>";  // 6, then 1 (no beep)
  const std::string pgup_top = "<PgUp>";          // already at 1: beep
  const std::string up_top = "<Up>";              // row 1, top 1: beep
  std::string downs;
  for (int i = 0; i < 19; ++i) downs += "<Down>";  // the 19th scrolls: top 2
  const std::string keys = into + pgdn + "<Snap>" + down_last + pgup_twice + pgup_top + up_top +
                           "<Snap>" + downs + "<Snap><Esc><Snap><Esc>";
  const e2e::RunResult r = Run(keys);
  ASSERT_EQ(r.status, kScriptEnded) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 4u);

  EXPECT_EQ(r.snaps[0].Text(5, 2, 10), Code(25)) << r.snaps[0].ToString();
  EXPECT_EQ(r.snaps[0].Attr(5, 2), e2e::Attribute(0, 3));
  EXPECT_EQ(r.snaps[1].Text(5, 2, 10), Code(1)) << r.snaps[1].ToString();
  EXPECT_EQ(r.snaps[1].Attr(5, 2), e2e::Attribute(0, 3));
  EXPECT_EQ(r.snaps[2].Text(5, 2, 10), Code(2)) << r.snaps[2].ToString();
  EXPECT_EQ(r.snaps[2].Text(23, 2, 10), Code(20));
  EXPECT_EQ(r.snaps[2].Attr(23, 2), e2e::Attribute(0, 3));
  EXPECT_EQ(r.snaps[2].Attr(22, 2), e2e::Attribute(15, 1));
  // Back at the menu the list stays where the line list left it.
  EXPECT_EQ(r.snaps[3].Text(5, 2, 10), Code(2)) << r.snaps[3].ToString();

  size_t at = into.size() + pgdn.size();
  const size_t beep_pgdn = at;
  at += std::string("<Snap>").size() + down_last.size();
  const size_t beep_down = at;
  at += pgup_twice.size() + pgup_top.size();
  const size_t beep_pgup = at;
  at += up_top.size();
  const size_t beep_up = at;
  // A beep is logged with the script read up to the key's end (or the <Snap> after it).
  const std::vector<size_t> want = {beep_pgdn, beep_down, beep_pgup, beep_up};
  EXPECT_EQ(Beeps(), want);
}

}  // namespace
