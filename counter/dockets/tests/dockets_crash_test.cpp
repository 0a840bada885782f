// dockets killed half way: a terminal switched off at every write of a line save and a
// whole acceptance, and killed at random moments by SIGKILL; what its next start and
// the other terminals find.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "counter/dockets/tests/company.h"
#include "platform/env.h"
#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "tests/e2e/harness.h"

namespace {

using namespace dockets_company;

// The data files an acceptance and a line save write.
const char* const kDataFiles[] = {"docket.idx",  "docket.dat",  "accout.dat",  "deposit.dat",
                                  "invoice.idx", "invoice.dat", "invoice.tot", "account.tot",
                                  "products.dat", "products.idx", "p1.dat",     "p1.idx"};

// Another terminal opening every data file, as the next save of any terminal would:
// any group a killed terminal left half written is rolled back.
void TakeEveryFile(const e2e::Terminal& t) {
  platform::InstallRunErrorHandler([](int) { return platform::RunErrorAction::kSkip; });
  for (const char* name : kDataFiles) {
    platform::SharedFile f;
    const int err = platform::SharedFile::TryOpen(t.DataPath(name), platform::Access::kRead,
                                                  platform::Deny::kNone,
                                                  platform::Disposition::kOpenExisting, &f);
    EXPECT_TRUE(err == 0 || err == platform::kErrNotFound) << name << " " << err;
  }
  platform::InstallRunErrorHandler(nullptr);
}

std::vector<std::string> JournalsIn(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.size() > 4 && name.substr(name.size() - 4) == ".jnl") found.push_back(name);
  }
  return found;
}

// What must hold whatever moment the terminal died at, once its next start has run and
// another terminal has taken the files: each set of goods in exactly one docket or still
// on the terminal's unsaved docket, the two ledgers alike, an invoice exactly when the
// sale line is marked invoiced, the account moved once, one deposit, stock out exactly
// for the lines saved, and every category copy equal to its main record.
void ExpectOneConsistentOutcome(const e2e::Terminal& t, const e2e::Screen& last_screen,
                                bool* accepted) {
  const std::vector<std::string> lines = Records(t.ReadDataFile("docket.dat"), kDocketLineLen);
  EXPECT_EQ(t.ReadDataFile("accout.dat"), t.ReadDataFile("docket.dat"));
  const std::vector<std::string> work = Records(t.ReadFile("invoi.001"), kProductLen);
  *accepted = !lines.empty();
  bool drill_out = false;
  if (*accepted) {
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Records(t.ReadDataFile("docket.idx"), 12).size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 7), "      1");
    EXPECT_EQ(lines[0][119], 'Y');  // the sale line, invoiced
    EXPECT_TRUE(work.empty()) << "the docket accepted is not also still on the screen";
    const std::string dep = t.ReadDataFile("deposit.dat");
    ASSERT_EQ(dep.size(), kDepositLen);
    EXPECT_EQ(I32At(dep, 51), 1250);
    EXPECT_EQ(Records(t.ReadDataFile("invoice.idx"), 12).size(), 1u);
    EXPECT_EQ(t.ReadDataFile("invoice.dat").size(), kInvoiceLineLen);
    EXPECT_EQ(t.ReadDataFile("invoice.tot").size(), kInvoiceTotalLen);
    const std::string acc = t.ReadDataFile("account.tot");
    ASSERT_EQ(acc.size(), kAccountLen);
    EXPECT_EQ(F64At(acc, 88), 4950.0);
    EXPECT_GE(CountOf(t.ReadFile("lpt1.out"), "INVOICED TO"), 1);
    EXPECT_GE(CountOf(t.ReadFile("lpt1.out"), "DELIVER TO"), 1);
    drill_out = lines[1].substr(37, 10) == PadTo("DRILL01", 10);
    EXPECT_TRUE(drill_out);
  } else {
    EXPECT_TRUE(t.ReadDataFile("docket.idx").empty());
    for (const char* name : {"deposit.dat", "invoice.idx", "invoice.dat", "invoice.tot",
                             "account.tot"}) {
      EXPECT_TRUE(t.ReadDataFile(name).empty()) << name;
    }
    ASSERT_GE(work.size(), 1u);
    ASSERT_LE(work.size(), 2u);
    EXPECT_EQ(work[0].substr(0, 10), PadTo("BLADE9", 10));
    drill_out = work.size() == 2;
    if (drill_out) {
      EXPECT_EQ(work[1].substr(0, 10), PadTo("DRILL01", 10));
    }
    EXPECT_TRUE(last_screen.Contains("BLADE9")) << last_screen.ToString();
  }
  const std::string drill = ProductRec(t, "products.dat", "DRILL01");
  EXPECT_EQ(I32At(drill, 73), drill_out ? 5 : 7);
  EXPECT_EQ(I32At(drill, 160), drill_out ? 5 : 3);
  EXPECT_EQ(I32At(drill, 164), drill_out ? 5 : 3);
  EXPECT_EQ(I32At(ProductRec(t, "products.dat", "BLADE9"), 73), 100);
  for (const Product& p : kProducts) {
    EXPECT_EQ(ProductRec(t, "p1.dat", p.code), ProductRec(t, "products.dat", p.code)) << p.code;
  }
  EXPECT_TRUE(JournalsIn(t.dir()).empty());
  EXPECT_TRUE(JournalsIn(t.data_dir()).empty());
}

