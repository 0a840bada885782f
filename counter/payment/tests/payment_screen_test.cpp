// payment, whole program: what the payment screen shows and refuses, the allocation
// screen, and the deposit used, checked on the screens and in the files left.
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "counter/payment/tests/company.h"
#include "records/coding.h"

namespace payment_test {
namespace {

using records::AccountTotalRecord;
using records::DepositRecord;
using records::InvoiceLineRecord;
using records::InvoiceTotalRecord;
using records::PaymentRecord;

// Every file of the data directory and its bytes.
std::map<std::string, std::string> DataFiles(const e2e::Terminal& t) {
  // The map is keyed by name, so comparing two of these catches a file added or removed as well as
  // one whose bytes changed.
  std::map<std::string, std::string> files;
  for (const std::string& name : t.ListDataFiles()) files[name] = t.ReadDataFile(name);
  return files;
}

// The keys that leave the receipt offer without a receipt, then end the program.
const char kNoReceiptAndEnd[] = "<Down><Enter><Esc>";

// ---- what the screen shows before any money is taken ----

struct ScreenCase {
  const char* name;
  const char* code;
  std::vector<AccountTotalRecord> accounts;
  std::vector<InvoiceTotalRecord> totals;
  std::vector<DepositRecord> deposits;
  std::string keys;  // after the customer is picked; the first <Snap> is checked
  std::vector<std::pair<int, std::string>> rows;  // (row, text at column 1 onwards contains)
  std::vector<std::string> absent;                // texts the snapshot must not hold
  // The amounts are cents held in doubles and compared exactly, in file order. An empty list
  // expects no payment at all.
  std::vector<double> payments;                   // amount_cents of payment.dat afterwards
};

// Each row picks one customer, types its keys, and checks one snapshot and then the payment
// records left. The keys run to the end of the program even after a refusal, so a row also shows
// that the screen can still be used after its message.
TEST(PaymentScreenTest, FiguresAndRefusals) {
  // Amounts in the records are cents, while typed and shown ones are dollars: 100 typed is 10000
  // cents against 9999 owing and is refused, then 99.99 pays it exactly. With a deposit of 10000
  // held against 8000 owing, 80.00 is paid, 20.00 is left, and the owing is shown as -20.00. For
  // the account at -5 cents the signs turn round: the amount paid is -0.05 and the payment is
  // recorded as -5.
  const ScreenCase cases[] = {
      {"nothing to pay",
       "ACCT",
       {Account("ACCT", 0)},
       {},
       {},
       "<Snap> <Esc>",
       {{22, "Nothing to Pay"}, {23, "For This Customer"}},
       {},
       {}},
      {"no account record: no message, the next customer",
       "NOREC",
       {Account("ACCT", 5000)},
       {},
       {},
       "<Snap><Esc>",
       {{21, "Press [ENTER] to Start at begining"}},
       {"Nothing to Pay", "NO RECORD PTY"},
       {}},
      {"100 refused for 99.99 owing, 99.99 taken at once",
       "ACCT",
       {Account("ACCT", 9999)},
       {Total("3", "ACCT", 20240301, 9999)},
       {},
       "100<Enter><Snap> 99.99<Enter>Y" + std::string(kNoReceiptAndEnd),
       {{22, "Paid To Much"}, {23, "Redo The Amount Paid"}},
       {},
       {9999.0}},
      {"an amount that is not a number",
       "ACCT",
       {Account("ACCT", 9999)},
       {Total("3", "ACCT", 20240301, 9999)},
       {},
       "12-5<Enter><Snap> <Esc><Esc>",
       {{22, "Numbers Only"}, {23, "\xe2\x94\xa4 Press a Key to Continue \xe2\x94\x9c"}},
       {},
       {}},
      {"fully balanced by the deposit held, nothing typed",
       "CASHD",
       {Account("CASHD", 8000)},
       {Total("8", "CASHD", 20240301, 8000)},
       {Deposit("CASHD", 10000, 0)},
       "<Snap>Y" + std::string(kNoReceiptAndEnd),
       {{14, "Amount Paid $       80.00"},
        {15, "Pay Deposit      20.00"},
        {15, "Deposit Held    100.00"},
        {17, "No Dockets Owing"},
        {17, "Press [Y] to Accept"},
        {18, "Fully Balanced Account"},
        {22, "Owing           -20.00"}},
       {},
       {8000.0}},
      {"fully balanced for a customer in credit",
       "CRED",
       {Account("CRED", -5)},
       {Total("9", "CRED", 20240305, -5)},
       {},
       "<Snap>Y" + std::string(kNoReceiptAndEnd),
       {{14, "Amount Paid $       -0.05"},
        {15, "Pay Deposit       0.05"},
        {18, "Fully Balanced Account"}},
       {"Deposit Held"},
       {-5.0}},
  };
  // Every case gets a Terminal of its own, so the payments read back at the end cannot come from
  // the case before.
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::Terminal t;
    WriteCustomers(t);
    WriteSettings(t);
    WriteRecords(t, records::kAccountTot, c.accounts);
    // Invoice totals and deposits are written just for the cases that have them, so the other
    // cases set up no such records, not even an empty list.
    if (!c.totals.empty()) WriteRecords(t, records::kInvoiceTot, c.totals);
    if (!c.deposits.empty()) WriteRecords(t, records::kDepositDat, c.deposits);
    const e2e::RunResult r = t.Run("payment", e2e::Launch(), Pick(c.code) + c.keys, Printer(t));
    // A failed ASSERT returns from the whole test, so the cases after it do not run. The trace
    // name set above tells which one stopped it.
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
    // The picker's own screen is the first snapshot.
    ASSERT_GE(r.snaps.size(), 3u);
    const e2e::Screen& s = r.snaps[1];
    for (const auto& [row, text] : c.rows) {
      EXPECT_NE(s.Row(row).find(text), std::string::npos) << row << " " << text << "\n"
                                                          << s.ToString();
    }
    // These texts rule out a wrong message or a deposit line where the customer has no deposit,
    // which the row checks alone would let pass.
    for (const std::string& text : c.absent) EXPECT_FALSE(s.Contains(text)) << text;
    // The amounts are gathered and compared as one list, so an extra, missing or reordered payment
    // fails as surely as a wrong amount.
    std::vector<double> paid;
    for (const auto& p : ReadRecords<PaymentRecord>(t, records::kPaymentDat)) {
      paid.push_back(p.amount_cents);
    }
    EXPECT_EQ(paid, c.payments);
  }
}

// With -5 cents the dollar part is zero and carries no sign of its own, so the minus has to be put
// in front separately: -0:05, not 0:05. Enter straight after Y takes the receipt, where the other
// tests move down first to pass it by, so that both log lines are written.
TEST(PaymentScreenTest, ACreditOfFiveCentsIsLoggedWithItsSign) {
  e2e::Terminal t;
  WriteCustomers(t);
  WriteSettings(t);
  WriteRecords(t, records::kAccountTot, std::vector{Account("CRED", -5)});
  WriteRecords(t, records::kInvoiceTot, std::vector{Total("9", "CRED", 20240305, -5)});
  const e2e::RunResult r =
      t.Run("payment", e2e::Launch(), Pick("CRED") + "Y<Enter><Down><Enter><Esc>", Printer(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  EXPECT_EQ(LogTexts(t), (std::vector<std::string>{"Payment From Customer CRED for $-0:05",
                                                   "Receipt printed for $-0:05 for CRED"}));
}

// The last payment is the sum of what the customer paid on the latest date: 10.00 and 20.00 on 10
// March give 30.00. The 5.00 of 1 March is too old to count, and the 99.00 of 11 March, though
// later, belongs to another customer.
TEST(PaymentScreenTest, TwoPaymentsOfOneDayAreTheLastPayment) {
  e2e::Terminal t;
  WriteCustomers(t);
  WriteSettings(t);
  WriteRecords(t, records::kAccountTot, std::vector{Account("ACCT", 5000)});
  // The number and the code are padded to 7 and 10 characters, the widths these tests give the two
  // fields.
  auto paid = [](const char* no, const char* code, int32_t date, double cents) {
    PaymentRecord p;
    p.invoice_no = records::PadTo(no, 7);
    p.customer_code = records::PadTo(code, 10);
    p.date_paid = date;
    p.amount_cents = cents;
    return p;
  };
  // The other customer's record stands between the two of 10 March, so a reading that stopped at
  // the first foreign record, from either end, would miss one of them and show 10.00 or 20.00.
  WriteRecords(
      t, records::kPaymentDat,
      std::vector{paid("      1", "ACCT", 20240301, 500), paid("      2", "ACCT", 20240310, 1000),
                  paid("      4", "OTHER", 20240311, 9900),
                  paid("      3", "ACCT", 20240310, 2000)});
  const e2e::RunResult r = t.Run("payment", e2e::Launch(), Pick("ACCT") + "<Snap><Esc><Esc>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  const e2e::Screen& s = r.snaps.at(1);
  EXPECT_EQ(s.Text(3, 56, 24), "Date L/Paid.: 10-03-2024") << s.ToString();
  EXPECT_EQ(s.Text(4, 56, 24), "Amt  L/Paid.:      30.00");
  // The 50.00 comes from the account record; the payments above are history and do not lower it.
  EXPECT_EQ(s.Text(10, 56, 24), "Total Owing.:      50.00");
}

// ---- the allocation screen ----

// ACCT owes 100.00 on invoice 1 and 20.00 on invoice 2 and pays 110.00.
void WriteTwoInvoices(const e2e::Terminal& t) {
  WriteCustomers(t);
  WriteSettings(t);
  WriteRecords(
      t, records::kInvoiceTot,
      std::vector{Total("1", "ACCT", 20240301, 10000), Total("2", "ACCT", 20240302, 2000)});
  WriteRecords(t, records::kInvoiceDat,
               std::vector{Line("1", 'D', "ACCT", 10000), Line("2", 'D', "ACCT", 2000)});
  // 12000 is the sum of the two invoices. Keep them equal when changing an amount: the tests rely
  // on 120.00 paying the account in full, and on 110.00 being less than that and so reaching the
  // allocation screen.
  WriteRecords(t, records::kAccountTot, std::vector{Account("ACCT", 12000)});
}

// Keys from the customer to the allocation screen with 110.00.
std::string ToAllocationScreen() { return Pick("ACCT") + "110<Enter>Y"; }

// Leaving invoice 1 with nothing placed would keep the whole 110.00 for invoice 2, which owes
// 20.00, so the move down is refused. The keys take the list, the box and the list again as
// snapshots 1 to 3; the blank between them closes the box, and Esc with Y then gives the payment
// up.
TEST(AllocationScreenTest, DownOnTheFirstEntryHasTooMuchMoneyAndStays) {
  e2e::Terminal t;
  WriteTwoInvoices(t);
  const e2e::RunResult r = t.Run("payment", e2e::Launch(),
                                 ToAllocationScreen() + "<Snap><Down><Snap> <Snap><Esc>Y<Esc>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  const e2e::Screen& list = r.snaps.at(1);
  EXPECT_EQ(list.Row(1).substr(0, 9), " T.O.K.A.");
  EXPECT_NE(list.Row(1).find("Invoices Matching Your Search Requirements"), std::string::npos);
  EXPECT_EQ(list.Text(2, 1, 26), " Customers Name ACCT      ");
  EXPECT_EQ(list.Text(2, 55, 25), " Amount Paid $     110.00");
  // The row is checked over its full width, with the UTF-8 bytes of the vertical line between the
  // columns. The literal is broken before the date because a hex escape takes in every hex digit
  // after it: \x82 directly followed by 01 would be read as one longer escape.
  EXPECT_EQ(list.Row(5),
            "\xe2\x94\x82      1\xe2\x94\x82"
            "01-03-2024\xe2\x94\x82     100.00\xe2\x94\x82"
            "       0.00\xe2\x94\x82     100.00\xe2\x94\x82       0.00\xe2\x94\x82     100.00"
            "\xe2\x94\x82");
  // Column 57 holds what has been placed and column 69 the share still open to the entry. Invoice
  // 2 owes 20.00 but is offered 10.00, since 110.00 less the 100.00 for invoice 1 leaves no more.
  EXPECT_EQ(list.Text(6, 57, 24), "       0.00\xe2\x94\x82      10.00\xe2\x94\x82");
  EXPECT_NE(list.Row(7).find(" End of File "), std::string::npos);
  // The bar marking the current entry starts at column 57; the border at 56 keeps the ordinary
  // colours. The checks after the box use the same two attributes to tell which entry the cursor
  // is on.
  EXPECT_EQ(list.Attr(5, 57), e2e::Attribute(0, 3));
  EXPECT_EQ(list.Attr(5, 56), e2e::Attribute(15, 1));

  const e2e::Screen& box = r.snaps.at(2);
  EXPECT_TRUE(box.Contains("There is to much Money")) << box.ToString();
  EXPECT_TRUE(box.Contains("To what is left Owing"));
  // Back on the first entry, whose share is again the whole 100.00.
  const e2e::Screen& after = r.snaps.at(3);
  EXPECT_EQ(after.Attr(5, 57), e2e::Attribute(0, 3)) << after.ToString();
  EXPECT_EQ(after.Attr(6, 57), e2e::Attribute(15, 1));
  EXPECT_EQ(after.Text(5, 69, 11), "     100.00");
}

// One run goes through five entries on invoice 1, with a snapshot for each result, so the numbered
// snapshots follow the order of the keys. The blanks between them close the message boxes.
TEST(AllocationScreenTest, TypedAmountsZeroClearsAndTooMuchIsRefusedThenGivingUpLeavesEveryFile) {
  e2e::Terminal t;
  WriteTwoInvoices(t);
  // Taken after the setup and before the run, so that the comparison at the end covers just what
  // the program did.
  const auto before = DataFiles(t);
  // 5.00 on invoice 1 (the cursor goes down, too much money, and comes back), then 0,
  // then 200.00 (refused), then Esc and Y.
  const e2e::RunResult r = t.Run(
      "payment", e2e::Launch(),
      ToAllocationScreen() + "5<Enter> <Snap>0<Enter> <Snap>200<Enter><Snap> 7<Enter> <Snap>" +
          "<Esc><Snap>Y<Esc>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  // 5.00 placed leaves 95.00 of the invoice's 100.00 open, which the remaining 105.00 can cover,
  // so the share column shows 95.00.
  EXPECT_EQ(r.snaps.at(1).Text(5, 57, 11), "       5.00") << r.snaps.at(1).ToString();
  EXPECT_EQ(r.snaps.at(1).Text(5, 69, 11), "      95.00");
  // A typed 0 replaces the 5.00 placed before; it is not added to it.
  EXPECT_EQ(r.snaps.at(2).Text(5, 57, 11), "       0.00") << r.snaps.at(2).ToString();
  // 200.00 is more than the invoice owes and more than the 110.00 in hand, so it is refused
  // instead of being cut down to fit.
  const e2e::Screen& refused = r.snaps.at(3);
  EXPECT_NE(refused.Row(22).find("Paid To Much"), std::string::npos) << refused.ToString();
  EXPECT_NE(refused.Row(23).find("\xe2\x94\xa4   Redo The Amount Paid  \xe2\x94\x9c"),
            std::string::npos);
  // The refusal leaves the cursor on the same entry and the field usable: the 7.00 typed next is
  // accepted there.
  EXPECT_EQ(r.snaps.at(4).Text(5, 57, 11), "       7.00") << r.snaps.at(4).ToString();
  const e2e::Screen& give_up = r.snaps.at(5);
  EXPECT_TRUE(give_up.Contains("EXIT WILL MEAN NO PAYMENT")) << give_up.ToString();
  EXPECT_TRUE(give_up.Contains("[Y] to Exit [N] to Return"));

  // The work files are the terminal's; the shared files are as they were, with no log.
  EXPECT_EQ(DataFiles(t), before);
}

// Enter places the share an entry is offered: 100.00 on invoice 1, then the last 10.00 on invoice
// 2. With the money used up, the question whether to save comes by itself, and Y writes the
// payment to every file checked below.
TEST(AllocationScreenTest, EnterOnEachEntryThenYesSavesWhatWasPlaced) {
  e2e::Terminal t;
  WriteTwoInvoices(t);
  const e2e::RunResult r = t.Run("payment", e2e::Launch(),
                                 ToAllocationScreen() + "<Enter><Enter><Snap>Y" + kNoReceiptAndEnd);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  EXPECT_TRUE(r.snaps.at(1).Contains("Save Payment YES or NO")) << r.snaps.at(1).ToString();
  const auto payments = ReadRecords<PaymentRecord>(t, records::kPaymentDat);
  // One payment record is written for each invoice that got money, not one for the 110.00. The
  // size is asserted first because the lines after it index the vector.
  ASSERT_EQ(payments.size(), 2u);
  EXPECT_EQ(payments[0].amount_cents, 10000.0);
  EXPECT_EQ(payments[1].amount_cents, 1000.0);
  const auto totals = ReadRecords<InvoiceTotalRecord>(t, records::kInvoiceTot);
  EXPECT_EQ(totals[0].amount_owing_cents, 0.0);
  // Invoice 2 owed 2000 and got 1000, so 1000 is still owing and the same figure stands as its
  // last payment.
  EXPECT_EQ(totals[1].amount_owing_cents, 1000.0);
  EXPECT_EQ(totals[1].last_paid_cents, 1000.0);
  const auto lines = ReadRecords<InvoiceLineRecord>(t, records::kInvoiceDat);
  EXPECT_EQ(lines[0].paid_flag, 'Y');
  // The flag is set when an invoice is paid in full. Invoice 2 still owes 10.00, so its line keeps
  // the zero byte.
  EXPECT_EQ(lines[1].paid_flag, '\0');
  const auto accounts = ReadRecords<AccountTotalRecord>(t, records::kAccountTot);
  // 12000 less 11000 leaves 1000. The current bucket falls by the same 11000, since both invoices
  // are dated within it.
  EXPECT_EQ(accounts[0].current_cents, 1000.0);
  EXPECT_EQ(accounts[0].total_owing_cents, 1000.0);
  // The log has a single line for the whole 110.00, though two payment records were written, and
  // no receipt line because the receipt was declined.
  EXPECT_EQ(LogTexts(t), std::vector<std::string>{"Payment From Customer ACCT for $110:00"});
}

// ---- a payment not saved ----

// Why a payment in hand was not saved is told in a box of its own over the acceptance
// question and the BUILDING DATA box, on either screen; nothing is written, and the
// next customer can be taken.
TEST(PaymentNotSavedTest, TheBoxStandsOverTheBoxesBeforeItAndNothingIsWritten) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, as none of the setups below captures anything.
    void (*write)(const e2e::Terminal& t);
    std::string keys;  // after the customer is picked; the last <Snap> is checked
    const char* problem;
  };
  // The amount typed chooses the way taken: 120.00 pays both invoices whole and skips the
  // allocation screen, while 110.00 has to be placed there, which the two extra Enters do. Both
  // ways must end in the same box.
  const Case cases[] = {
      {"print.ter no receipt fits, the whole account paid",
       [](const e2e::Terminal& t) {
         WriteTwoInvoices(t);
         // This call has to follow WriteTwoInvoices, which writes settings of its own that would
         // otherwise replace these.
         WriteSettings(t, 2147483647);
       },
       "120<Enter>Y<Snap> <Esc>", "File Incomplete:- print.ter"},
      {"print.ter no receipt fits, placed on the allocation screen",
       [](const e2e::Terminal& t) {
         WriteTwoInvoices(t);
         WriteSettings(t, 2147483647);
       },
       "110<Enter>Y<Enter><Enter>Y<Snap> <Esc>", "File Incomplete:- print.ter"},
      {"an account total but no open invoice",
       [](const e2e::Terminal& t) {
         // The account owes 50.00 but no invoice total is written, so there is nothing to set the
         // payment against, although the amount itself is acceptable.
         WriteCustomers(t);
         WriteSettings(t);
         WriteRecords(t, records::kAccountTot, std::vector{Account("ACCT", 5000)});
       },
       "50<Enter>Y<Snap> <Esc>", "No Open Invoices For This Customer"},
      {"an open invoice total whose owing is NaN",
       [](const e2e::Terminal& t) {
         WriteTwoInvoices(t);
         // A comparison with NaN is false whichever way it is put, so a plain range check can let
         // it through. Invoice 1 stays good here and the bad record comes second, so the damage
         // has to stop the payment even when the first record reads well.
         InvoiceTotalRecord bad = Total("2", "ACCT", 20240302, 2000);
         bad.amount_owing_cents = std::numeric_limits<double>::quiet_NaN();
         WriteRecords(t, records::kInvoiceTot,
                      std::vector{Total("1", "ACCT", 20240301, 10000), bad});
       },
       "120<Enter>Y<Snap> <Esc>", "File Damaged:- invoice.tot"},
      {"an account whose total owing is NaN",
       [](const e2e::Terminal& t) {
         WriteTwoInvoices(t);
         // This damage is told as soon as the customer is picked, so the keys take the snapshot at
         // once, with no amount and no Y before it.
         AccountTotalRecord bad = Account("ACCT", 12000);
         bad.total_owing_cents = std::numeric_limits<double>::quiet_NaN();
         WriteRecords(t, records::kAccountTot, std::vector{bad});
       },
       "<Snap> <Esc>", "File Damaged:- account.tot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::Terminal t;
    c.write(t);
    const auto before = DataFiles(t);
    const e2e::RunResult r = t.Run("payment", e2e::Launch(), Pick("ACCT") + c.keys, Printer(t));
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
    ASSERT_GE(r.snaps.size(), 2u);
    // Counted from the end, so the checked box is found however many snapshots came before it; the
    // last entry is the one after the box.
    ExpectNotSavedBox(r.snaps.at(r.snaps.size() - 2), c.problem);
    // Back at the customer section for the next customer.
    EXPECT_TRUE(r.screen().Contains(" CUSTOMER SECTION ")) << r.screen().ToString();
    // The data files and the printer's output are checked apart: a receipt already printed for a
    // payment that was not saved would leave the data files unchanged.
    EXPECT_EQ(DataFiles(t), before);
    EXPECT_FALSE(t.Exists("lpt1.out"));
  }
}

// ---- bucket taken off ----

TEST(PaymentSaveBucketTest, AnInvoiceDatedOnItsBucketsEndLowersOnlyTheTotal) {
  // The account starts with 5000 current and 3000 in days30, and 5000 is paid on invoice 1, so the
  // total ends at 3000 in every row while the date decides which bucket falls. Dated 30 March, the
  // current bucket goes from 5000 to 0. Dated 28 February, days30 goes from 3000 to -2000: a
  // bucket may fall below zero and nothing is moved over from another one.
  struct Case {
    int32_t invoice_date;
    double current, days30, total;
  } cases[] = {
      {20240331, 5000, 3000, 3000},  // on current_end_date: no bucket
      {20240330, 0, 3000, 3000},     // before it: the current bucket
      {20240229, 0, 3000, 3000},     // on days30_end_date, before current_end_date: current
      {20240228, 5000, -2000, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.invoice_date);
    e2e::Terminal t;
    WriteCustomers(t);
    WriteSettings(t);
    WriteRecords(t, records::kAccountTot, std::vector{Account("ACCT", 5000, 3000)});
    // Invoice 1 owes exactly the 50.00 paid, so the first Enter uses up the money and invoice 2
    // gets nothing; its date therefore has no part in the result.
    WriteRecords(
        t, records::kInvoiceTot,
        std::vector{Total("1", "ACCT", c.invoice_date, 5000), Total("2", "ACCT", 20240301, 3000)});
    // 50.00 of 80.00: by hand, Enter on the first entry, Down... Enter takes its share.
    const e2e::RunResult r = t.Run("payment", e2e::Launch(),
                                   Pick("ACCT") + "50<Enter>Y<Enter><Enter>Y" + kNoReceiptAndEnd);
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
    const auto a = ReadRecords<AccountTotalRecord>(t, records::kAccountTot).at(0);
    EXPECT_EQ(a.current_cents, c.current);
    EXPECT_EQ(a.days30_cents, c.days30);
    EXPECT_EQ(a.total_owing_cents, c.total);
  }
}

// ---- the deposit used ----

// CASHD has a docket out and deposits of 10.00 (all claimed), 20.00 and 40.00: 60.00
// held; it owes 50.00.
void WriteDepositCustomer(const e2e::Terminal& t, int64_t owing = 5000) {
  // The account, the invoice total and the invoice line all take the same owing figure, so they
  // agree whatever the caller passes.
  WriteCustomers(t);
  WriteSettings(t);
  WriteRecords(t, records::kAccountTot, std::vector{Account("CASHD", owing)});
  WriteRecords(t, records::kInvoiceTot, std::vector{Total("20", "CASHD", 20240301, owing)});
  WriteRecords(t, records::kInvoiceDat, std::vector{Line("20", 'D', "CASHD", owing)});
  // The order matters to the tests: the first two records, one used up and one of another
  // customer, must keep their bytes, and the claims are looked for in the third and fourth.
  WriteRecords(t, records::kDepositDat,
               std::vector{Deposit("CASHD", 1000, 1000), Deposit("ACCT", 7000, 0),
                           Deposit("CASHD", 2000, 0), Deposit("CASHD", 4000, 0)});
  WriteRecords(
      t, records::kAccoutDat,
      std::vector{GoodsOut("CASHD", false), GoodsOut("ACCT", false), GoodsOut("CASHD", true)});
}

// The 50 is typed as the deposit taken and the 0 as the further money paid. The claim goes through
// the customer's deposits in file order: the used-up one is passed over, 20.00 empties the next,
// and the last 30.00 comes from the one of 40.00.
TEST(PaymentDepositTest, FiftyTakenFromTheDepositsIsClaimedTwentyThenThirty) {
  e2e::Terminal t;
  WriteDepositCustomer(t);
  const std::string deposits_before = t.ReadDataFile(records::kDepositDat);
  const e2e::RunResult r =
      t.Run("payment", e2e::Launch(),
            Pick("CASHD") + "<Snap>50<Enter><Snap>0<Enter>Y" + kNoReceiptAndEnd);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  const e2e::Screen& box = r.snaps.at(1);
  EXPECT_EQ(box.Text(15, 57, 22), "Deposit Held     60.00") << box.ToString();
  EXPECT_EQ(box.Text(17, 57, 19), "Dockets still Owing");
  EXPECT_EQ(box.Text(21, 57, 10), "Dep Taken ");
  const e2e::Screen& taken = r.snaps.at(2);
  EXPECT_EQ(taken.Text(21, 57, 22), "Dep Taken        50.00") << taken.ToString();
  // 60.00 held less the 50.00 taken.
  EXPECT_EQ(taken.Text(22, 57, 22), "Remaining        10.00");

  const auto deposits = ReadRecords<DepositRecord>(t, records::kDepositDat);
  ASSERT_EQ(deposits.size(), 4u);
  // The claimed-out record and the other customer's are not written at all.
  EXPECT_EQ(t.ReadDataFile(records::kDepositDat).substr(0, 2 * 63),
            deposits_before.substr(0, 2 * 63));
  EXPECT_EQ(deposits[2].claimed_cents, 2000);
  EXPECT_EQ(deposits[2].date_claimed, 20240312);
  // 3000 of 4000 is claimed, so 10.00 stays free, the same as the Remaining figure shown on the
  // screen.
  EXPECT_EQ(deposits[3].claimed_cents, 3000);
  EXPECT_EQ(deposits[3].date_claimed, 20240312);
  const auto payments = ReadRecords<PaymentRecord>(t, records::kPaymentDat);
  ASSERT_EQ(payments.size(), 1u);
  // What is taken from the deposit is recorded as an ordinary payment, even though no further
  // money was paid.
  EXPECT_EQ(payments[0].amount_cents, 5000.0);
}

TEST(PaymentDepositTest, ADepositAboveWhatIsHeldIsRefused) {
  struct Case {
    const char* typed;
    const char* why;
  } cases[] = {
      // 70.00 is below the 100.00 owed but above the 60.00 held.
      {"70", "above the deposit held"},
      // 42949673.96 is 2^32 + 100 cents: cut to 32 bits it would pass as 1.00.
      {"42949673.96", "past the 32-bit deposit fields"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    e2e::Terminal t;
    // Owing is raised to 100.00 so that 70.00 can be refused for one reason only, the 60.00 held;
    // at the usual 50.00 it would also be more than is owed.
    WriteDepositCustomer(t, 10000);
    const auto before = DataFiles(t);
    const e2e::RunResult r =
        t.Run("payment", e2e::Launch(), Pick("CASHD") + c.typed + "<Enter><Snap> <Esc><Esc>");
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
    const e2e::Screen& s = r.snaps.at(1);
    EXPECT_NE(s.Row(22).find("Paid To Much"), std::string::npos) << s.ToString();
    // Both refused amounts are given up with Esc, so neither a claim nor a payment may have
    // reached the files.
    EXPECT_EQ(DataFiles(t), before);
  }
}

}  // namespace
}  // namespace payment_test
