/*
 * Checks the hire sums by feeding hand-made lines straight into the accumulator, with no data
 * files behind them. The builders fill in the fields that decide whether a line belongs to the
 * pool, and each test varies those around docket 500. Stray invoice lines in the first test carry
 * 999, so one that was wrongly counted would show in the totals.
 */
#include "counter/credits/hire_charges.h"

#include <gtest/gtest.h>

#include "records/coding.h"
#include "records/number_index.h"

namespace credits {
namespace {

using records::DocketLineRecord;
using records::InvoiceLineRecord;
using records::PadTo;

// Job and product are padded to 10 as in Inv, since the pool match compares them as stored.
DocketLineRecord Line(int docket, const char* product, int32_t price) {
  DocketLineRecord l;
  l.doc_no = records::FormatDocNumber(docket);
  l.job_no = PadTo("", 10);
  l.product_code = PadTo(product, 10);
  l.unit_price_cents = price;
  l.line_type = 'H';
  l.closed_flag = 'Y';
  return l;
}

DocketLineRecord Returned(int return_no, int docket, const char* product, int32_t price) {
  DocketLineRecord r = Line(docket, product, price);
  // The docket number moves to cross_ref first, before doc_no is overwritten with the return's own
  // number.
  r.cross_ref = r.doc_no;
  r.doc_no = records::FormatDocNumber(return_no);
  return r;
}

InvoiceLineRecord Inv(char kind, int source, const char* product, int32_t price, double total) {
  InvoiceLineRecord i;
  i.source_kind = kind;
  i.source_no = records::FormatDocNumber(source);
  i.job_no = PadTo("", 10);
  i.product_code = PadTo(product, 10);
  i.unit_price_cents = price;
  i.line_total_cents = total;
  return i;
}

TEST(HireCharges, InvoicedLessEarlierCreditsLessTheDiscount) {
  HireChargeSums sums(Line(500, "DRILL", 4000));
  // Return 7 alone fits the pool: 8 is for docket 501 and 9 has another price.
  for (const auto& r : {Returned(7, 500, "DRILL", 4000), Returned(8, 501, "DRILL", 4000),
                        Returned(9, 500, "DRILL", 4500)}) {
    sums.AddReturnLine(r);
  }
  // 4000 + 2500 gives 6500 invoiced and return 7 gives -4000. The last line names 500 as a return,
  // not as the docket.
  for (const auto& i : {Inv('D', 500, "DRILL", 4000, 4000), Inv('D', 500, "DRILL", 4000, 2500),
                        Inv('D', 500, "PAINT", 4000, 999), Inv('D', 501, "DRILL", 4000, 999),
                        Inv('R', 7, "DRILL", 4000, -4000), Inv('R', 8, "DRILL", 4000, -999),
                        Inv('R', 9, "DRILL", 4500, -999), Inv('R', 500, "DRILL", 4000, -999)}) {
    sums.AddInvoiceLine(i);
  }
  const HireCharges h = sums.Result(1000, true);
  EXPECT_EQ(h.invoiced, 6500);
  EXPECT_EQ(h.credited, -4000);
  // 6500 - 4000 leaves 2500, and 1000/10000 of that is 250.
  EXPECT_EQ(h.discount, 250);
  EXPECT_EQ(h.net(), 2250);
  EXPECT_EQ(h.to_credit(), 2500);
  EXPECT_EQ(sums.Result(1000, false).discount, 0);
}

TEST(HireCharges, APoolIsCreditedOncePerReturnAndOncePerEarlierReturn) {
  // Return 7 booked two lines of the pool; its credit lines count once.
  HireChargeSums sums(Line(500, "DRILL", 4000));
  sums.AddReturnLine(Returned(7, 500, "DRILL", 4000));
  sums.AddReturnLine(Returned(7, 500, "DRILL", 4000));
  sums.AddInvoiceLine(Inv('D', 500, "DRILL", 4000, 9000));
  sums.AddInvoiceLine(Inv('R', 7, "DRILL", 4000, -3000));
  sums.AddInvoiceLine(Inv('R', 7, "DRILL", 4000, 0));
  // Another line of this return already takes 2000 back; an unmarked one takes nothing.
  DocketLineRecord other = Line(500, "DRILL", 4000);
  other.qty_returned = 1;
  other.return_done_date = 2000;
  sums.AddOtherWorkLine(other);
  DocketLineRecord unmarked = other;
  unmarked.qty_returned = 0;
  sums.AddOtherWorkLine(unmarked);
  const HireCharges h = sums.Result(0, true);
  EXPECT_EQ(h.credited, -3000 - 2000);
  // 9000 - 3000 - 2000.
  EXPECT_EQ(h.to_credit(), 4000);
}

}  // namespace
}  // namespace credits
