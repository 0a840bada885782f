// credits killed at every write of one return, then started again: the return is in
// the files exactly once (return lines, docket marks, credit invoice, account) and the
// stock moved once, or nothing of it is.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "counter/credits/tests/company.h"
#include "records/account_total.h"
#include "records/docket_line.h"
#include "records/invoice.h"
#include "records/number_index.h"
#include "records/product.h"
#include "records/test_support.h"
#include "tests/e2e/fixture.h"
#include "tests/e2e/harness.h"

namespace {

using credits_test::DocketLine;
using e2e::DecodeAll;
using records::DocketLineRecord;

void WriteFixture(const e2e::Terminal& t) {
  credits_test::WriteCompany(t);
  credits_test::WriteDockets(t, {DocketLine("270", "JOBCO", "PAINT", 'S', 2000, 3, 0, 'Y'),
                                 DocketLine("270", "JOBCO", "GENSET", 'H', 9000, 1)});
  records::InvoiceLineRecord d = credits_test::InvoiceLine("4", 'D', "270", "PAINT", 2000, 6000);
  d.customer_code = records::PadTo("JOBCO", 10);
  d.line_type = 'S';
  d.quantity = 3;
  records::NumberIndexRecord idx;
  idx.number = "      4";
  idx.first_record = 1;
  t.WriteDataFile("invoice.idx", records::test::Image(std::vector<records::NumberIndexRecord>{idx}));
  t.WriteDataFile("invoice.dat", records::test::Image(std::vector<records::InvoiceLineRecord>{d}));
  records::AccountTotalRecord a;
  a.customer_code = records::PadTo("JOBCO", 10);
  a.current_cents = 9000;
  a.total_owing_cents = 9000;
  t.WriteDataFile("account.tot",
                  records::test::Image(std::vector<records::AccountTotalRecord>{a}));
}

const char kReturnBoth[] =
    "<Enter>270<Enter><Enter><Enter>Y<Down><Enter>Y<Esc><Down><Enter>Y<Enter><Esc><Esc>";

TEST(ReturnCrashTest, KilledAtAnyWriteTheReturnIsMadeOnceOrNotAtAll) {
  int completed_at = 0;
  for (int k = 1; k < 400 && completed_at == 0; ++k) {
    e2e::Terminal t;
    WriteFixture(t);
    const std::string docket_before = t.ReadDataFile("docket.dat");
    const std::string products_before = t.ReadDataFile("products.dat");
    e2e::RunOptions crash;
    crash.env.push_back({"TOKA_CRASH_AT_WRITE", std::to_string(k)});
    crash.env.push_back({"LPT1", t.Path("lpt1.out")});
    const e2e::RunResult killed = t.Run("credits", e2e::Launch(), kReturnBoth, crash);
    if (killed.status == e2e::kStatusNormal) completed_at = k;

    // The next start finishes (or drops) what the killed run left.
    e2e::RunOptions normal;
    normal.env.push_back({"LPT1", t.Path("lpt1.out")});
    const e2e::RunResult next = t.Run("credits", e2e::Launch(), "<Enter><Esc><Esc>", normal);
    ASSERT_EQ(next.status, e2e::kStatusNormal) << k << next.screen().ToString();

    const auto returns = DecodeAll<DocketLineRecord>(t.ReadDataFile("returns.dat"));
    const auto docket = DecodeAll<DocketLineRecord>(t.ReadDataFile("docket.dat"));
    const auto lines = DecodeAll<records::InvoiceLineRecord>(t.ReadDataFile("invoice.dat"));
    const auto totals = DecodeAll<records::InvoiceTotalRecord>(t.ReadDataFile("invoice.tot"));
    const auto accounts = DecodeAll<records::AccountTotalRecord>(t.ReadDataFile("account.tot"));
    const auto paint = e2e::FindProduct(t.ReadDataFile("products.dat"), "PAINT");
    const auto genset = e2e::FindProduct(t.ReadDataFile("products.dat"), "GENSET");
    const auto genset_copy = e2e::FindProduct(t.ReadDataFile("p1.dat"), "GENSET");
    ASSERT_EQ(accounts.size(), 1u) << k;
    if (returns.empty()) {
      EXPECT_EQ(t.ReadDataFile("docket.dat"), docket_before) << k;
      EXPECT_EQ(lines.size(), 1u) << k;
      EXPECT_TRUE(totals.empty()) << k;
      EXPECT_EQ(accounts[0].current_cents, 9000.0) << k;
      EXPECT_EQ(t.ReadDataFile("products.dat"), products_before) << k;
    } else {
      ASSERT_EQ(returns.size(), 2u) << k;
      EXPECT_EQ(DecodeAll<records::NumberIndexRecord>(t.ReadDataFile("returns.idx")).size(), 1u);
      EXPECT_EQ(t.ReadDataFile("accin.dat"), t.ReadDataFile("returns.dat")) << k;
      EXPECT_EQ(docket[0].qty_returned, 3) << k;
      EXPECT_EQ(docket[1].qty_returned, 1) << k;
      EXPECT_EQ(lines.size(), 2u) << k;
      EXPECT_EQ(totals.size(), 2u) << k;
      EXPECT_EQ(accounts[0].current_cents, 9000.0 - 5700) << k;
      EXPECT_EQ(paint.stock_available, 20 + 3) << k;
      EXPECT_EQ(genset.stock_available, 5 + 1) << k;
      EXPECT_EQ(genset.on_hire_qty, 4 - 1) << k;
      EXPECT_EQ(genset_copy.on_hire_qty, 4 - 1) << k;
    }
    EXPECT_FALSE(t.Exists("jcredits.001")) << k;
  }
  EXPECT_GT(completed_at, 10);
  std::printf("a return of two lines makes %d writes\n", completed_at - 1);
}

}  // namespace
