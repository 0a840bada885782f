// credits killed at every write of one return, then started again: the return is in
// the files exactly once (return lines, docket marks, credit invoice, account) and the
// stock moved once, or nothing of it is.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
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
#include "tests/e2e/power_cut.h"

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

// What the files must hold once the next start has run: the return of both lines exactly
// once, or nothing of it.
void ExpectReturnedOnceOrNotAtAll(const e2e::Terminal& t, const std::string& docket_before,
                                  const std::string& products_before) {
  const auto returns = DecodeAll<DocketLineRecord>(t.ReadDataFile("returns.dat"));
  const auto docket = DecodeAll<DocketLineRecord>(t.ReadDataFile("docket.dat"));
  const auto lines = DecodeAll<records::InvoiceLineRecord>(t.ReadDataFile("invoice.dat"));
  const auto totals = DecodeAll<records::InvoiceTotalRecord>(t.ReadDataFile("invoice.tot"));
  const auto accounts = DecodeAll<records::AccountTotalRecord>(t.ReadDataFile("account.tot"));
  const auto paint = e2e::FindProduct(t.ReadDataFile("products.dat"), "PAINT");
  const auto genset = e2e::FindProduct(t.ReadDataFile("products.dat"), "GENSET");
  const auto genset_copy = e2e::FindProduct(t.ReadDataFile("p1.dat"), "GENSET");
  ASSERT_EQ(accounts.size(), 1u);
  // The save's log record with the save, exactly once.
  EXPECT_EQ(e2e::CountLogTexts(t, "Created Return Docket"), returns.empty() ? 0 : 1);
  if (returns.empty()) {
    EXPECT_EQ(t.ReadDataFile("docket.dat"), docket_before);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_TRUE(totals.empty());
    EXPECT_EQ(accounts[0].current_cents, 9000.0);
    EXPECT_EQ(t.ReadDataFile("products.dat"), products_before);
  } else {
    ASSERT_EQ(returns.size(), 2u);
    EXPECT_EQ(DecodeAll<records::NumberIndexRecord>(t.ReadDataFile("returns.idx")).size(), 1u);
    EXPECT_EQ(t.ReadDataFile("accin.dat"), t.ReadDataFile("returns.dat"));
    EXPECT_EQ(docket[0].qty_returned, 3);
    EXPECT_EQ(docket[1].qty_returned, 1);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(totals.size(), 2u);
    EXPECT_EQ(accounts[0].current_cents, 9000.0 - 5700);
    EXPECT_EQ(paint.stock_available, 20 + 3);
    EXPECT_EQ(genset.stock_available, 5 + 1);
    EXPECT_EQ(genset.on_hire_qty, 4 - 1);
    EXPECT_EQ(genset_copy.on_hire_qty, 4 - 1);
  }
}

const char kReturnBoth[] =
    "<Enter>270<Enter><Enter><Enter>Y<Down><Enter>Y<Esc><Down><Enter>Y<Enter><Esc><Esc>";

// The next start of a run killed after its return was written: the return is printed
// again over the docket section's own screen, then the main menu stands alone.
void ExpectPrintedAgainScreens(const e2e::Screen& finish, const e2e::Screen& menu) {
  EXPECT_EQ(finish.Text(1, 2, 8), "T.O.K.A.") << finish.ToString();
  EXPECT_EQ(finish.Text(1, 28, 25), "Credit Back Parts Section");
  EXPECT_EQ(finish.Attr(1, 1), e2e::Attribute(11, 5));
  EXPECT_EQ(finish.Text(2, 1, 1), "\xe2\x94\x8c");  // the section's frame
  EXPECT_EQ(finish.Text(24, 1, 1), "\xe2\x94\x94");
  EXPECT_EQ(finish.Attr(2, 1), e2e::Attribute(7, 1));
  EXPECT_TRUE(finish.Row(11).find("Printing Again:- Return 1") != std::string::npos)
      << finish.ToString();
  // The chooser's caption on the frame's bottom line, its finish menu and that menu's help.
  EXPECT_NE(finish.Row(24).find("\xe2\x94\xa4  CHOOSE REPORT PRINTER   \xe2\x94\x9c"),
            std::string::npos);
  EXPECT_EQ(finish.Text(21, 31, 19), "Finish This Print  ");
  EXPECT_EQ(finish.Text(25, 3, 76),
            "When printing complete finish this printout to start another Delivery Docket");

  for (const char* gone : {"Printing Again", "CHOOSE REPORT PRINTER", "Redo This Print Job"}) {
    EXPECT_FALSE(menu.Contains(gone)) << menu.ToString();
  }
  EXPECT_EQ(menu.Text(19, 29, 23), "Docket Number          ");
  EXPECT_EQ(menu.Text(20, 29, 23), "Credit Amt to Customer ");
}

