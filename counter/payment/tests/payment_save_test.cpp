// payment, whole program: payments taken on the payment screen and saved into the money
// files, checked in the files the runs leave.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "counter/payment/tests/company.h"
#include "records/coding.h"
#include "records/test_support.h"

namespace payment_test {
namespace {

using records::AccountTotalRecord;
using records::DepositRecord;
using records::InvoiceLineRecord;
using records::InvoiceTotalRecord;
using records::PaymentRecord;

// ACCT owes 100.00 on invoice 3 of the 1st of March, with a credit of 30.00 (invoice 5,
// inserted above it) taken off: 70.00 in all.
void WriteSeventyOwing(const e2e::Terminal& t) {
  WriteCustomers(t);
  WriteSettings(t);
  WriteRecords(
      t, records::kInvoiceTot,
      std::vector{Total("5", "ACCT", 20240305, -3000), Total("3", "ACCT", 20240301, 10000)});
  WriteRecords(t, records::kInvoiceDat,
               std::vector{Line("3", 'D', "ACCT", 6000), Line("3", 'D', "ACCT", 4000),
                           Line("5", 'R', "ACCT", -3000)});
  WriteRecords(t, records::kAccountTot, std::vector{Account("ACCT", 7000)});
}

TEST(PaymentSaveTest, SeventyPaysTheCreditAndTheInvoiceAutomatically) {
  e2e::Terminal t;
  WriteSeventyOwing(t);
  const e2e::RunResult r =
      t.Run("payment", e2e::Launch(),
            Pick("ACCT") + "<Snap>70<Enter><Snap>Y<Enter><Down><Enter><Snap><Esc>", Printer(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;

  const e2e::Screen& amount = r.snaps.at(r.snaps.size() - 4);
  EXPECT_EQ(amount.Text(3, 2, 33),
            "Customer Code:        \xe2\x94\x82"
            "ACCT      ")
      << amount.ToString();

  const auto payments = ReadRecords<PaymentRecord>(t, records::kPaymentDat);
  ASSERT_EQ(payments.size(), 2u);
  EXPECT_EQ(payments[0].invoice_no, "      5");
  EXPECT_EQ(payments[0].amount_cents, -3000.0);
  EXPECT_EQ(payments[1].invoice_no, "      3");
  EXPECT_EQ(payments[1].amount_cents, 10000.0);
  for (const auto& p : payments) {
    EXPECT_EQ(p.customer_code, "ACCT      ");
    EXPECT_EQ(p.date_paid, 20240312);
  }

  const auto totals = ReadRecords<InvoiceTotalRecord>(t, records::kInvoiceTot);
  ASSERT_EQ(totals.size(), 2u);
  EXPECT_EQ(totals[0].amount_paid_cents, -3000.0);
  EXPECT_EQ(totals[0].amount_owing_cents, 0.0);
  EXPECT_EQ(totals[0].last_paid_cents, -3000.0);
  EXPECT_EQ(totals[1].amount_paid_cents, 10000.0);
  EXPECT_EQ(totals[1].amount_owing_cents, 0.0);
  EXPECT_EQ(totals[1].date_last_paid, 20240312);

  const auto lines = ReadRecords<InvoiceLineRecord>(t, records::kInvoiceDat);
  ASSERT_EQ(lines.size(), 3u);
  for (int i : {0, 1}) {
    EXPECT_EQ(lines[i].paid_flag, 'Y');
    EXPECT_EQ(lines[i].paid_by, 7);
    EXPECT_EQ(lines[i].date_paid, 20240312);
  }
  EXPECT_EQ(lines[2].paid_flag, '\0');  // credit lines are never marked
  EXPECT_EQ(lines[2].date_paid, 0);

  const auto accounts = ReadRecords<AccountTotalRecord>(t, records::kAccountTot);
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0].current_cents, 0.0);
  EXPECT_EQ(accounts[0].total_owing_cents, 0.0);

  EXPECT_EQ(LogTexts(t), (std::vector<std::string>{"Payment From Customer ACCT for $70:00",
                                                   "Receipt printed for $70:00 for ACCT"}));
  EXPECT_TRUE(t.Exists("recp.001"));
  EXPECT_EQ(t.ReadFile("lpt1.out"), "\r\n" + t.ReadFile("recp.001"));
}

TEST(PaymentSaveTest, AMissingPrintTerEndsTheRunAfterTheSaveAndTheNextStartOffersTheReceipt) {
  e2e::Terminal t;
  WriteSeventyOwing(t);
  t.Remove("print.ter");
  const e2e::RunResult r =
      t.Run("payment", e2e::Launch(), Pick("ACCT") + "70<Enter>Y<Enter> ", Printer(t));
  EXPECT_EQ(r.status, e2e::kStatusUnforeseen) << r.screen().ToString();
  EXPECT_EQ(ReadRecords<PaymentRecord>(t, records::kPaymentDat).size(), 2u);

  WriteSettings(t);
  const e2e::RunResult next =
      t.Run("payment", e2e::Launch(), "<Snap> <Snap><Down><Enter><Esc>", Printer(t));
  ASSERT_EQ(next.status, e2e::kStatusNormal) << next.screen().ToString();
  EXPECT_TRUE(next.snaps.at(0).Contains("It Was Saved In Full")) << next.snaps.at(0).ToString();
  EXPECT_TRUE(next.snaps.at(0).Contains("Payment From Customer ACCT for $70:00"));
  EXPECT_TRUE(next.snaps.at(1).Contains("PRINT RECEIPT")) << next.snaps.at(1).ToString();
  // Saved and logged once.
  EXPECT_EQ(ReadRecords<PaymentRecord>(t, records::kPaymentDat).size(), 2u);
  EXPECT_EQ(LogTexts(t), std::vector<std::string>{"Payment From Customer ACCT for $70:00"});
}

// A page length no receipt can be laid out on stops the payment before it is saved
// (it used to pad the receipt without end after the save), and so does a "print.ter"
// larger than any settings file, which is never loaded.
TEST(PaymentSaveTest, PageLengthNoReceiptFitsStopsThePaymentBeforeItIsSaved) {
  const struct {
    int page_length;
    bool huge;
    const char* shown;
  } cases[] = {
      {0, false, "File Incomplete:- print.ter"},
      {-1, false, "File Incomplete:- print.ter"},
      {256, false, "File Incomplete:- print.ter"},
      {2147483647, false, "File Incomplete:- print.ter"},
      {66, true, "File Damaged:- print.ter"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown + std::to_string(c.page_length));
    e2e::Terminal t;
    WriteSeventyOwing(t);
    WriteSettings(t, c.page_length);
    if (c.huge) e2e::WriteHugeFile(t.Path("print.ter"));
    const std::string totals = t.ReadDataFile(records::kInvoiceTot);
    e2e::RunOptions options = Printer(t);
    const e2e::RunResult r =
        t.Run("payment", e2e::Launch(), Pick("ACCT") + "70<Enter>Y<Snap> <Esc><Esc>", options);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
    EXPECT_TRUE(r.snaps.at(r.snaps.size() - 2).Contains(c.shown))
        << r.snaps.at(r.snaps.size() - 2).ToString();
    EXPECT_FALSE(t.DataExists(records::kPaymentDat));
    EXPECT_EQ(t.ReadDataFile(records::kInvoiceTot), totals);
    EXPECT_FALSE(t.Exists("lpt1.out"));
  }
}

// Stored figures that hold no money (NaN, infinities, beyond what a double holds to the
// cent) are never paid against nor written back as something else. An invoice total the
// customer may still owe on that holds one stops the payment ("File Damaged:-
// invoice.tot"), as a damaged total owing of the account does ("File Damaged:-
// account.tot"): the damaged record is neither taken as paid nor passed over. A settled
// total or an aging bucket that holds one is left as it is while the good invoice
// beside it takes the payment.
TEST(PaymentSaveTest, DamagedFiguresAreNeitherPaidNorPassedOverNorRewritten) {
  const double kDamaged[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             1e300,
                             -1e300,
                             9.3e18};
  enum class Where { kSettledTotalAndBucket, kOpenTotal, kAccountTotal };
  for (const double damaged : kDamaged) {
    for (const Where where :
         {Where::kSettledTotalAndBucket, Where::kOpenTotal, Where::kAccountTotal}) {
      SCOPED_TRACE(std::to_string(damaged) + " case " + std::to_string(static_cast<int>(where)));
      e2e::Terminal t;
      WriteCustomers(t);
      WriteSettings(t);
      records::InvoiceTotalRecord bad = Total("4", "ACCT", 20240302, 5000);
      records::AccountTotalRecord account = Account("ACCT", 7000);
      if (where == Where::kSettledTotalAndBucket) {
        bad.amount_owing_cents = 0;
        bad.invoice_total_cents = damaged;
        bad.amount_paid_cents = damaged;
        account.current_cents = damaged;
      } else if (where == Where::kOpenTotal) {
        bad.amount_owing_cents = damaged;
        bad.invoice_total_cents = damaged;
      } else {
        account.total_owing_cents = damaged;
      }
      WriteRecords(t, records::kInvoiceTot, std::vector{bad, Total("3", "ACCT", 20240301, 2000)});
      WriteRecords(t, records::kInvoiceDat,
                   std::vector{Line("3", 'D', "ACCT", 2000), Line("4", 'D', "ACCT", 5000)});
      WriteRecords(t, records::kAccountTot, std::vector{account});
      const std::string totals_before = t.ReadDataFile(records::kInvoiceTot);
      const std::string accounts_before = t.ReadDataFile(records::kAccountTot);

      const char* keys = where == Where::kSettledTotalAndBucket
                             ? "10<Enter>Y<Enter>Y<Enter><Down><Enter><Esc>"
                         : where == Where::kOpenTotal ? "10<Enter>Y<Snap> <Esc>"
                                                      : "<Snap> <Esc>";
      const e2e::RunResult r = t.Run("payment", e2e::Launch(), Pick("ACCT") + keys, Printer(t));
      ASSERT_FALSE(r.timed_out);
      EXPECT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
      const auto payments = ReadRecords<PaymentRecord>(t, records::kPaymentDat);
      if (where != Where::kSettledTotalAndBucket) {
        const e2e::Screen* box = SnapWith(r, "Payment Not Saved");
        ASSERT_NE(box, nullptr) << r.screen().ToString();
        ExpectNotSavedBox(*box, where == Where::kOpenTotal ? "File Damaged:- invoice.tot"
                                                           : "File Damaged:- account.tot");
        EXPECT_TRUE(payments.empty());
        EXPECT_EQ(t.ReadDataFile(records::kInvoiceTot), totals_before);
        EXPECT_EQ(t.ReadDataFile(records::kAccountTot), accounts_before);
        continue;
      }
      const auto totals = ReadRecords<InvoiceTotalRecord>(t, records::kInvoiceTot);
      ASSERT_EQ(totals.size(), 2u);
      EXPECT_EQ(records::test::Encoded(totals[0]), records::test::Encoded(bad));
      ASSERT_EQ(payments.size(), 1u) << r.screen().ToString();
      EXPECT_EQ(payments[0].invoice_no, "      3");
      EXPECT_EQ(payments[0].amount_cents, 1000.0);
      const auto accounts = ReadRecords<AccountTotalRecord>(t, records::kAccountTot);
      ASSERT_EQ(accounts.size(), 1u);
      EXPECT_TRUE(std::isnan(damaged) ? std::isnan(accounts[0].current_cents)
                                      : accounts[0].current_cents == damaged);
      EXPECT_EQ(accounts[0].total_owing_cents, 6000.0);
    }
  }
}

}  // namespace
}  // namespace payment_test
