// The stock enquiries beside a docket being saved on another terminal: a hire list that
// waits behind a held customer file keeps no docket file from the counter, and a full
// stocktake listed while a docket moves stock shows each product either before or after
// the movement.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "counter/dockets/tests/company.h"
#include "enquiries/tests/enquiry_fixture.h"
#include "records/customer.h"
#include "records/job_site.h"
#include "tests/e2e/fixture.h"
#include "tests/e2e/harness.h"

namespace {

using enquiry_test::Item;

// A job-site picker for terminal 002 that says it has been started ("at-job"), then
// waits for "go" before it answers job J1: the docket stands still after its customer
// was looked up and before it is accepted.
constexpr char kWaitingSitePicker[] =
    "#!/bin/sh\n"
    "touch at-job\n"
    "while [ ! -f go ]; do sleep 0.02; done\n"
    "printf 'J1\\r\\n' > cust8-1.002\n";

TEST(EnquiryHoldsTest, HireListWaitingOnACustomerFileLeavesADocketFreeToBeAccepted) {
  e2e::Terminal t;
  dockets_company::WriteCompany(t);
  records::JobSiteRecord site;
  site.name = "ACCOUNT YARD";
  site.street = "9 YARD LANE";
  site.suburb = "GREENVALE";
  e2e::WriteJobSites(t, {{"J1", "ACCT", site}});
  // Two DRILL01 out to ACCT on docket 100.
  t.WriteDataFile(records::kDocketDat,
                  enquiry_test::Lines({{"100", "ACCT", "", "", "DRILL01", "HAMMER DRILL", 'H', 4500,
                                        2, 0, 20240301}}));

  const std::string fake = t.Path("fake");
  ::mkdir(fake.c_str(), 0755);
  e2e::WriteBytes(fake + "/sitenr", kWaitingSitePicker);
  ::chmod((fake + "/sitenr").c_str(), 0755);
  e2e::RunOptions docket_options = dockets_company::Printer(t);
  docket_options.env.push_back({"PATH", fake});

  // Terminal 002: one DRILL01 hired to ACCT on job J1.
  t.WriteFile("invoi.002", dockets_company::WorkLine(dockets_company::P("DRILL01"), 'H', 4500, 1));
  e2e::Process dockets = t.Start(
      "dockets", e2e::Launch("", "0007", '2', '1', "12 MAR 2024", "002"),
      "<Esc>ACCT<Enter><Enter><Enter>J1<Enter>po1<Enter><Enter>Y<Enter><Esc>", docket_options);
  ASSERT_TRUE(e2e::WaitUntil(dockets, [&] { return t.Exists("at-job"); }));

  // Terminal 001: DRILL01 from the parts on hire, its full view, "Show Hired Qty's ".
  // The full view looks up the supplier in the customer files too, so the hire list is
  // first stopped at the docket files (held by the test), past the full view.
  auto dockets_held = t.Hold(t.DataPath(records::kDocketDat), platform::Access::kReadWrite,
                             platform::Deny::kWrite);
  t.WriteFile("backvw1.001", "old");
  e2e::Process gearuse =
      t.Start("gearuse", e2e::Launch(),
              Item(7) + "<Enter><Down><Down><Enter><Snap><Esc><Esc><Esc><Esc><Esc><Esc>",
              dockets_company::Printer(t));
  // The hire list has begun (its old work file is gone) and waits for the docket files.
  ASSERT_TRUE(e2e::WaitUntil(
      gearuse, [&] { return gearuse.WaitsFor(t.DataPath(records::kDocketDat)); }));
  EXPECT_NE(t.ReadFile("backvw1.001"), "old");
  // Another terminal rebuilding the customer index holds it to itself; the docket files
  // are let go, and the hire list reads its lines and goes on to the customer names.
  auto held = t.Hold(t.DataPath(records::kCustomerIdx), platform::Access::kReadWrite,
                     platform::Deny::kReadWrite);
  dockets_held.reset();
  ASSERT_TRUE(e2e::WaitUntil(
      gearuse, [&] { return gearuse.WaitsFor(t.DataPath(records::kCustomerIdx)); }));

  t.WriteFile("go", "");
  const e2e::RunResult d = dockets.Wait();
  ASSERT_EQ(d.status, e2e::kStatusNormal) << d.screen().ToString() << d.stderr_text;
  // The docket was accepted while the customer index was still held.
  EXPECT_TRUE(gearuse.Running());
  const auto lines = e2e::DecodeAll<records::DocketLineRecord>(t.ReadDataFile(records::kDocketDat));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].doc_no, "      1");
  EXPECT_EQ(lines[1].customer_code, "ACCT      ");
  EXPECT_EQ(lines[1].job_no, "J1        ");

  held.reset();
  const e2e::RunResult g = gearuse.Wait();
  ASSERT_EQ(g.status, e2e::kStatusNormal) << g.screen().ToString() << g.stderr_text;
  ASSERT_FALSE(g.snaps.empty());
  const e2e::Screen& hire = g.snaps[0];
  EXPECT_EQ(hire.Text(1, 28, 25), "Part Usage Enquiry Screen") << hire.ToString();
  // The docket line 100 with its customer's name, read once the index was let go.
  EXPECT_EQ(hire.Text(5, 2, 36), "D100     ACCT       ACCOUNT BUILDERS") << hire.ToString();
}