TEST(ReturnCrashTest, KilledAtAnyWriteTheReturnIsMadeOnceOrNotAtAll) {
  int completed_at = 0;
  int printed_again = 0;
  for (int k = 1; k < 400 && completed_at == 0; ++k) {
    SCOPED_TRACE("killed at write " + std::to_string(k));
    e2e::Terminal t;
    WriteFixture(t);
    const std::string docket_before = t.ReadDataFile("docket.dat");
    const std::string products_before = t.ReadDataFile("products.dat");
    e2e::RunOptions crash;
    crash.env.push_back({"TOKA_CRASH_AT_WRITE", std::to_string(k)});
    crash.env.push_back({"LPT1", t.Path("lpt1.out")});
    const e2e::RunResult killed = t.Run("credits", e2e::Launch(), kReturnBoth, crash);
    if (killed.status == e2e::kStatusNormal) completed_at = k;
    e2e::PrepareRecovery();

    // The next start finishes (or drops) what the killed run left.
    e2e::RunOptions normal;
    normal.env.push_back({"LPT1", t.Path("lpt1.out")});
    const e2e::RunResult next =
        t.Run("credits", e2e::Launch(), "<Snap><Enter><Snap><Esc><Esc>", normal);
    ASSERT_EQ(next.status, e2e::kStatusNormal) << k << next.screen().ToString();
    if (next.snaps.at(0).Contains("Printing Again")) {
      ++printed_again;
      ExpectPrintedAgainScreens(next.snaps.at(0), next.snaps.at(1));
    }

    ExpectReturnedOnceOrNotAtAll(t, docket_before, products_before);
    EXPECT_FALSE(t.DataExists("jcredits.001")) << k;
  }
  EXPECT_GT(completed_at, 10);
  EXPECT_GT(printed_again, 0);
  std::printf("a return of two lines makes %d writes\n", completed_at - 1);
}

// The next start after a power cut, with a watchdog: it must end by itself.
void StartAgain(const e2e::Terminal& t) {
  e2e::RunOptions normal;
  normal.env.push_back({"LPT1", t.Path("lpt1.out")});
  const e2e::RunResult next = t.Run("credits", e2e::Launch(), "<Enter><Esc><Esc>", normal);
  ASSERT_FALSE(next.timed_out) << next.screen().ToString();
  EXPECT_EQ(next.status, e2e::kStatusNormal) << next.screen().ToString() << next.stderr_text;
  EXPECT_FALSE(t.DataExists("jcredits.001"));
}

// A return with its credit invoice, and a money credit, each run once, then every state
// a power cut before any of their changes can leave (a fixed-seed sample of the cuts,
// all of them with TOKA_POWER_CUT_FULL=1): after the next start each is in the files
// exactly once or not at all.
TEST(ReturnCrashTest, PowerCutAtEveryChangeOfAReturnAndOfAMoneyCredit) {
  int return_tried = 0, return_recovered = 0;
  {
    e2e::Terminal t;
    WriteFixture(t);
    const std::string docket_before = t.ReadDataFile("docket.dat");
    const std::string products_before = t.ReadDataFile("products.dat");
    e2e::PowerCutSweep sweep(t);
    e2e::RunOptions options;
    options.env.push_back({"LPT1", t.Path("lpt1.out")});
    const e2e::RunResult r = sweep.Record("credits", e2e::Launch(), kReturnBoth, options);
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
    return_tried = sweep.ForEachState(
        0, sweep.operations(), 6,
        [&](const platform::testing::CrashState&) {
          StartAgain(t);
          ExpectReturnedOnceOrNotAtAll(t, docket_before, products_before);
        },
        &return_recovered);
  }
  int money_tried = 0, money_recovered = 0;
  {
    e2e::Terminal t;
    credits_test::WriteCompany(t);
    e2e::PowerCutSweep sweep(t);
    e2e::RunOptions options = credits_test::PickerAnswering(t, "DISC10");
    options.env.push_back({"LPT1", t.Path("lpt1.out")});
    const e2e::RunResult r = sweep.Record(
        "credits", e2e::Launch(), "<Down><Enter>dis<Enter>150<Enter>YY<Enter><Esc><Esc>", options);
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
    ASSERT_EQ(DecodeAll<DocketLineRecord>(t.ReadDataFile("returns.dat")).size(), 1u);
    money_tried = sweep.ForEachState(
        0, sweep.operations(), 5,
        [&](const platform::testing::CrashState&) {
          StartAgain(t);
          const auto returns = DecodeAll<DocketLineRecord>(t.ReadDataFile("returns.dat"));
          const auto lines = DecodeAll<records::InvoiceLineRecord>(t.ReadDataFile("invoice.dat"));
          const auto totals = DecodeAll<records::InvoiceTotalRecord>(t.ReadDataFile("invoice.tot"));
          const auto accounts =
              DecodeAll<records::AccountTotalRecord>(t.ReadDataFile("account.tot"));
          const size_t once = returns.empty() ? 0 : 1;
          EXPECT_EQ(returns.size(), once);
          EXPECT_EQ(DecodeAll<records::NumberIndexRecord>(t.ReadDataFile("returns.idx")).size(),
                    once);
          EXPECT_EQ(lines.size(), once);
          EXPECT_EQ(totals.size(), once);
          ASSERT_LE(accounts.size(), 1u);
          EXPECT_EQ(accounts.empty() ? 0.0 : accounts[0].current_cents, once ? -15000.0 : 0.0);
        },
        &money_recovered);
  }
  std::cerr << "power cuts of a return: " << return_tried << " states tried, " << return_recovered
            << " recovered; of a money credit: " << money_tried << " tried, " << money_recovered
            << " recovered\n";
  EXPECT_EQ(return_recovered, return_tried);
  EXPECT_EQ(money_recovered, money_tried);
}

}  // namespace
