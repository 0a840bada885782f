/*
 * Checks LineDiscount on totals whose discount falls exactly on half a cent, and beside them on
 * other fractions, an exact cent and negative totals.
 */
#include "records/invoice.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace records {
namespace {

TEST(LineDiscountTest, HalfCentDiscountsGoToTheEvenCent) {
  struct Case {
    int64_t total;
    int32_t rate;
    int64_t want;
  } cases[] = {
      {10, 500, 0},                         // 0.5 cent
      {30, 500, 2},                         // 1.5 cents
      {50, 500, 2},                         // 2.5 cents
      {70, 500, 4},                         // 3.5 cents
      {11, 500, 1},                         // 0.55 cent
      {4950, 1000, 495}, {333, 3333, 111},  // 110.99 cents
      {-30, 500, -2},                       // a credit line: -1.5 cents
      {-50, 500, -2},                       // -2.5 cents
      {-11, 500, -1},                       // -0.55 cent
  };
  for (const Case& c : cases) {
    // The total and rate go into the message because this one expectation serves every row of the
    // table.
    EXPECT_EQ(LineDiscount(c.total, c.rate), c.want) << c.total << " at " << c.rate;
  }
}

}  // namespace
}  // namespace records
