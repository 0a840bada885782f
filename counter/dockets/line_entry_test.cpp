#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "counter/dockets/docket_screen.h"

namespace dockets {
namespace {

TEST(LineEntryTest, PriceTextPutsThePointBeforeTheLastTwoDigits) {
  struct Case {
    int32_t cents;
    const char* text;
  } cases[] = {{5, ".05"}, {50, ".50"}, {100, "1.00"}, {1250, "12.50"}, {9999999, "99999.99"}};
  for (const Case& c : cases) EXPECT_EQ(PriceText(c.cents), c.text) << c.cents;
}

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
  EXPECT_TRUE(LineTotalFits(kMax, 1));
  EXPECT_TRUE(LineTotalFits(1, kMax));
  EXPECT_FALSE(LineTotalFits(kMax, 2));
  EXPECT_FALSE(LineTotalFits(9999999, 30000));
  EXPECT_TRUE(LineTotalFits(9999999, 214));
  EXPECT_FALSE(LineTotalFits(9999999, 215));
  EXPECT_TRUE(LineTotalFits(2500, -100));  // a negative count left in stock
  EXPECT_FALSE(LineTotalFits(kMax, -2));
  EXPECT_FALSE(LineTotalFits(1, kMax + 1));
}

}  // namespace
}  // namespace dockets
