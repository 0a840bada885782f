/*
 * Checks the line entry's number handling: how a price is written, how a typed quantity is
 * rounded, which line totals are accepted, and how the panel shows values wider than their fields.
 * The first three call plain functions; the last draws on a test console and reads the rows back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "counter/dockets/docket_screen.h"
#include "frame/kit_test_console.h"
#include "frame/session.h"

namespace dockets {
namespace {

TEST(LineEntryTest, PriceTextPutsThePointBeforeTheLastTwoDigits) {
  struct Case {
    int32_t cents;
    const char* text;
  } cases[] = {{5, ".05"}, {50, ".50"}, {100, "1.00"}, {1250, "12.50"}, {9999999, "99999.99"}};
  for (const Case& c : cases) EXPECT_EQ(PriceText(c.cents), c.text) << c.cents;
}

// The input is in hundredths, as the money parser yields it: 250 is 2.50 and goes to the even 2,
// 350 goes to 4, and 50 goes to 0.
TEST(LineEntryTest, TypedQuantityRoundsHalfToEven) {
  EXPECT_EQ(QuantityOfAmount(250), 2);
  EXPECT_EQ(QuantityOfAmount(350), 4);
  EXPECT_EQ(QuantityOfAmount(149), 1);
  EXPECT_EQ(QuantityOfAmount(151), 2);
  EXPECT_EQ(QuantityOfAmount(50), 0);
  EXPECT_EQ(QuantityOfAmount(0), 0);
}

TEST(LineEntryTest, LineTotalMustFitThirtyTwoBitsOfCents) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  EXPECT_TRUE(records::LineTotalFits(kMax, 1));
  EXPECT_TRUE(records::LineTotalFits(1, kMax));
  EXPECT_FALSE(records::LineTotalFits(kMax, 2));
  EXPECT_FALSE(records::LineTotalFits(9999999, 30000));
  // The limit is 2147483647: 214 pieces come to 2139999786 and fit, 215 come to 2149999785 and do
  // not.
  EXPECT_TRUE(records::LineTotalFits(9999999, 214));
  EXPECT_FALSE(records::LineTotalFits(9999999, 215));
  EXPECT_TRUE(records::LineTotalFits(2500, -100));  // a negative count left in stock
  EXPECT_FALSE(records::LineTotalFits(kMax, -2));
  EXPECT_FALSE(records::LineTotalFits(1, kMax + 1));
}

// The panel's price and quantity fill their 8 positions; a value too wide for its
// picture is shown whole after its "%" and still ends inside the panel, whose row is
// blank after it up to the frame at column 60.
TEST(LineEntryTest, PanelValuesTooWideAreShownWholeWithinThePanel) {
  struct Case {
    int32_t price_cents, quantity;
    std::string price_shown;
    std::string quantity_shown;
  } cases[] = {
      {1250, 3, "   12.50", "       3"},
      {9999999, 99999999, "99999.99", "99999999"},
      {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), "%21474836.47",
       "%2147483647"},
      {std::numeric_limits<int32_t>::min(), -100000000, "%-21474836.48", "%-100000000"},
  };
  // Pads the expected text to the 25 columns from 35 to 59. The text must not be longer than that,
  // or the unsigned subtraction wraps; the longest here has 13 characters.
  const auto in_panel = [](const std::string& text) {
    return text + std::string(25 - text.size(), ' ');
  };
  for (const Case& c : cases) {
    frame::UseKitTestConsole("");
    records::DocketWorkLine line;
    line.set_unit_price_cents(c.price_cents);
    line.set_quantity(c.quantity);
    ShowPanelValues(line);
    const std::string price_row = frame::Con().RowBytes(19);
    const std::string quantity_row = frame::Con().RowBytes(21);
    EXPECT_EQ(price_row.substr(34, 25), in_panel(c.price_shown)) << c.price_cents;
    EXPECT_EQ(quantity_row.substr(34, 25), in_panel(c.quantity_shown)) << c.quantity;
    // Offset 59 is column 60. No frame is drawn in this test, so the 21 columns up to 80 must be
    // blank, and a value spilling out of the panel would show here.
    EXPECT_EQ(price_row.substr(59), std::string(21, ' ')) << c.price_cents;
    EXPECT_EQ(quantity_row.substr(59), std::string(21, ' ')) << c.quantity;
  }
}

}  // namespace
}  // namespace dockets