// A hire line saved on the docket entry screen (a line save), then the customer section
// for a cash customer: an extra deposit of 12.50, the sale line invoiced now, the
// invoice and the docket printed.
std::string AcceptanceKeys() {
  return std::string(kEnterTwoDrills) + FinishAndPick("CASHZ") + NoDeliveryOrder("") +
         "12.5<Enter><Enter>Y" + kPrintedAndDone;
}

// The terminal switched off at its k-th change of a file, for every k of the run, then
// started again: one table over every moment, each row a fresh company.
TEST(DocketCrashTest, KilledAtEveryWriteOfALineSaveAndAnAcceptanceThenStartedAgain) {
  int finished_at = 0;
  int accepted_count = 0;
  for (int k = 1; k < 400 && finished_at == 0; ++k) {
    SCOPED_TRACE("killed at write " + std::to_string(k));
    e2e::Terminal t;
    WriteCompany(t);
    t.WriteFile("invoi.001", WorkLine(P("BLADE9"), 'S', 495, 10));

    e2e::RunOptions crash = Printer(t);
    crash.env.push_back({"TOKA_CRASH_AT_WRITE", std::to_string(k)});
    const e2e::RunResult r = t.Run("dockets", e2e::Launch(), AcceptanceKeys(), crash);
    ASSERT_FALSE(r.timed_out);
    if (r.status == e2e::kStatusNormal) {
      finished_at = k;
    } else {
      ASSERT_EQ(r.status, -1) << r.screen().ToString() << r.stderr_text;  // killed
    }

    // The next start, until it waits for the operator: a save left half done is finished
    // (and its documents printed) before the docket screen.
    e2e::RunResult next = t.Run("dockets", e2e::Launch(), "", Printer(t));
    if (t.Exists("jdockets.001")) {  // stopped at the printer chooser of a save finished
      EXPECT_TRUE(next.screen().Contains("Print")) << next.screen().ToString();
      next = t.Run("dockets", e2e::Launch(), "<Enter>", Printer(t));
    }
    EXPECT_EQ(next.status, e2e::kStatusScriptEnded) << next.screen().ToString() << next.stderr_text;
    EXPECT_TRUE(next.screen().Contains("Delivery Docket Screen"))
        << next.screen().ToString();
    EXPECT_FALSE(t.Exists("jdockets.001"));

    TakeEveryFile(t);
    bool accepted = false;
    ExpectOneConsistentOutcome(t, next.screen(), &accepted);
    accepted_count += accepted ? 1 : 0;
    if (::testing::Test::HasFailure()) break;
  }
  std::cerr << "run of " << finished_at - 1 << " writes; accepted after " << accepted_count
            << " of the kills\n";
  EXPECT_GT(finished_at, 20) << "the run never finished";
  EXPECT_GT(accepted_count, 5) << "no kill fell after the docket was written";
}

}  // namespace
