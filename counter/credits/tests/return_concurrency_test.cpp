// credits with other terminals on the same company: two terminals returning the same
// docket line at once, and a return beside a docket acceptance.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "counter/credits/tests/company.h"
#include "platform/files.h"
#include "records/docket_line.h"
#include "records/number_index.h"
#include "records/product.h"
#include "records/test_support.h"
#include "tests/e2e/fixture.h"
#include "tests/e2e/harness.h"

namespace {

using credits_test::DocketLine;
using e2e::DecodeAll;
using records::DocketLineRecord;

const char kPrintTer[] = "N\r\n 66 \r\n1N1N1\r\n";

e2e::RunOptions Printer(const e2e::Terminal& t) {
  e2e::RunOptions o;
  o.env.push_back({"LPT1", t.Path("lpt1.out")});
  return o;
}

// The launch line of terminal `suffix`: each terminal of a company has its own (a save's
// journal lies in the shared data directory by that name).
std::string LaunchOn(std::string_view suffix) {
  return e2e::Launch("", "0007", '2', '1', "12 MAR 2024", suffix);
}

// A second terminal working on `shared`'s company, on a suffix of its own.
std::unique_ptr<e2e::Terminal> Join(const e2e::Terminal& shared) {
  auto t = std::make_unique<e2e::Terminal>();
  t->WriteMenuCon({shared.data_dir()});
  t->WriteFile("print.ter", kPrintTer);
  return t;
}

TEST(ReturnConcurrencyTest, TwoTerminalsReturningOneDocketLineMakeOneReturn) {
  e2e::Terminal a;
  credits_test::WriteCompany(a);
  credits_test::WriteDockets(a, {DocketLine("251", "ACCT", "DRILL", 'H', 4000, 4)});
  a.WriteDataFile("returns.idx", "");
  const auto b = Join(a);
  // Both copy and pick the line, then answer Y; the box (or the printed documents) takes
  // the next key.
  const std::string keys =
      "<Enter>251<Enter><Enter><Enter>Y<Esc><Down><Enter>Y<Snap><Enter><Esc><Esc>";
  std::vector<e2e::Process> running;
  {
    // Another terminal holds "returns.idx" until both have their lines on the screen,
    // waiting for it before they ask for the Y.
    auto held = a.Hold(a.DataPath("returns.idx"), platform::Access::kReadWrite,
                       platform::Deny::kReadWrite);
    running.push_back(a.Start("credits", e2e::Launch(), keys, Printer(a)));
    running.push_back(b->Start("credits", LaunchOn("002"), keys, Printer(*b)));
    for (auto& p : running) EXPECT_TRUE(p.WaitForKeysRead(keys.find("Y<Snap>")));
  }
  int boxes = 0;
  for (auto& p : running) {
    const e2e::RunResult r = p.Wait();
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
    if (!r.snaps.at(0).Contains("Docket Changed on Another Terminal")) continue;
    ++boxes;
    // The acceptance's help line is gone with the box.
    EXPECT_EQ(r.snaps[0].Text(25, 1, 80), std::string(80, ' ')) << r.snaps[0].ToString();
  }
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(DecodeAll<DocketLineRecord>(a.ReadDataFile("returns.dat")).size(), 1u);
  const auto docket = DecodeAll<DocketLineRecord>(a.ReadDataFile("docket.dat"));
  EXPECT_EQ(docket[0].qty_returned, 4);
  const auto drill = e2e::FindProduct(a.ReadDataFile("products.dat"), "DRILL");
  EXPECT_EQ(drill.stock_available, 7 + 4);
  EXPECT_EQ(drill.on_hire_qty, 5 - 4);
  EXPECT_FALSE(b->Exists("credits.002"));
  EXPECT_FALSE(a.Exists("credits.001"));
  EXPECT_FALSE(a.DataExists("jcredits.001"));
  EXPECT_FALSE(a.DataExists("jcredits.002"));
}

TEST(ReturnConcurrencyTest, AReturnBesideADocketAcceptanceBothFinish) {
  e2e::Terminal a;
  credits_test::WriteCompany(a);
  credits_test::WriteDockets(a, {DocketLine("251", "ACCT", "DRILL", 'H', 4000, 4)});
  const auto d = Join(a);
  // The docket in hand on the other terminal: one DRILL on hire, its stock already out.
  records::DocketWorkLine line{credits_test::ProductRec("DRILL")};
  line.set_line_type('H');
  line.set_unit_price_cents(4000);
  line.set_quantity(1);
  d->WriteFile("invoi.002", records::test::Encoded(line));

  std::vector<e2e::Process> running;
  {
    // Both wait behind a terminal holding "docket.idx", the return for its docket
    // number, the docket in its acceptance, then go at once.
    auto held = a.Hold(a.DataPath("docket.idx"), platform::Access::kReadWrite,
                       platform::Deny::kWrite);
    const std::string return_keys =
        "<Enter>251<Enter><Enter><Enter>Y<Esc><Down><Enter>Y<Enter><Esc><Esc>";
    const std::string docket_keys =
        "<Esc>ACCT<Enter><Enter><Down><Down><Enter><Enter><Enter>Y<Enter><Esc>";
    running.push_back(a.Start("credits", e2e::Launch(), return_keys, Printer(a)));
    running.push_back(d->Start("dockets", LaunchOn("002"), docket_keys, Printer(*d)));
    const std::string number = "251<Enter>";
    EXPECT_TRUE(running[0].WaitForKeysRead(return_keys.find(number) + number.size()));
    EXPECT_TRUE(running[1].WaitForKeysRead(docket_keys.rfind('Y') + 1));
  }
  for (auto& p : running) {
    const e2e::RunResult r = p.Wait();
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  }
  const auto index = DecodeAll<records::NumberIndexRecord>(a.ReadDataFile("docket.idx"));
  ASSERT_EQ(index.size(), 2u);
  EXPECT_EQ(index[1].number, "    252");
  const auto docket = DecodeAll<DocketLineRecord>(a.ReadDataFile("docket.dat"));
  ASSERT_EQ(docket.size(), 2u);
  EXPECT_EQ(docket[0].qty_returned, 4);
  EXPECT_EQ(docket[1].doc_no, "    252");
  EXPECT_EQ(DecodeAll<DocketLineRecord>(a.ReadDataFile("returns.dat")).size(), 1u);
  // The return's 4 back; the new docket's 1 went out when its line was entered.
  const auto drill = e2e::FindProduct(a.ReadDataFile("products.dat"), "DRILL");
  EXPECT_EQ(drill.stock_available, 7 + 4);
  EXPECT_EQ(drill.on_hire_qty, 5 - 4);
}

}  // namespace
