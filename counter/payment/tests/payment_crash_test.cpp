// payment, whole program, killed at every change it makes to a file during one payment:
// the next start finds the payment saved once or not at all, and says which.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "counter/payment/tests/company.h"
#include "platform/group_journal.h"
#include "records/allocation.h"
#include "records/coding.h"
#include "tests/e2e/power_cut.h"

namespace payment_test {
namespace {

namespace fs = std::filesystem;

// The files one payment changes.
const char* const kSavedFiles[] = {records::kInvoiceDat, records::kInvoiceTot, records::kAccountTot,
                                   records::kPaymentDat, records::kDepositDat};

// CASHD owes 50.00 on invoice 20, has a docket out and 60.00 of deposits held.
void WriteCompany(const e2e::Terminal& t) {
  WriteCustomers(t);
  WriteSettings(t);
  WriteRecords(t, records::kAccountTot, std::vector{Account("CASHD", 5000), Account("ZED", 100)});
  WriteRecords(
      t, records::kInvoiceTot,
      std::vector{Total("19", "ZED", 20240201, 100), Total("20", "CASHD", 20240301, 5000)});
  WriteRecords(t, records::kInvoiceDat,
               std::vector{Line("19", 'D', "ZED", 100), Line("20", 'D', "CASHD", 3000),
                           Line("20", 'D', "CASHD", 2000)});
  WriteRecords(t, records::kDepositDat,
               std::vector{Deposit("CASHD", 2000, 0), Deposit("CASHD", 4000, 0)});
  WriteRecords(t, records::kAccoutDat, std::vector{GoodsOut("CASHD", false)});
}

std::map<std::string, std::string> SavedFiles(const e2e::Terminal& t) {
  std::map<std::string, std::string> files;
  for (const char* name : kSavedFiles) files[name] = t.ReadDataFile(name);
  return files;
}

int PaymentLogRecords(const e2e::Terminal& t) {
  int n = 0;
  for (const std::string& text : LogTexts(t)) n += text.rfind("Payment From Customer", 0) == 0;
  return n;
}

// 50.00 of deposit and nothing more, a receipt printed, then the end.
const char kPaymentKeys[] = "CASHD<Enter><Enter>50<Enter>0<Enter>Y<Enter><Down><Enter><Esc>";
// The next start: a snapshot of what it says first, a key, a snapshot of what follows,
// then out of the receipt offer (a key that only beeps on the customer section) and the
// end.
const char kRestartKeys[] = "<Snap> <Snap><Down><Enter><Esc>";

// The payment run through once: the files it changes as they were before it and after.
struct Outcomes {
  std::map<std::string, std::string> original, saved;
};
Outcomes RunOnce() {
  Outcomes o;
  e2e::Terminal t;
  WriteCompany(t);
  o.original = SavedFiles(t);
  const e2e::RunResult r = t.Run("payment", e2e::Launch(), kPaymentKeys, Printer(t));
  EXPECT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  o.saved = SavedFiles(t);
  EXPECT_NE(o.saved, o.original) << r.screen().ToString() << r.stderr_text;
  EXPECT_EQ(PaymentLogRecords(t), 1);
  o.original[records::kPaymentDat] = "";  // created empty by a save rolled back
  return o;
}

// The start after a kill (`next`, run with kRestartKeys) found the payment saved in full
// and said so, logged it once and offered the receipt on the whole payment screen; or
// found nothing of it. Either way no box of a problem, and nothing of the save is left.
// `ended`: the kill came once the save had come to its end (its voucher spent), the
// payment saved, logged and its receipt offered: nothing is left to say.
void ExpectSavedOnceOrNotAtAll(const e2e::Terminal& t, const e2e::RunResult& next,
                               const Outcomes& o, int* found_saved, bool ended = false) {
  ASSERT_EQ(next.status, e2e::kStatusNormal) << next.screen().ToString() << next.stderr_text;
  for (const e2e::Screen& s : next.snaps) {
    for (const char* box : {"File Damaged", "not been foreseen", "Cannot Find"}) {
      EXPECT_FALSE(s.Contains(box)) << s.ToString();
    }
  }
  const e2e::Screen& said = next.snaps.at(0);
  const std::map<std::string, std::string> files = SavedFiles(t);
  if (said.Contains("Cut Short")) {
    // The box waits for any key: no question is left on the help line.
    EXPECT_EQ(said.Row(25), std::string(80, ' ')) << said.ToString();
  }
  if (said.Contains("It Was Saved In Full")) {
    ++*found_saved;
    EXPECT_EQ(files, o.saved);
    EXPECT_EQ(PaymentLogRecords(t), 1);
    // The receipt is offered on the whole payment screen, the box gone.
    const e2e::Screen& offer = next.snaps.at(1);
    EXPECT_FALSE(offer.Contains("Cut Short")) << offer.ToString();
    EXPECT_FALSE(offer.Contains("Press a Key")) << offer.ToString();
    EXPECT_EQ(offer.Text(1, 29, 24), "Customer Payment Section") << offer.ToString();
    EXPECT_EQ(offer.Text(20, 26, 13), "PRINT RECEIPT") << offer.ToString();
    EXPECT_EQ(offer.Text(25, 24, 34), "Print A Receipt about this Payment") << offer.ToString();
  } else if (ended) {
    EXPECT_FALSE(said.Contains("Cut Short")) << said.ToString();
    EXPECT_EQ(files, o.saved);
    EXPECT_EQ(PaymentLogRecords(t), 1);
  } else {
    if (said.Contains("Cut Short")) {
      EXPECT_TRUE(said.Contains("It Was Not Saved At All - Take It Again")) << said.ToString();
      EXPECT_TRUE(said.Contains("Payment From Customer CASHD for $50:00"));
    }
    EXPECT_EQ(files, o.original) << said.ToString();
    EXPECT_EQ(PaymentLogRecords(t), 0);
  }
  EXPECT_FALSE(t.DataExists("jpayment.001"));  // the save journal, done with
  EXPECT_FALSE(t.Exists("vpayment.001"));  // and what vouched for it
  for (const std::string& name : t.ListDataFiles()) {
    EXPECT_EQ(name.find(".jnl"), std::string::npos) << name;
  }
}

struct Swept {
  int killed = 0;
  int found_saved = 0;
};

// The payment killed at every change of its run, on a new terminal each time: `first`
// readies the terminal and gives the killed run's options; `next` starts the payment
// again, whose outcome is checked.
Swept KilledAtEveryChange(const Outcomes& o,
                          const std::function<e2e::RunOptions(const e2e::Terminal&)>& first,
                          const std::function<e2e::RunResult(const e2e::Terminal&)>& next) {
  Swept swept;
  for (int k = 1; k < 400; ++k) {
    SCOPED_TRACE("killed at change " + std::to_string(k));
    e2e::Terminal t;
    WriteCompany(t);
    e2e::RunOptions crash = first(t);
    crash.env.push_back({"TOKA_CRASH_AT_WRITE", std::to_string(k)});
    const e2e::RunResult killed = t.Run("payment", e2e::Launch(), kPaymentKeys, crash);
    if (killed.status == e2e::kStatusNormal) break;  // every change has been tried
    EXPECT_EQ(killed.status, -1) << killed.screen().ToString() << killed.stderr_text;
    EXPECT_FALSE(killed.timed_out);
    if (::testing::Test::HasFailure()) break;
    ++swept.killed;
    // Its voucher spent or gone: the save had come to its end.
    const bool ended = SavedFiles(t) == o.saved &&
                       (!t.DataExists("jpayment.001") || !t.ReadFile("vpayment.001").starts_with("TOKAVCH1"));
    ExpectSavedOnceOrNotAtAll(t, next(t), o, &swept.found_saved, ended);
  }
  return swept;
}

TEST(PaymentCrashTest, KilledAtAnyWriteThePaymentIsSavedOnceOrNotAtAll) {
  const Outcomes o = RunOnce();
  const Swept swept = KilledAtEveryChange(
      o, [](const e2e::Terminal& t) { return Printer(t); },
      [](const e2e::Terminal& t) {
        e2e::PrepareRecovery();
        return t.Run("payment", e2e::Launch(), kRestartKeys, Printer(t));
      });
  RecordProperty("runs_killed", swept.killed);
  RecordProperty("found_saved", swept.found_saved);
  EXPECT_GT(swept.killed, 10);
  EXPECT_GT(swept.found_saved, 0);
  EXPECT_GT(swept.killed, swept.found_saved);
}

// The shop's drive (the terminal's folder and the data directory, which "menu.con" names
// by its DOS path from the drive's root) killed at every change of a payment, then moved
// whole to another root, the first gone, before the next start: a save whose files had
// committed is finished there, its log record written once and the receipt offered.
TEST(PaymentCrashTest, KilledAtAnyWriteThenTheDriveMovedThePaymentIsSavedOnceOrNotAtAll) {
  const Outcomes o = RunOnce();
  // The drive holds the terminal's folder and the data directory, each by its own name.
  const auto root = [](const e2e::Terminal& t) { return fs::path(t.dir()).parent_path(); };
  const auto term = [](const e2e::Terminal& t) { return fs::path(t.dir()).filename(); };
  const auto data = [](const e2e::Terminal& t) {
    return fs::path(t.data_dir()).parent_path().filename();
  };
  const auto on_drive = [&](const e2e::Terminal& t, const fs::path& drive) {
    e2e::RunOptions options;
    options.env.push_back({"TOKA_DRIVE_ROOT", drive.string()});
    options.env.push_back({"LPT1", (drive / term(t) / "lpt1.out").string()});
    options.current_dir = (drive / term(t)).string();
    return options;
  };
  const Swept swept = KilledAtEveryChange(
      o,
      [&](const e2e::Terminal& t) {
        t.WriteFile("menu.con", e2e::MenuConRecord("Company 1", "F:\\DATA\\"));
        return on_drive(t, root(t));
      },
      [&](const e2e::Terminal& t) {
        const fs::path moved = root(t) / "moved";
        fs::create_directory(moved);
        fs::rename(root(t) / term(t), moved / term(t));
        fs::rename(root(t) / data(t), moved / data(t));
        const e2e::RunResult next = t.Run("payment", e2e::Launch(), kRestartKeys, on_drive(t, moved));
        // Back where the test reads them.
        fs::rename(moved / term(t), root(t) / term(t));
        fs::rename(moved / data(t), root(t) / data(t));
        return next;
      });
  EXPECT_GT(swept.killed, 10);
  EXPECT_GT(swept.found_saved, 0);
}

void Put(std::string* out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(v >> (8 * i)));
}

// A payment's save journal as an earlier build wrote it, with its files' stage done: the
// payload keeps a data directory's path.
std::string EarlierSaveJournal(const std::string& dir) {
  records::AllocationEntryRecord e;
  e.invoice_no = "     20";
  e.customer_code = records::PadTo("CASHD", 10);
  e.invoice_date_text = "01-03-2024";
  e.invoice_total_cents = e.amount_owing_cents = e.allocate_cents = e.allocatable_cents = 5000;
  std::string entry(records::AllocationEntryRecord::kLength, '\0');
  e.EncodeTo(reinterpret_cast<uint8_t*>(entry.data()));
  // Customer, amount, deposit taken, today, user, entries, the path's length.
  std::string payload = records::PadTo("CASHD", 10);
  Put(&payload, 5000, 8);
  Put(&payload, 5000, 8);
  Put(&payload, 20240312, 4);
  Put(&payload, 7, 2);
  Put(&payload, 1, 4);
  Put(&payload, dir.size(), 2);
  payload += dir + entry;
  const auto sum = [](const std::string& bytes) {
    return platform::JournalChecksum(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  };
  std::string journal = "TOKASAVE";
  Put(&journal, payload.size(), 4);
  Put(&journal, sum(payload), 4);
  Put(&journal, sum(journal), 4);
  return journal + payload + std::string("Y\0\0\0\0\0\0\0", 8);  // the files' stage done
}

// A save journal of an earlier build in the data directory, which every terminal
// writes, naming another folder, with its files' stage done: it is named as of an
// earlier build and left; nothing is finished from it, here or there.
TEST(PaymentJournalTest, AnEarlierBuildsJournalNamingAnotherFolderIsNamedAndLeft) {
  e2e::Terminal t;
  WriteCompany(t);
  const std::map<std::string, std::string> before = SavedFiles(t);
  const std::vector<std::string> terminal_before = t.ListFiles();
  const std::string elsewhere = fs::path(t.dir()).parent_path().string() + "/elsewhere/";
  fs::create_directory(elsewhere);
  e2e::WriteBytes(elsewhere + "invoice.dat.jnl", "PLANTED");
  const std::string journal = EarlierSaveJournal(elsewhere);
  t.WriteDataFile("jpayment.001", journal);

  const e2e::RunResult next = t.Run("payment", e2e::Launch(), kRestartKeys, Printer(t));
  EXPECT_TRUE(next.screen().Contains("Journal Of An Earlier Build:- jpayment.001"))
      << next.screen().ToString();
  std::vector<std::string> there;
  for (const auto& e : fs::directory_iterator(elsewhere)) there.push_back(e.path().filename());
  EXPECT_EQ(there, std::vector<std::string>{"invoice.dat.jnl"});
  EXPECT_EQ(e2e::ReadBytes(elsewhere + "invoice.dat.jnl"), "PLANTED");
  EXPECT_EQ(SavedFiles(t), before);
  EXPECT_EQ(t.ReadDataFile("jpayment.001"), journal);
  EXPECT_EQ(PaymentLogRecords(t), 0);
  // The terminal's folder holds only the claims of the run besides what it held.
  std::vector<std::string> expected = terminal_before;
  for (const char* claim : {"tmenu.001", "tpayment.001"}) expected.push_back(claim);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(t.ListFiles(), expected);
}

// One payment run once, then every state a power cut before any of its changes can leave
// (a fixed-seed sample of the cuts, all of them with TOKA_POWER_CUT_FULL=1): the next
// start finds it saved in full and says so, or finds nothing of it.
TEST(PaymentCrashTest, PowerCutAtEveryChangeThePaymentIsSavedOnceOrNotAtAll) {
  e2e::Terminal t;
  WriteCompany(t);
  std::map<std::string, std::string> original = SavedFiles(t);
  e2e::PowerCutSweep sweep(t);
  const e2e::RunResult r = sweep.Record("payment", e2e::Launch(), kPaymentKeys, Printer(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  const std::map<std::string, std::string> saved = SavedFiles(t);
  ASSERT_NE(saved, original);
  original[records::kPaymentDat] = "";  // created empty by a save rolled back

  int recovered = 0;
  const int tried = sweep.ForEachState(
      0, sweep.operations(), 7,
      [&](const platform::testing::CrashState&) {
        e2e::RunOptions o = Printer(t);
        const e2e::RunResult next = t.Run("payment", e2e::Launch(), kRestartKeys, o);
        ASSERT_FALSE(next.timed_out) << next.screen().ToString();
        ASSERT_EQ(next.status, e2e::kStatusNormal) << next.screen().ToString() << next.stderr_text;
        // Saved in full and said so, not saved and said so, or (once the save had ended)
        // saved with nothing to say.
        const e2e::Screen& said = next.snaps.at(0);
        const std::map<std::string, std::string> files = SavedFiles(t);
        if (said.Contains("It Was Saved In Full")) {
          EXPECT_EQ(files, saved);
        } else if (said.Contains("Cut Short")) {
          EXPECT_EQ(files, original) << said.ToString();
        } else {
          EXPECT_TRUE(files == saved || files == original) << said.ToString();
        }
        EXPECT_FALSE(t.DataExists("jpayment.001"));  // the save journal, done with
        std::vector<std::string> paths;
        for (const char* name : kSavedFiles) paths.push_back(t.DataPath(name));
        paths.push_back(t.DataPath("7.log"));  // written in the save's last group
        e2e::TakeFiles(t, paths);
        for (const std::string& name : t.ListDataFiles()) {
          EXPECT_EQ(name.find(".jnl"), std::string::npos) << name;
        }
      },
      &recovered);
  std::cerr << "power cuts of a payment: " << tried << " states tried, " << recovered
            << " recovered (" << sweep.operations() << " changes)\n";
  EXPECT_EQ(recovered, tried);
}

}  // namespace
}  // namespace payment_test
