// dockets killed half way: a terminal switched off at every write of a line save and a
// whole acceptance, and killed at random moments by SIGKILL; what its next start and
// the other terminals find.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "counter/dockets/tests/company.h"
#include "frame/activity_log.h"
#include "platform/env.h"
#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/power_cut.h"

namespace {

using namespace dockets_company;

// The data files an acceptance and a line save write.
const char* const kDataFiles[] = {"docket.idx",  "docket.dat",  "accout.dat",  "deposit.dat",
                                  "invoice.idx", "invoice.dat", "invoice.tot", "account.tot",
                                  "products.dat", "products.idx", "p1.dat",     "p1.idx"};

// Another terminal opening every data file, as the next save of any terminal would:
// any group a killed terminal left half written is rolled back. The record of a
// terminal ("tfile." + suffix) is written in the groups of a line save: it is taken for
// each of `suffixes`, as that terminal's next line save would.
void TakeEveryFile(const e2e::Terminal& t, const std::vector<std::string>& suffixes = {"001"}) {
  std::vector<std::string> paths;
  for (const char* name : kDataFiles) paths.push_back(t.DataPath(name));
  paths.push_back(t.DataPath("7.log"));  // the user's log is written in the save's groups
  for (const std::string& suffix : suffixes) paths.push_back(t.DataPath("tfile." + suffix));
  e2e::TakeFiles(t, paths);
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
// for the lines saved, and every category copy equal to its main record. The documents
// printed are looked for where the printer's output is kept across the crash (a power
// cut leaves the paper printed, but not the file the test keeps it in).
void ExpectOneConsistentOutcome(const e2e::Terminal& t, const e2e::Screen& last_screen,
                                bool* accepted, bool printed_kept = true) {
  const std::vector<std::string> lines = Records(t.ReadDataFile("docket.dat"), kDocketLineLen);
  EXPECT_EQ(t.ReadDataFile("accout.dat"), t.ReadDataFile("docket.dat"));
  const std::vector<std::string> work = Records(t.ReadFile("invoi.001"), kProductLen);
  *accepted = !lines.empty();
  // Each log record of the save exactly once, however often its documents were printed.
  EXPECT_EQ(e2e::CountLogTexts(t, "Created Delivery Docket"), *accepted ? 1 : 0);
  EXPECT_EQ(e2e::CountLogTexts(t, "Immediate Invoice"), *accepted ? 1 : 0);
  // The printing's own record, appended alone with one flush: one a power cut left torn
  // or as zeros is the last, read as no record, and the next append writes over it.
  const std::string log = t.ReadDataFile("7.log");
  for (size_t at = 0; at + 2 * 58 <= log.size(); at += 58) {
    EXPECT_TRUE(frame::LogRecord::IsWritten(At(log, at))) << "record at " << at;
  }
  for (const std::string& text : LogTexts(t)) EXPECT_FALSE(text.empty());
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
    if (printed_kept) {
      EXPECT_GE(CountOf(t.ReadFile("lpt1.out"), "INVOICED TO"), 1);
      EXPECT_GE(CountOf(t.ReadFile("lpt1.out"), "DELIVER TO"), 1);
    }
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
  EXPECT_EQ(JournalsIn(t.dir()), std::vector<std::string>{});
  EXPECT_EQ(JournalsIn(t.data_dir()), std::vector<std::string>{});
}

// A terminal of its own whose "menu.con" names `shared`'s data directory (it runs on a
// suffix of its own).
void Join(const e2e::Terminal& t, const e2e::Terminal& shared) {
  t.WriteMenuCon({shared.data_dir()});
  t.WriteFile("print.ter", kPrintTer);
}

// The terminal switched off at every change of a line save, its journal's own set-up
// included (the journal written, its further names made one by one), then started
// again with a line save of its own while its docket screen holds its work file, then
// another terminal's line save: neither waits for ever on what the dead save left, and
// each product's stock out matches the lines on the two dockets.
TEST(DocketCrashTest, KilledAtEveryWriteOfALineSaveNeitherItsNextStartNorAnotherTerminalHangs) {
  // A save that waits on a busy file for ever fails at the harness's time limit.
  e2e::RunOptions watchdog;
  int finished_at = 0;
  for (int k = 1; k < 100 && finished_at == 0; ++k) {
    SCOPED_TRACE("killed at write " + std::to_string(k));
    e2e::Terminal t;
    WriteCompany(t);
    t.WriteFile("invoi.001", WorkLine(P("BLADE9"), 'S', 495, 10));
    e2e::RunOptions crash = watchdog;
    crash.env.push_back({"TOKA_CRASH_AT_WRITE", std::to_string(k)});
    const e2e::RunResult r = t.Run("dockets", e2e::Launch(), kEnterTwoDrills, crash);
    ASSERT_FALSE(r.timed_out);
    if (r.status == e2e::kStatusScriptEnded) {
      finished_at = k;
    } else {
      ASSERT_EQ(r.status, -1) << r.screen().ToString() << r.stderr_text;
    }
    e2e::PrepareRecovery();

    const e2e::RunResult next = t.Run("dockets", e2e::Launch(), kEnterTwoDrills, watchdog);
    ASSERT_FALSE(next.timed_out) << "the next start hangs: " << next.screen().ToString();
    EXPECT_EQ(next.status, e2e::kStatusScriptEnded) << next.screen().ToString() << next.stderr_text;
    // What the dead save left pending for the terminal's work file was made (or
    // dropped) at the start.
    EXPECT_FALSE(t.Exists("tfile.001"));

    e2e::Terminal other;
    Join(other, t);
    const e2e::RunResult o = other.Run("dockets", LaunchOn("002"), kEnterTwoDrills, watchdog);
    ASSERT_FALSE(o.timed_out) << "another terminal hangs: " << o.screen().ToString();
    EXPECT_EQ(o.status, e2e::kStatusScriptEnded) << o.screen().ToString() << o.stderr_text;
    EXPECT_FALSE(other.Exists("tfile.002"));

    TakeEveryFile(t, {"001", "002"});
    int drill_lines = 0;
    for (const std::string& work :
         {t.ReadFile(WorkFileOf("001")), other.ReadFile(WorkFileOf("002"))}) {
      for (const std::string& line : Records(work, kProductLen)) {
        drill_lines += line.substr(0, 10) == PadTo("DRILL01", 10) ? 1 : 0;
      }
    }
    EXPECT_GE(drill_lines, 2);
    const std::string drill = ProductRec(t, "products.dat", "DRILL01");
    EXPECT_EQ(I32At(drill, 73), 7 - 2 * drill_lines);
    EXPECT_EQ(ProductRec(t, "p1.dat", "DRILL01"), drill);
    EXPECT_EQ(JournalsIn(t.dir()), std::vector<std::string>{});
    EXPECT_EQ(JournalsIn(t.data_dir()), std::vector<std::string>{});
    if (::testing::Test::HasFailure()) break;
  }
  std::cerr << "line save of " << finished_at - 1 << " writes, killed at each\n";
  EXPECT_GT(finished_at, 5) << "the line save never finished";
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
    e2e::PrepareRecovery();

    // The next start, until it waits for the operator: a save left half done is finished
    // (and its documents printed) before the docket screen.
    e2e::RunResult next = t.Run("dockets", e2e::Launch(), "", Printer(t));
    if (t.DataExists("jdockets.001")) {  // stopped at the printer chooser of a save finished
      EXPECT_TRUE(next.screen().Contains("Print")) << next.screen().ToString();
      // It says what it prints again, over the docket entry screen drawn whole.
      const e2e::Screen& again = next.screen();
      EXPECT_TRUE(again.Row(11).find("Printing Again:- Docket 1") != std::string::npos)
          << again.ToString();
      EXPECT_FALSE(again.Contains("WAIT")) << again.ToString();
      EXPECT_EQ(again.Text(1, 30, 22), "Delivery Docket Screen") << again.ToString();
      EXPECT_EQ(again.Attr(1, 1), e2e::Attribute(11, 5));
      EXPECT_EQ(again.Text(3, 2, 12), "Code       P");
      EXPECT_EQ(again.Text(4, 1, 1), "\xe2\x94\x8c");  // the list window's frame
      EXPECT_NE(again.Row(24).find("CHOOSE REPORT PRINTER"), std::string::npos);
      next = t.Run("dockets", e2e::Launch(), "<Enter>", Printer(t));
    }
    EXPECT_EQ(next.status, e2e::kStatusScriptEnded) << next.screen().ToString() << next.stderr_text;
    EXPECT_TRUE(next.screen().Contains("Delivery Docket Screen"))
        << next.screen().ToString();
    EXPECT_FALSE(t.DataExists("jdockets.001"));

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


// The line save and the acceptance run once, then every state a power cut before any of
// their changes can leave (a fixed-seed sample of the cuts, all of them with
// TOKA_POWER_CUT_FULL=1): the next start finishes or drops what it finds, without
// waiting for ever, and the files hold the docket exactly once or not at all.
TEST(DocketCrashTest, PowerCutAtEveryChangeOfALineSaveAndAnAcceptance) {
  e2e::Terminal t;
  WriteCompany(t);
  t.WriteFile("invoi.001", WorkLine(P("BLADE9"), 'S', 495, 10));
  e2e::PowerCutSweep sweep(t);
  const e2e::RunResult r = sweep.Record("dockets", e2e::Launch(), AcceptanceKeys(), Printer(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  const size_t acceptance = sweep.FirstOn("jdockets.001");
  ASSERT_LT(acceptance, sweep.operations());

  const auto recover = [&](const platform::testing::CrashState&) {
    e2e::RunOptions o = Printer(t);
    e2e::RunResult next = t.Run("dockets", e2e::Launch(), "", o);
    ASSERT_FALSE(next.timed_out) << next.screen().ToString();
    if (t.DataExists("jdockets.001")) {  // stopped at the printer chooser of a save finished
      next = t.Run("dockets", e2e::Launch(), "<Enter>", o);
      ASSERT_FALSE(next.timed_out) << next.screen().ToString();
    }
    EXPECT_EQ(next.status, e2e::kStatusScriptEnded) << next.screen().ToString() << next.stderr_text;
    EXPECT_FALSE(t.DataExists("jdockets.001"));
    TakeEveryFile(t);
    bool accepted = false;
    ExpectOneConsistentOutcome(t, next.screen(), &accepted, /*printed_kept=*/false);
  };
  int line_recovered = 0, acceptance_recovered = 0;
  const int line_tried = sweep.ForEachState(0, acceptance, 6, recover, &line_recovered);
  const int acceptance_tried =
      sweep.ForEachState(acceptance, sweep.operations(), 10, recover, &acceptance_recovered);
  std::cerr << "power cuts of a line save: " << line_tried << " states tried, " << line_recovered
            << " recovered; of an acceptance: " << acceptance_tried << " tried, "
            << acceptance_recovered << " recovered (" << sweep.operations() << " changes)\n";
  EXPECT_EQ(line_recovered, line_tried);
  EXPECT_EQ(acceptance_recovered, acceptance_tried);
}

struct Ledger {
  size_t dockets, invoices, deposits;
  double owing;
};
Ledger LedgerOf(const e2e::Terminal& shared) {
  const std::string acc = shared.ReadDataFile("account.tot");
  return {Records(shared.ReadDataFile("docket.idx"), 12).size(),
          Records(shared.ReadDataFile("invoice.idx"), 12).size(),
          Records(shared.ReadDataFile("deposit.dat"), kDepositLen).size(),
          acc.size() >= kAccountLen ? F64At(acc, 88) : 0.0};
}

// Real processes: dockets killed by SIGKILL at random moments of its save, another
// terminal saving a docket of its own right after the kill (it rolls back whatever it
// finds half written first), then the killed terminal started again. Every docket is
// numbered once, in order, with its deposit and invoice exactly once.
TEST(DocketCrashTest, KilledAtRandomMomentsOfTheSaveWhileAnotherTerminalGoesOn) {
  e2e::Terminal shared;
  WriteCompany(shared);
  std::mt19937 random(20261217);
  std::uniform_int_distribution<int> delay_us(0, 120000);
  // 120 hire lines and a sale: a save long enough to be cut anywhere.
  std::string big;
  for (int i = 0; i < 120; ++i) big += WorkLine(P("DRILL01"), 'H', 4500, 1);
  big += WorkLine(P("BLADE9"), 'S', 495, 1);
  const std::string big_keys = FinishAndPick("CASHZ") + NoDeliveryOrder("") +
                               "12.5<Enter><Enter>Y" + kPrintedAndDone;
  const std::string small_keys =
      FinishAndPick("CASHZ") + NoDeliveryOrder("") + "<Enter>Y" + kPrintedAndDone;

  int killed = 0, finished_later = 0;
  for (int run = 0; run < 36; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const Ledger before = LedgerOf(shared);
    // Every terminal of the company on a suffix of its own.
    const std::string mine_suffix = SuffixOf(2 * run + 1), other_suffix = SuffixOf(2 * run + 2);
    const std::string journal = SaveJournalOf(mine_suffix), work = WorkFileOf(mine_suffix);
    e2e::Terminal t;
    Join(t, shared);
    t.WriteFile(work, big);
    {
      e2e::Process p = t.Start("dockets", LaunchOn(mine_suffix), big_keys, Printer(t));
      // The save has begun once the terminal's save journal is there.
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
      while (!shared.DataExists(journal) && p.Running() &&
             std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
      killed += p.Running() ? 1 : 0;
    }  // SIGKILL, if it still runs
    e2e::PrepareRecovery();

    e2e::Terminal other;
    Join(other, shared);
    other.WriteFile(WorkFileOf(other_suffix), WorkLine(P("BLADE9"), 'S', 495, 1));
    const e2e::RunResult o =
        other.Run("dockets", LaunchOn(other_suffix), small_keys, Printer(other));
    ASSERT_EQ(o.status, e2e::kStatusNormal) << o.screen().ToString() << o.stderr_text;

    e2e::RunResult next = t.Run("dockets", LaunchOn(mine_suffix), "", Printer(t));
    if (shared.DataExists(journal)) {
      next = t.Run("dockets", LaunchOn(mine_suffix), "<Enter>", Printer(t));
    }
    EXPECT_FALSE(shared.DataExists(journal));
    const bool accepted = t.ReadFile(work).empty();
    if (!accepted) {
      EXPECT_EQ(t.ReadFile(work), big);
    }
    finished_later += accepted ? 1 : 0;

    const Ledger after = LedgerOf(shared);
    const size_t mine = accepted ? 1 : 0;
    EXPECT_EQ(after.dockets, before.dockets + 1 + mine);
    EXPECT_EQ(after.invoices, before.invoices + 1 + mine);
    EXPECT_EQ(after.deposits, before.deposits + mine);
    EXPECT_EQ(after.owing, before.owing + 495.0 * static_cast<double>(1 + mine));
    if (::testing::Test::HasFailure()) break;
  }
  TakeEveryFile(shared);
  EXPECT_EQ(shared.ReadDataFile("accout.dat"), shared.ReadDataFile("docket.dat"));
  // Numbered 1 to n with no gap, each index entry pointing at its own first line.
  const std::vector<std::string> index = Records(shared.ReadDataFile("docket.idx"), 12);
  const std::vector<std::string> lines = Records(shared.ReadDataFile("docket.dat"), kDocketLineLen);
  size_t expected_lines = 0;
  for (size_t i = 0; i < index.size(); ++i) {
    const std::string number = PadTo("", 7 - std::to_string(i + 1).size()) + std::to_string(i + 1);
    EXPECT_EQ(index[i].substr(0, 7), number);
    const int32_t first = I32At(index[i], 8);
    ASSERT_GE(first, 1);
    ASSERT_LE(static_cast<size_t>(first), lines.size());
    EXPECT_EQ(lines[static_cast<size_t>(first) - 1].substr(0, 7), number);
    expected_lines += lines[static_cast<size_t>(first) - 1].substr(37, 10) == PadTo("DRILL01", 10)
                          ? 121
                          : 1;
  }
  EXPECT_EQ(lines.size(), expected_lines);
  EXPECT_EQ(JournalsIn(shared.data_dir()), std::vector<std::string>{});
  std::cerr << killed << " of 36 runs killed during the save; " << finished_later
            << " dockets of them saved\n";
  EXPECT_GT(killed, 0);  // some kills fell inside the save (how many varies with the machine)
}

// Eight terminals entering and accepting dockets at once, with the journals on: numbers,
// lines and stock stay exact.
TEST(DocketCrashTest, EightTerminalsAtOnceKeepNumbersLinesAndStockExact) {
  e2e::Terminal shared;
  WriteCompany(shared);
  constexpr int kTerminals = 8;
  constexpr int kEach = 3;
  std::string keys;
  for (int i = 0; i < kEach; ++i) {
    keys += "<Enter>DRILL01<Enter><Enter><Enter>1<Enter>Y" + FinishAndPick("CASHZ") +
            NoDeliveryOrder("") + "<Enter><Enter>Y<Enter>";
  }
  keys += "<Esc>";
  std::vector<std::unique_ptr<e2e::Terminal>> terms;
  std::vector<e2e::Process> running;
  for (int i = 0; i < kTerminals; ++i) {
    terms.push_back(std::make_unique<e2e::Terminal>());
    Join(*terms.back(), shared);
  }
  for (int i = 0; i < kTerminals; ++i) {
    const e2e::Terminal& t = *terms[static_cast<size_t>(i)];
    running.push_back(t.Start("dockets", LaunchOn(SuffixOf(i + 1)), keys, Printer(t)));
  }
  for (auto& p : running) {
    const e2e::RunResult r = p.Wait();
    EXPECT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  }
  constexpr int kDockets = kTerminals * kEach;
  const std::vector<std::string> index = Records(shared.ReadDataFile("docket.idx"), 12);
  const std::vector<std::string> lines = Records(shared.ReadDataFile("docket.dat"), kDocketLineLen);
  ASSERT_EQ(index.size(), static_cast<size_t>(kDockets));
  ASSERT_EQ(lines.size(), static_cast<size_t>(kDockets));
  EXPECT_EQ(shared.ReadDataFile("accout.dat"), shared.ReadDataFile("docket.dat"));
  for (int i = 0; i < kDockets; ++i) {
    const std::string number = PadTo("", 7 - std::to_string(i + 1).size()) + std::to_string(i + 1);
    EXPECT_EQ(index[static_cast<size_t>(i)].substr(0, 7), number);
    EXPECT_EQ(lines[static_cast<size_t>(I32At(index[static_cast<size_t>(i)], 8)) - 1].substr(0, 7),
              number);
  }
  const std::string drill = ProductRec(shared, "products.dat", "DRILL01");
  EXPECT_EQ(I32At(drill, 73), 7 - kDockets);
  EXPECT_EQ(I32At(drill, 160), 3 + kDockets);
  EXPECT_EQ(ProductRec(shared, "p1.dat", "DRILL01"), drill);
  EXPECT_EQ(JournalsIn(shared.data_dir()), std::vector<std::string>{});
  for (int i = 1; i <= kTerminals; ++i) {
    EXPECT_FALSE(shared.DataExists(SaveJournalOf(SuffixOf(i)))) << SuffixOf(i);
  }
}

// The cost of a save, for the closing figures: not run with the tests (no timing is
// asserted). With TOKA_BENCH_BINS="before-bin-folder:after-bin-folder" it runs one
// terminal entering and accepting 20 dockets (a hire and a sale line saved, the customer
// picked, the sale invoiced now, the documents printed), alternately with each folder's programs, and prints the median
// time per docket of each.
TEST(DocketCrashTest, DISABLED_TimePerAcceptanceSideBySide) {
  const char* bins = std::getenv("TOKA_BENCH_BINS");
  ASSERT_NE(bins, nullptr);
  const std::string both(bins);
  const std::string folders[2] = {both.substr(0, both.find(':')), both.substr(both.find(':') + 1)};
  constexpr int kDockets = 20;
  std::string keys;
  for (int i = 0; i < kDockets; ++i) {
    keys += "<Enter>DRILL01<Enter><Enter><Enter>1<Enter>Y" +
            std::string("<Enter>BLADE9<Enter><Enter><Down><Enter><Enter>1<Enter>Y") +
            FinishAndPick("CASHZ") + NoDeliveryOrder("") + "<Enter><Enter>Y<Enter>";
  }
  keys += "<Esc>";
  std::vector<double> per_docket[2];
  for (int round = 0; round < 7; ++round) {
    for (int which = 0; which < 2; ++which) {
      ::setenv("TOKA_BIN", folders[which].c_str(), 1);
      e2e::Terminal t;
      WriteCompany(t);
      const auto start = std::chrono::steady_clock::now();
      const e2e::RunResult r = t.Run("dockets", e2e::Launch(), keys, Printer(t));
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
      ASSERT_EQ(Records(t.ReadDataFile("docket.idx"), 12).size(), static_cast<size_t>(kDockets));
      ASSERT_EQ(Records(t.ReadDataFile("invoice.idx"), 12).size(), static_cast<size_t>(kDockets));
      per_docket[which].push_back(ms / kDockets);
    }
  }
  ::unsetenv("TOKA_BIN");
  for (int which = 0; which < 2; ++which) {
    std::sort(per_docket[which].begin(), per_docket[which].end());
    std::cerr << (which == 0 ? "before: " : "after:  ") << per_docket[which][3]
              << " ms per docket (median of 7 runs of " << kDockets << ")\n";
  }
}

}  // namespace
