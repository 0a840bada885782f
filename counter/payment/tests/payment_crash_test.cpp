// payment, whole program, killed at every change it makes to a file during one payment:
// the next start finds the payment saved once or not at all, and says which.
#include <gtest/gtest.h>

#include <iostream>
#include <map>

#include "counter/payment/tests/company.h"
#include "records/coding.h"
#include "tests/e2e/power_cut.h"

namespace payment_test {
namespace {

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

TEST(PaymentCrashTest, KilledAtAnyWriteThePaymentIsSavedOnceOrNotAtAll) {
  // The payment run through once, for the files it leaves.
  std::map<std::string, std::string> original, saved;
  {
    e2e::Terminal t;
    WriteCompany(t);
    original = SavedFiles(t);
    const e2e::RunResult r = t.Run("payment", e2e::Launch(), kPaymentKeys, Printer(t));
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
    saved = SavedFiles(t);
    ASSERT_NE(saved, original) << r.screen().ToString() << r.stderr_text;
    ASSERT_EQ(PaymentLogRecords(t), 1);
  }
  original[records::kPaymentDat] = "";  // created empty by a save rolled back

  int killed = 0, found_saved = 0;
  for (int k = 1; k < 400; ++k) {
    SCOPED_TRACE("killed at change " + std::to_string(k));
    e2e::Terminal t;
    WriteCompany(t);
    e2e::RunOptions crash = Printer(t);
    crash.env.push_back({"TOKA_CRASH_AT_WRITE", std::to_string(k)});
    const e2e::RunResult first = t.Run("payment", e2e::Launch(), kPaymentKeys, crash);
    if (first.status == e2e::kStatusNormal) break;  // every change has been tried
    ASSERT_EQ(first.status, -1) << first.screen().ToString() << first.stderr_text;
    ASSERT_FALSE(first.timed_out);
    ++killed;
    e2e::PrepareRecovery();

    const e2e::RunResult next = t.Run("payment", e2e::Launch(), kRestartKeys, Printer(t));
    ASSERT_EQ(next.status, e2e::kStatusNormal) << next.screen().ToString() << next.stderr_text;
    const e2e::Screen& said = next.snaps.at(0);
    const std::map<std::string, std::string> files = SavedFiles(t);
    if (said.Contains("Cut Short")) {
      // The box waits for any key: no question is left on the help line.
      EXPECT_EQ(said.Row(25), std::string(80, ' ')) << said.ToString();
    }
    if (said.Contains("It Was Saved In Full")) {
      ++found_saved;
      EXPECT_EQ(files, saved);
      EXPECT_EQ(PaymentLogRecords(t), 1);
      // The receipt is offered on the whole payment screen, the box gone.
      const e2e::Screen& offer = next.snaps.at(1);
      EXPECT_FALSE(offer.Contains("Cut Short")) << offer.ToString();
      EXPECT_FALSE(offer.Contains("Press a Key")) << offer.ToString();
      EXPECT_EQ(offer.Text(1, 29, 24), "Customer Payment Section") << offer.ToString();
      EXPECT_EQ(offer.Text(20, 26, 13), "PRINT RECEIPT") << offer.ToString();
      EXPECT_EQ(offer.Text(25, 24, 34), "Print A Receipt about this Payment") << offer.ToString();
    } else {
      if (said.Contains("Cut Short")) {
        EXPECT_TRUE(said.Contains("It Was Not Saved At All - Take It Again")) << said.ToString();
        EXPECT_TRUE(said.Contains("Payment From Customer CASHD for $50:00"));
      }
      std::map<std::string, std::string> as_found = files;
      EXPECT_EQ(as_found, original) << said.ToString();
      EXPECT_EQ(PaymentLogRecords(t), 0);
    }
    EXPECT_FALSE(t.DataExists("jpayment.001"));  // the save journal, done with
    for (const std::string& name : t.ListDataFiles()) {
      EXPECT_EQ(name.find(".jnl"), std::string::npos) << name;
    }
  }
  RecordProperty("runs_killed", killed);
  RecordProperty("found_saved", found_saved);
  EXPECT_GT(killed, 10);
  EXPECT_GT(found_saved, 0);
  EXPECT_GT(killed, found_saved);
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
