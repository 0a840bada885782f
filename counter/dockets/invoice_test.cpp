/*
 * Checks the arithmetic of ComputeInvoice alone, without opening any invoice file.
 */
#include "counter/dockets/invoice.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "records/coding.h"

namespace dockets {
namespace {

// A code in its stored form.
std::string Code(std::string_view s) { return records::PadTo(s, 10); }

TEST(InvoiceFiguresTest, DiscountOfTenPercentOnTwoDiscountableLines) {
  const std::vector<SaleLine> lines = {
      {Code("BLADE9"), "SAW BLADE", 495, 10, true},
      {Code("GENSET"), "GENERATOR", 12000, 1, true},
  };
  // A rate of 1000 is ten percent, as rates count in 1/10000.
  const InvoiceFigures f = ComputeInvoice(lines, 1000);
  EXPECT_EQ(f.line_totals, (std::vector<int64_t>{4950, 12000}));
  EXPECT_EQ(f.gross_cents, 16950);
  EXPECT_EQ(f.discount_cents, 495 + 1200);
  EXPECT_EQ(f.gross_cents - f.discount_cents, 15255);
}

// Both lines cost the same, so a discount of 100 rather than 200 shows that the unflagged line was
// left out; a zero rate switches the discount off even for a flagged line.
TEST(InvoiceFiguresTest, OnlyDiscountableLinesAndANonZeroRateGiveADiscount) {
  const std::vector<SaleLine> lines = {
      {Code("A"), "A", 1000, 1, true},
      {Code("B"), "B", 1000, 1, false},
  };
  EXPECT_EQ(ComputeInvoice(lines, 1000).discount_cents, 100);
  EXPECT_EQ(ComputeInvoice(lines, 0).discount_cents, 0);
}

}  // namespace
}  // namespace dockets