// The full stocktake's list lines, up to "End of File".
std::vector<std::string> Stocktake(const e2e::RunResult& r) {
  std::vector<std::string> lines;
  if (r.snaps.empty()) return lines;
  for (int row = 5; row <= 23; ++row) {
    const std::string line = r.snaps[0].Text(row, 2, 78);
    if (line.find("End of File") != std::string::npos) break;
    lines.push_back(line);
  }
  return lines;
}

TEST(EnquiryHoldsTest, FullStocktakeBesideADocketSavingLinesShowsWholeRecords) {
  const std::string stocktake = Item(8) + "<Snap><Esc><Esc><Esc>";
  // Terminal 002: two DRILL01 hired to ACCT, then the docket accepted.
  const std::string docket = std::string(dockets_company::kEnterTwoDrills) +
                             dockets_company::FinishAndPick("ACCT") +
                             dockets_company::NoDeliveryOrder("po1") + "<Enter>Y" +
                             dockets_company::kPrintedAndDone;
  for (int round = 1; round <= 3; ++round) {
    e2e::Terminal t;
    dockets_company::WriteCompany(t);
    const e2e::RunOptions options = dockets_company::Printer(t);
    const e2e::RunResult before = t.Run("shelfchk", e2e::Launch(), stocktake, options);
    ASSERT_EQ(before.status, e2e::kStatusNormal) << before.screen().ToString();

    e2e::Process dockets = t.Start(
        "dockets", e2e::Launch("", "0007", '2', '1', "12 MAR 2024", "002"), docket, options);
    e2e::Process shelfchk = t.Start("shelfchk", e2e::Launch(), stocktake, options);
    const e2e::RunResult d = dockets.Wait();
    const e2e::RunResult during = shelfchk.Wait();
    ASSERT_EQ(d.status, e2e::kStatusNormal) << d.screen().ToString() << d.stderr_text;
    ASSERT_EQ(during.status, e2e::kStatusNormal) << during.screen().ToString()
                                                 << during.stderr_text;

    ASSERT_EQ(t.ReadDataFile(records::kDocketDat).size(), records::DocketLineRecord::kLength);
    const e2e::RunResult after = t.Run("shelfchk", e2e::Launch(), stocktake, options);
    ASSERT_EQ(after.status, e2e::kStatusNormal) << after.screen().ToString();
    const std::vector<std::string> was = Stocktake(before);
    const std::vector<std::string> now = Stocktake(after);
    const std::vector<std::string> seen = Stocktake(during);
    ASSERT_EQ(was.size(), 3u) << before.screen().ToString();
    ASSERT_EQ(now.size(), 3u) << after.screen().ToString();
    ASSERT_EQ(seen.size(), 3u) << during.screen().ToString();
    // The docket moved DRILL01's stock and nothing else.
    EXPECT_EQ(was[0], now[0]);
    EXPECT_NE(was[1], now[1]);
    EXPECT_EQ(was[2], now[2]);
    for (size_t i = 0; i < seen.size(); ++i) {
      EXPECT_TRUE(seen[i] == was[i] || seen[i] == now[i])
          << "round " << round << " line " << i + 1 << ": " << seen[i] << "\nbefore: " << was[i]
          << "\nafter:  " << now[i];
    }
  }
}

}  // namespace
