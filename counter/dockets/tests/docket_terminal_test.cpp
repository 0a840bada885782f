// The docket entry screen in a real 80x25 terminal, as a new user at the counter meets
// it: the title bar, the headings and the list frame with a docket line left from an
// earlier run, menu 1 with its help line following the highlight, and the product panel.
#include <gtest/gtest.h>

#include <string>

#include "records/product.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/tmux.h"

namespace {

std::string Repeat(const std::string& glyph, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += glyph;
  return out;
}

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

TEST(DocketTerminalTest, ScreenMenuAndProductPanelAsTheCounterSeesThem) {
  if (!e2e::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  e2e::Terminal term;
  records::DocketWorkLine line;
  line.product.product_code = "DRILL     ";
  line.product.product_name = "Hammer Drill           ";
  line.product.price_per = 'D';
  line.product.replacement_price = 45000;
  line.set_line_type('H');
  line.set_unit_price_cents(2500);
  line.set_quantity(3);
  uint8_t bytes[records::DocketWorkLine::kLength];
  line.EncodeTo(bytes);
  term.WriteFile("invoi.001", std::string(reinterpret_cast<char*>(bytes), sizeof bytes));

  e2e::TmuxSession tmux(term.dir(), "dockets", e2e::Launch());
  ASSERT_TRUE(tmux.WaitFor("Search the product files for the part required")) << tmux.Row(25);
  const std::string bar = "\u2502";
  EXPECT_EQ(tmux.Row(1), " T.O.K.A." + Blanks(20) + "Delivery Docket Screen" + Blanks(17) +
                             "12 MAR 2024" + Blanks(1));
  EXPECT_EQ(tmux.Row(2).substr(34, 20), "Sale  Replace   Unit");
  EXPECT_EQ(tmux.Row(3),
            " Code       Product Name          Type   Price    Price Per    Qty    Unit Cost ");
  EXPECT_EQ(tmux.Row(4), "\u250c" + Repeat("\u2500", 78) + "\u2510");
  EXPECT_EQ(
      tmux.Row(5),
      bar + "DRILL      Hammer Drill            H   450.00    25.00 D        3        75.00" + bar);
  EXPECT_EQ(tmux.Row(6),
            bar + " " + std::string(32, '*') + " End of File " + std::string(32, '*') + bar);
  EXPECT_EQ(tmux.Row(18),
            bar + Blanks(28) + "\u250c" + Repeat("\u2500", 19) + "\u2510" + Blanks(29) + bar);
  EXPECT_EQ(tmux.Row(19), bar + Blanks(28) + bar + "   Product Code    " + bar + Blanks(29) + bar);
  EXPECT_EQ(tmux.Row(22), bar + Blanks(28) + bar + "   Finish Docket   " + bar + Blanks(29) + bar);
  EXPECT_EQ(tmux.Row(24), "\u2514" + Repeat("\u2500", 78) + "\u2518");

  // The highlight moves down: the help line follows it.
  ASSERT_TRUE(tmux.Press("Down", "Search the product catagory sections for the part required"))
      << tmux.Screen();
  ASSERT_TRUE(tmux.Press("Up", "Search the product files for the part required")) << tmux.Screen();

  // "Product Code": the product panel over the list and the menu.
  ASSERT_TRUE(
      tmux.Press("Enter", "Type in a Part of the Product Part Code & press ENTER to Search"))
      << tmux.Screen();
  EXPECT_EQ(tmux.Row(16),
            bar + Blanks(18) + "\u250c" + Repeat("\u2500", 39) + "\u2510" + Blanks(19) + bar);
  EXPECT_EQ(tmux.Row(17), bar + Blanks(18) + bar + "Code" + Blanks(35) + bar + Blanks(19) + bar);
  EXPECT_EQ(tmux.Row(18),
            bar + Blanks(18) + bar + "Product Name" + Blanks(27) + bar + Blanks(19) + bar);
  EXPECT_EQ(tmux.Row(19),
            bar + Blanks(18) + bar + "Unit Price" + Blanks(29) + bar + Blanks(19) + bar);
  EXPECT_EQ(tmux.Row(20),
            bar + Blanks(18) + bar + "Hire Unit" + Blanks(30) + bar + Blanks(19) + bar);
  EXPECT_EQ(tmux.Row(21),
            bar + Blanks(18) + bar + "Quantity" + Blanks(31) + bar + Blanks(19) + bar);
  EXPECT_EQ(tmux.Row(22),
            bar + Blanks(18) + "\u2514" + Repeat("\u2500", 39) + "\u2518" + Blanks(19) + bar);
  // The menu's bottom line stays below the panel: nothing is restored under a box.
  EXPECT_EQ(tmux.Row(23),
            bar + Blanks(28) + "\u2514" + Repeat("\u2500", 19) + "\u2518" + Blanks(29) + bar);

  // Esc leaves the entry with no line: the menu again.
  ASSERT_TRUE(tmux.Press("Escape", "Search the product files for the part required"))
      << tmux.Screen();
  EXPECT_EQ(tmux.Row(19), bar + Blanks(28) + bar + "   Product Code    " + bar + Blanks(29) + bar);
}

}  // namespace
