// dockets, whole program: the customer section, the acceptance of a docket (ledger
// lines, deposit, immediate invoice, account totals, printed documents) and its abort.
//
// The files a run leaves are read back byte by byte at the offsets of the record
// layouts, so these tests also check the layouts the program writes independently of
// its own encoders.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/e2e/fixture.h"
#include "platform/files.h"
#include "records/account_total.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/product.h"
#include "records/test_support.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/tmux.h"
#include "counter/dockets/tests/company.h"

namespace {

using records::PadTo;

using namespace dockets_company;

TEST(DocketAcceptanceTest, HireDocketForAccountCustomer) {
  e2e::Terminal t;
  WriteCompany(t);
  t.WriteFile("invoi.001", WorkLine(P("DRILL01"), 'H', 4500, 2));

  const e2e::RunResult r =
      t.Run("dockets", e2e::Launch(),
            FinishAndPick("ACCT") + NoDeliveryOrder("po1") + "<Enter><Snap>Y" + kPrintedAndDone,
            Printer(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;

  // The section at the acceptance question.
  // (The picker's last screen is among the snapshots too.)
  const e2e::Screen* question = nullptr;
  for (const e2e::Screen& snap : r.snaps) {
    if (snap.Contains("DOCKET ACCEPT")) question = &snap;
  }
  ASSERT_NE(question, nullptr);
  const e2e::Screen& q = *question;
  EXPECT_EQ(q.Text(16, 2, 26), "Customer Code:- ACCT      ") << q.ToString();
  EXPECT_EQ(q.Text(17, 2, 16), "ACCOUNT BUILDERS");
  EXPECT_EQ(q.Text(23, 2, 37), "Job No:-          Order No.PO1       ");
  EXPECT_EQ(q.Text(16, 42, 14), "Deliver Code:-");
  EXPECT_EQ(q.Text(22, 42, 20), "DOCKET No.:-       1");
  EXPECT_EQ(q.Text(23, 42, 35), "DOCKET ACCEPT  [Y] = Yes  [N] = No ");
  EXPECT_EQ(q.Attr(23, 42), e2e::Attribute(15, 4));
  EXPECT_EQ(q.Attr(16, 18), e2e::Attribute(15, 1));
  EXPECT_TRUE(
      q.Row(25).find("Press the <Y> key to accept this Invoice or the <N> key to Abort Invoice") !=
      std::string::npos);
  EXPECT_FALSE(q.Contains("Deposit."));

  const std::string idx = t.ReadDataFile("docket.idx");
  ASSERT_EQ(idx.size(), 12u);
  EXPECT_EQ(idx.substr(0, 7), "      1");
  EXPECT_EQ(I32At(idx, 8), 1);

  const std::string dat = t.ReadDataFile("docket.dat");
  ASSERT_EQ(dat.size(), kDocketLineLen);
  EXPECT_EQ(t.ReadDataFile("accout.dat"), dat);
  EXPECT_EQ(dat.substr(0, 7), "      1");
  EXPECT_EQ(dat.substr(7, 10), PadTo("", 10));       // job
  EXPECT_EQ(dat.substr(17, 10), PadTo("ACCT", 10));  // customer
  EXPECT_EQ(dat.substr(27, 10), PadTo("", 10));      // deliver code
  EXPECT_EQ(dat.substr(37, 10), PadTo("DRILL01", 10));
  EXPECT_EQ(dat.substr(47, 23), PadTo("HAMMER DRILL", 23));
  EXPECT_EQ(dat[70], 'H');
  EXPECT_EQ(I32At(dat, 71), 4500);
  EXPECT_EQ(I32At(dat, 75), 2);
  EXPECT_EQ(dat[79], 'D');
  EXPECT_EQ(I32At(dat, 80), 25000);
  EXPECT_EQ(I32At(dat, 84), 20240312);
  EXPECT_EQ(I32At(dat, 88), 20240312);
  EXPECT_EQ(I16At(dat, 92), 1030);
  EXPECT_EQ(I32At(dat, 94), 0);
  EXPECT_EQ(dat.substr(108, 7), "       ");
  EXPECT_EQ(I16At(dat, 115), 7);
  EXPECT_EQ(dat[119], ' ');
  EXPECT_EQ(dat.substr(120, 10), PadTo("PO1", 10));
  EXPECT_EQ(dat[130], '\0');

  EXPECT_FALSE(t.DataExists("deposit.dat"));
  EXPECT_FALSE(t.DataExists("invoice.idx"));
  EXPECT_EQ(t.ReadFile("invoi.001"), "");  // the next docket starts empty
  EXPECT_FALSE(t.Exists("inv.001"));

  const std::string printed = t.ReadFile("lpt1.out");
  EXPECT_EQ(CountOf(printed, "\r\f"), 1);
  EXPECT_EQ(CountOf(printed, "Docket No.|1\r\n"), 1);
  EXPECT_EQ(CountOf(printed, "INVOICED TO"), 0);
  EXPECT_EQ(LogTexts(t), (std::vector<std::string>{"Created Delivery Docket       1",
                                                   "Printed Above Delivery Docket &/or Invoice"}));
}

// The printer receives, byte for byte: the chooser's probe line, the invoice page, then
// the delivery docket page, each under the owner's letterhead, every line ended by CR
// LF and every page by CR and form feed.
TEST(DocketAcceptanceTest, PrintedInvoiceAndDocketUnderTheLetterheadByteForByte) {
  e2e::Terminal t;
  WriteCompany(t, "Y\r\n 66 \r\n1N1\r\n");
  t.WriteFile("invoi.001",
              WorkLine(P("BLADE9"), 'S', 495, 10) + WorkLine(P("DRILL01"), 'H', 4500, 2));

  // Enter at the Extra Deposit box, menu 9 "Billed from Today", Y.
  const e2e::RunResult r =
      t.Run("dockets", e2e::Launch(),
            FinishAndPick("CASHZ") + NoDeliveryOrder("po7") + "<Enter><Enter>Y" + kPrintedAndDone,
            Printer(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;

  const std::string rule(79, '=');
  const auto blanks = [](size_t n) { return std::string(n, ' '); };
  const std::vector<std::string> letterhead = {
      blanks(34) + "OWNER LINE 1",
      blanks(32) + std::string(16, '*'),
      blanks(34) + "OWNER LINE 3",
      blanks(34) + "OWNER LINE 4",
      blanks(25) + "OWNER LINE 5     OWNER LINE 6",
      blanks(20) + "Ph:- OWNER LINE 7     Fax:- OWNER LINE 8",
      blanks(29) + "ACN No. OWNER LINE 13",
      rule,
  };
  std::vector<std::string> want = {""};  // the probe
  const auto add = [&want](const std::vector<std::string>& lines) {
    want.insert(want.end(), lines.begin(), lines.end());
  };
  const auto empties = [&want](int n) { want.insert(want.end(), static_cast<size_t>(n), ""); };

  add(letterhead);
  add({
      blanks(17) + "INVOICED TO",
      blanks(16) + "*************",
      blanks(16) + "CASH NO DISCOUNT              " + blanks(8) + "Job Number ",
      blanks(16) + "1 MAIN ST                     ",
      blanks(16) + "GREENVALE                     ",
      blanks(16) + "N.S.W     2150    ",
      rule,
      "Cust Fax|9631 4411" + blanks(11) + "Inv Date.|12 MAR 2024" + blanks(7) + "Invoice No.|1",
      "Cust Ph |9631 4410" + blanks(39) + "Cust Code:-|CASHZ     ",
      rule,
      "Doc/ret  Product                               Unit                      Line",
      "Number    Code      Product Name               Price    Days    Qty      Price",
      rule,
      "D      1 BLADE9     SAW BLADE 9 INCH      S    4.95       0      10       49.50",
  });
  empties(56 - 23);
  add({rule, blanks(47) + "Invoice Total :- $         49.50", blanks(65) + std::string(14, '=')});
  empties(3);
  add({"\r\f"});

  add(letterhead);
  add({
      blanks(17) + "DELIVER TO",
      blanks(16) + "*************",
      blanks(16) + "CASH NO DISCOUNT              ",
      blanks(16) + "1 MAIN ST                     ",
      blanks(16) + "GREENVALE                     ",
      blanks(16) + "N.S.W     2150    ",
      rule,
      "Cust Fax|9631 4411" + blanks(15) + "Date.|12 MAR 2024" + blanks(7) + " Docket No.|1",
      "Cust Ph |9631 4410" + blanks(11) + "Order No.|PO7       " + blanks(8) +
          "Cust Code:-|CASHZ     ",
      rule,
      blanks(33) + "Sale  Replace   Unit",
      "Code       Product Name          Type   Price    Price Per    Qty    Unit Cost",
      rule,
      "BLADE9     SAW BLADE 9 INCH        S    15.00     4.95         10        49.50",
      "DRILL01    HAMMER DRILL            H   250.00    45.00 D        2        90.00",
  });
  empties(55 - 26);
  add({blanks(57) + "Deposit Taken     0.00", rule,
       "Above Goods Received in Good Order on Behalf of Above Named Client", "",
       "Name " + std::string(25, '_') + " Signed " + std::string(25, '_'), "\r\f"});

  std::string bytes;
  for (const std::string& line : want) bytes += line + "\r\n";
  const std::string printed = t.ReadFile("lpt1.out");
  EXPECT_EQ(printed, bytes);
  if (printed != bytes) {  // the first line that differs, for the failure message
    size_t at = 0;
    while (at < printed.size() && at < bytes.size() && printed[at] == bytes[at]) ++at;
    ADD_FAILURE() << "first difference at byte " << at << ": printed ["
                  << printed.substr(printed.rfind('\n', at) + 1, 90) << "] wanted ["
                  << bytes.substr(bytes.rfind('\n', at) + 1, 90) << "]";
  }
}

// Twelve lines whose only sale lines are the first two: the sales are not among the
// last ten lines shown, so menu 8 is not offered and they are left for the monthly
// invoicing. Any key but Y or N at the question beeps and asks menu 9 again.
TEST(DocketAcceptanceTest, SalesAboveTheLastTenLinesAreLeftForMonthlyAndOtherKeysAskAgain) {
  e2e::Terminal t;
  WriteCompany(t);
  std::string work = WorkLine(P("BLADE9"), 'S', 495, 1) + WorkLine(P("GENSET"), 'S', 12000, 1);
  for (int i = 0; i < 10; ++i) work += WorkLine(P("DRILL01"), 'H', 4500, 1);
  t.WriteFile("invoi.001", work);
  e2e::RunOptions options = Printer(t);
  options.env.push_back({"TOKA_BEEPS", t.Path("beeps")});

  // Menu 9 "or Tommorow" (were menu 8 shown, this would take "Invoice Now"), a wrong
  // key, then menu 9 "Billed from Today" and Y.
  const std::string before = FinishAndPick("ACCT") + NoDeliveryOrder("");
  const e2e::RunResult r =
      t.Run("dockets", e2e::Launch(), before + "<Down><Enter>x<Enter>Y" + kPrintedAndDone, options);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;

  const std::vector<std::string> lines = Records(t.ReadDataFile("docket.dat"), kDocketLineLen);
  ASSERT_EQ(lines.size(), 12u);
  for (const std::string& line : lines) {
    EXPECT_EQ(line[119], ' ');
    EXPECT_EQ(I32At(line, 88), 20240312);  // the second answer to menu 9 counts
  }
  EXPECT_FALSE(t.DataExists("invoice.idx"));
  const std::string x_read = std::to_string(before.size() + std::string("<Down><Enter>x").size());
  EXPECT_EQ(t.ReadFile("beeps"), x_read + "\n");
}

TEST(DocketAcceptanceTest, CashCustomerWithHireAndSaleGetsDepositAndInvoice) {
  e2e::Terminal t;
  WriteCompany(t);
  t.WriteFile("invoi.001", WorkLine(P("BLADE9"), 'S', 495, 10));

  // A hire line added; deposit box: a bad amount ("Numbers Only"), then 12.5; menu 9:
  // or Tomorrow.
  const e2e::RunResult r =
      t.Run("dockets", e2e::Launch(),
            kEnterTwoDrills + FinishAndPick("CASHZ") + NoDeliveryOrder("") +
                "5X<Enter><Enter>12.5<Enter>" + "<Down><Enter>Y" + kPrintedAndDone,
            Printer(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;

  const std::string dat = t.ReadDataFile("docket.dat");
  ASSERT_EQ(dat.size(), 2 * kDocketLineLen);
  EXPECT_EQ(Rec(dat, kDocketLineLen, 1)[119], 'Y');  // sale invoiced now
  EXPECT_EQ(Rec(dat, kDocketLineLen, 2)[119], ' ');  // hire line open
  EXPECT_EQ(I32At(Rec(dat, kDocketLineLen, 2), 84), 20240312);
  EXPECT_EQ(I32At(Rec(dat, kDocketLineLen, 2), 88), 20240313);  // billed from tomorrow
  EXPECT_EQ(I32At(ProductRec(t, "products.dat", "DRILL01"), 73), 5);

  const std::string dep = t.ReadDataFile("deposit.dat");
  ASSERT_EQ(dep.size(), kDepositLen);
  EXPECT_EQ(I32At(dep, 0), 20240312);
  EXPECT_EQ(dep.substr(4, 7), "      1");
  EXPECT_EQ(dep.substr(11, 10), PadTo("CASHZ", 10));
  EXPECT_EQ(dep.substr(21, 30), PadTo("CASH NO DISCOUNT", 30));
  EXPECT_EQ(I32At(dep, 51), 1250);
  EXPECT_EQ(I32At(dep, 55), 0);
  EXPECT_EQ(I32At(dep, 59), 0);

  const std::string iidx = t.ReadDataFile("invoice.idx");
  ASSERT_EQ(iidx.size(), 12u);
  EXPECT_EQ(iidx.substr(0, 7), "      1");
  EXPECT_EQ(I32At(iidx, 8), 1);

  const std::string line = t.ReadDataFile("invoice.dat");
  ASSERT_EQ(line.size(), kInvoiceLineLen);
  EXPECT_EQ(line.substr(0, 7), "      1");
  EXPECT_EQ(line[7], 'D');
  EXPECT_EQ(line.substr(8, 7), "      1");
  EXPECT_EQ(I32At(line, 15), 20240312);
  EXPECT_EQ(line.substr(19, 10), PadTo("CASHZ", 10));
  EXPECT_EQ(line.substr(39, 10), PadTo("BLADE9", 10));
  EXPECT_EQ(line[72], 'S');
  EXPECT_EQ(I32At(line, 73), 495);
  EXPECT_EQ(I32At(line, 77), 10);
  EXPECT_EQ(line[81], ' ');
  EXPECT_EQ(F64At(line, 82), 4950.0);
  EXPECT_EQ(I16At(line, 90), 0);
  EXPECT_EQ(I32At(line, 92), 20240312);
  EXPECT_EQ(I16At(line, 96), 7);
  EXPECT_EQ(line[100], '\0');

  const std::string tot = t.ReadDataFile("invoice.tot");
  ASSERT_EQ(tot.size(), kInvoiceTotalLen);
  EXPECT_EQ(F64At(tot, 21), 4950.0);
  EXPECT_EQ(F64At(tot, 37), 4950.0);
  EXPECT_EQ(I32At(tot, 57), 1);

  const std::string acc = t.ReadDataFile("account.tot");
  ASSERT_EQ(acc.size(), kAccountLen);
  EXPECT_EQ(acc.substr(0, 10), PadTo("CASHZ", 10));
  EXPECT_EQ(F64At(acc, 76), 4950.0);
  EXPECT_EQ(I32At(acc, 84), 20240331);
  EXPECT_EQ(F64At(acc, 88), 4950.0);

  // The invoice first, then the docket.
  const std::string printed = t.ReadFile("lpt1.out");
  EXPECT_EQ(CountOf(printed, "\r\f"), 2);
  EXPECT_LT(printed.find("INVOICED TO"), printed.find("DELIVER TO"));
  EXPECT_EQ(CountOf(printed, "Date for Invoicing purposes is:- 13-03-2024"), 1);
  EXPECT_EQ(CountOf(printed, "Deposit Taken    12.50"), 1);
  EXPECT_EQ(LogTexts(t), (std::vector<std::string>{"Immediate Invoice       1 for CASHZ",
                                                   "Created Delivery Docket       1",
                                                   "Printed Above Delivery Docket &/or Invoice"}));
}

TEST(DocketAcceptanceTest, DiscountInvoiceWritesDiscountRecordFirstAndInsertsAccount) {
  e2e::Terminal t;
  WriteCompany(t);
  t.WriteFile("invoi.001",
              WorkLine(P("BLADE9"), 'S', 495, 10) + WorkLine(P("GENSET"), 'S', 12000, 1));
  // Accounts on either side of the new customer's code.
  std::string acc;
  for (const char* code : {"AAA", "DDD"}) {
    records::AccountTotalRecord rec;
    rec.customer_code = code;
    rec.customer_name = code;
    rec.current_cents = 100;
    rec.total_owing_cents = 100;
    acc += records::test::Encoded(rec);
  }
  t.WriteDataFile("account.tot", acc);

  const e2e::RunResult r = t.Run(
      "dockets", e2e::Launch(),
      FinishAndPick("CASHY") + NoDeliveryOrder("") + "<Enter>Y" + kPrintedAndDone, Printer(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;

  const std::string tot = t.ReadDataFile("invoice.tot");
  ASSERT_EQ(tot.size(), 2 * kInvoiceTotalLen);
  EXPECT_EQ(F64At(Rec(tot, kInvoiceTotalLen, 1), 21), -1695.0);
  EXPECT_EQ(F64At(Rec(tot, kInvoiceTotalLen, 1), 37), -1695.0);
  EXPECT_EQ(F64At(Rec(tot, kInvoiceTotalLen, 2), 21), 16950.0);
  EXPECT_EQ(F64At(Rec(tot, kInvoiceTotalLen, 2), 37), 16950.0);

  const std::string after = t.ReadDataFile("account.tot");
  ASSERT_EQ(after.size(), 3 * kAccountLen);
  EXPECT_EQ(Rec(after, kAccountLen, 1), Rec(acc, kAccountLen, 1));
  EXPECT_EQ(Rec(after, kAccountLen, 3), Rec(acc, kAccountLen, 2));
  const std::string added = Rec(after, kAccountLen, 2);
  EXPECT_EQ(added.substr(0, 10), PadTo("CASHY", 10));
  EXPECT_EQ(added.substr(10, 30), PadTo("CASH WITH DISCOUNT", 30));
  EXPECT_EQ(F64At(added, 76), 15255.0);
  EXPECT_EQ(F64At(added, 88), 15255.0);

  const std::string printed = t.ReadFile("lpt1.out");
  EXPECT_EQ(CountOf(printed, "Discount Amt :- $         16.95"), 1);
  EXPECT_EQ(CountOf(printed, "Amount Owing :- $        152.55"), 1);
  EXPECT_EQ(CountOf(printed, "DELIVER TO"), 0);  // no hire lines: no docket printed
  EXPECT_FALSE(t.DataExists("deposit.dat"));
}

TEST(DocketAcceptanceTest, DeliveryCodeOfAnotherCustomerPrintsBothAddresses) {
  e2e::Terminal t;
  WriteCompany(t);
  t.WriteFile("invoi.001", WorkLine(P("DRILL01"), 'H', 4500, 2));

  // Menu 5 " DELIVERY CODE ": CASHZ through the customer picker.
  const e2e::RunResult r = t.Run(
      "dockets", e2e::Launch(),
      FinishAndPick("ACCT") + "<Down><Enter>CASHZ<Enter><Enter><Enter><Enter>Y" + kPrintedAndDone,
      Printer(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;

  const std::string dat = t.ReadDataFile("docket.dat");
  ASSERT_EQ(dat.size(), kDocketLineLen);
  EXPECT_EQ(dat.substr(17, 10), PadTo("ACCT", 10));
  EXPECT_EQ(dat.substr(27, 10), PadTo("CASHZ", 10));
  EXPECT_EQ(dat.substr(7, 10), PadTo("", 10));
  const std::string printed = t.ReadFile("lpt1.out");
  EXPECT_EQ(CountOf(printed, "                 DELIVER TO                      INVOICE TO\r\n"), 1);
  EXPECT_EQ(CountOf(printed, "                CASH NO DISCOUNT                ACCOUNT BUILDERS"),
            1);
}

TEST(DocketAcceptanceTest, SaleOnlyLeftForMonthlyIsWrittenButNotPrintedOrLogged) {
  e2e::Terminal t;
  WriteCompany(t);
  t.WriteFile("invoi.001", WorkLine(P("BLADE9"), 'S', 495, 10));

  // Menu 8 is offered (account customer, a sale line shown): Spool to Monthly.
  const e2e::RunResult r =
      t.Run("dockets", e2e::Launch(),
            FinishAndPick("ACCT") + NoDeliveryOrder("") + "<Enter><Enter>Y" + kDone, Printer(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;

  const std::string dat = t.ReadDataFile("docket.dat");
  ASSERT_EQ(dat.size(), kDocketLineLen);
  EXPECT_EQ(dat[119], ' ');
  EXPECT_EQ(t.ReadDataFile("accout.dat"), dat);
  EXPECT_FALSE(t.DataExists("invoice.idx"));
  EXPECT_FALSE(t.Exists("lpt1.out"));
  EXPECT_FALSE(t.DataExists("7.log"));
  EXPECT_EQ(t.ReadFile("invoi.001"), "");  // the next docket starts empty
}

TEST(DocketAcceptanceTest, AbortPutsStockBackInBothCopies) {
  e2e::Terminal t;
  WriteCompany(t);  // DRILL01: 7 available, 3 on hire and hired (the docket's 3 are out)
  t.WriteFile("invoi.001", WorkLine(P("DRILL01"), 'H', 4500, 3));

  const e2e::RunResult r =
      t.Run("dockets", e2e::Launch(),
            FinishAndPick("ACCT") + NoDeliveryOrder("") + "<Enter>N" + kDone, Printer(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;

  for (const char* file : {"products.dat", "p1.dat"}) {
    const std::string drill = ProductRec(t, file, "DRILL01");
    EXPECT_EQ(I32At(drill, 73), 10) << file;
    EXPECT_EQ(I32At(drill, 160), 0) << file;
    EXPECT_EQ(I32At(drill, 164), 0) << file;
  }
  EXPECT_FALSE(t.DataExists("docket.idx"));
  EXPECT_FALSE(t.DataExists("docket.dat"));
  EXPECT_EQ(t.ReadFile("invoi.001"), "");  // the next docket starts empty
  EXPECT_FALSE(t.DataExists("7.log"));
}

TEST(DocketAcceptanceTest, TwoCopiesPrintTwiceAndWriteOnce) {
  e2e::Terminal t;
  WriteCompany(t, "N\r\n 66 \r\n2N1\r\n");
  t.WriteFile("invoi.001", WorkLine(P("BLADE9"), 'S', 495, 10));

  const e2e::RunResult r = t.Run("dockets", e2e::Launch(),
                                 kEnterTwoDrills + FinishAndPick("CASHZ") + NoDeliveryOrder("") +
                                     "<Enter>" + "<Enter>Y" + kPrintedAndDone,
                                 Printer(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;

  EXPECT_EQ(t.ReadDataFile("invoice.dat").size(), kInvoiceLineLen);
  EXPECT_EQ(t.ReadDataFile("invoice.tot").size(), kInvoiceTotalLen);
  EXPECT_EQ(F64At(t.ReadDataFile("account.tot"), 88), 4950.0);
  EXPECT_EQ(t.ReadDataFile("docket.dat").size(), 2 * kDocketLineLen);
  const std::string printed = t.ReadFile("lpt1.out");
  EXPECT_EQ(CountOf(printed, "\r\f"), 4);
  EXPECT_EQ(CountOf(printed, "INVOICED TO"), 2);
  EXPECT_EQ(CountOf(printed, "DELIVER TO"), 2);
  EXPECT_LT(printed.rfind("INVOICED TO"), printed.find("DELIVER TO"));
  EXPECT_EQ(LogTexts(t),
            (std::vector<std::string>{
                "Immediate Invoice       1 for CASHZ", "Immediate Invoice       1 for CASHZ",
                "Created Delivery Docket       1", "Printed Above Delivery Docket &/or Invoice"}));
}

TEST(DocketAcceptanceTest, MissingSettingsFileStopsBeforeAnythingIsWritten) {
  for (const char* missing : {"print.ter", "toka.dat"}) {
    e2e::Terminal t;
    WriteCompany(t);
    if (std::string_view(missing) == "print.ter") {
      t.Remove("print.ter");
    } else {
      t.WriteDataFile("toka.dat", "ONLY\r\nTHREE\r\nLINES\r\n");
    }
    const std::string work = WorkLine(P("DRILL01"), 'H', 4500, 2);
    t.WriteFile("invoi.001", work);

    const e2e::RunResult r =
        t.Run("dockets", e2e::Launch(),
              FinishAndPick("ACCT") + NoDeliveryOrder("") + "<Enter>Y<Enter>", Printer(t));
    EXPECT_NE(r.status, e2e::kStatusNormal);
    EXPECT_TRUE(r.screen().Contains(missing)) << r.screen().ToString();
    EXPECT_EQ(t.ReadFile("invoi.001"), work);
    EXPECT_FALSE(t.DataExists("docket.idx"));
    EXPECT_FALSE(t.DataExists("docket.dat"));
    EXPECT_FALSE(t.DataExists("7.log"));
  }
}

// ---- several terminals on one data directory ----

// A terminal of its own whose "menu.con" names `shared`'s data directory (it runs on a
// suffix of its own).
void JoinCompany(const e2e::Terminal& t, const e2e::Terminal& shared) {
  t.WriteMenuCon({shared.data_dir()});
  t.WriteFile("print.ter", kPrintTer);
}

std::vector<std::unique_ptr<e2e::Terminal>> JoinTerminals(const e2e::Terminal& shared, int n) {
  std::vector<std::unique_ptr<e2e::Terminal>> terms;
  for (int i = 0; i < n; ++i) {
    terms.push_back(std::make_unique<e2e::Terminal>());
    JoinCompany(*terms.back(), shared);
  }
  return terms;
}

// Starts dockets with `keys` on every terminal (the first on suffix "001", the next on
// "002", ...) while another terminal holds the number index `held` (allocating a
// number): all of them queue behind the busy box once they have answered the acceptance
// (the last Y of `keys`), then go at once when it is released. Each run must end
// normally.
void RunBehindHeldIndex(const e2e::Terminal& shared, const char* held,
                        const std::vector<std::unique_ptr<e2e::Terminal>>& terms,
                        const std::string& keys) {
  std::vector<e2e::Process> running;
  {
    auto holder =
        shared.Hold(shared.DataPath(held), platform::Access::kReadWrite, platform::Deny::kWrite);
    for (size_t i = 0; i < terms.size(); ++i) {
      running.push_back(terms[i]->Start("dockets", LaunchOn(SuffixOf(static_cast<int>(i) + 1)),
                                        keys, Printer(*terms[i])));
    }
    for (auto& p : running) EXPECT_TRUE(p.WaitForKeysRead(keys.rfind('Y') + 1));
  }
  for (auto& p : running) {
    const e2e::RunResult r = p.Wait();
    EXPECT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  }
}

// Documents numbered 1 to n in the number index `index_file`, each pointing at a line
// of `data_file` (records of `length`) that carries its number.
void ExpectNumberedOneToN(const e2e::Terminal& shared, const char* index_file,
                          const char* data_file, size_t length, int n) {
  const std::vector<std::string> index = Records(shared.ReadDataFile(index_file), 12);
  const std::vector<std::string> lines = Records(shared.ReadDataFile(data_file), length);
  ASSERT_EQ(index.size(), static_cast<size_t>(n));
  ASSERT_EQ(lines.size(), static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const std::string number = PadTo("", 6) + std::to_string(i + 1);
    EXPECT_EQ(index[i].substr(0, 7), number);
    const int32_t first = I32At(index[i], 8);
    ASSERT_GE(first, 1);
    ASSERT_LE(first, n);
    EXPECT_EQ(lines[static_cast<size_t>(first - 1)].substr(0, 7), number);
  }
}

TEST(DocketConcurrencyTest, FourTerminalsAcceptingAtOnceGetNumbersOneToFour) {
  e2e::Terminal shared;
  WriteCompany(shared);
  const auto terms = JoinTerminals(shared, 4);
  const std::string keys = "<Enter>DRILL01<Enter><Enter><Enter>1<Enter>Y" + FinishAndPick("ACCT") +
                           NoDeliveryOrder("") + "<Enter>Y" + kPrintedAndDone;
  RunBehindHeldIndex(shared, "docket.idx", terms, keys);

  ExpectNumberedOneToN(shared, "docket.idx", "docket.dat", kDocketLineLen, 4);
  EXPECT_EQ(shared.ReadDataFile("accout.dat"), shared.ReadDataFile("docket.dat"));
  for (const char* file : {"products.dat", "p1.dat"}) {
    const std::string drill = ProductRec(shared, file, "DRILL01");
    EXPECT_EQ(I32At(drill, 73), 7 - 4) << file;
    EXPECT_EQ(I32At(drill, 160), 3 + 4) << file;
    EXPECT_EQ(I32At(drill, 164), 3 + 4) << file;
  }
}

TEST(DocketConcurrencyTest, TwoTerminalsInvoicingAtOnceGetConsecutiveInvoiceNumbers) {
  e2e::Terminal shared;
  WriteCompany(shared);
  const auto terms = JoinTerminals(shared, 2);
  for (int i = 0; i < 2; ++i) {
    terms[i]->WriteFile(WorkFileOf(SuffixOf(i + 1)), WorkLine(P("BLADE9"), 'S', 495, i + 1));
  }
  const std::string keys =
      FinishAndPick("CASHZ") + NoDeliveryOrder("") + "<Enter>Y" + kPrintedAndDone;
  RunBehindHeldIndex(shared, "invoice.idx", terms, keys);

  ExpectNumberedOneToN(shared, "invoice.idx", "invoice.dat", kInvoiceLineLen, 2);
  EXPECT_EQ(Records(shared.ReadDataFile("invoice.tot"), kInvoiceTotalLen).size(), 2u);
  const std::string acc = shared.ReadDataFile("account.tot");
  ASSERT_EQ(acc.size(), kAccountLen);
  EXPECT_EQ(F64At(acc, 88), 495.0 * 3);
}

// A terminal killed while it holds the docket files leaves nothing held: the kernel
// drops its locks, and another terminal accepts at once.
TEST(DocketConcurrencyTest, KilledWhileHoldingDocketFilesLeavesNothingHeld) {
  e2e::Terminal first;
  WriteCompany(first);
  // A long docket, so that writing its ledger lines takes a while.
  std::string work;
  const std::string line = WorkLine(P("DRILL01"), 'H', 4500, 1);
  for (int i = 0; i < 60000; ++i) work += line;
  first.WriteFile("invoi.001", work);

  bool seen_held = false;
  {
    e2e::Process p = first.Start(
        "dockets", e2e::Launch(),
        FinishAndPick("ACCT") + NoDeliveryOrder("") + "<Enter>Y" + kPrintedAndDone, Printer(first));
    seen_held = e2e::WaitUntil(p, [&] { return e2e::IsHeld(first.DataPath("docket.idx")); });
  }  // killed with SIGKILL here
  ASSERT_TRUE(seen_held) << "dockets never held docket.idx";

  e2e::Terminal second;
  JoinCompany(second, first);
  second.WriteFile(WorkFileOf("002"), WorkLine(P("DRILL01"), 'H', 4500, 1));
  const e2e::RunResult r = second.Run(
      "dockets", LaunchOn("002"),
      FinishAndPick("ACCT") + NoDeliveryOrder("") + "<Enter>Y" + kPrintedAndDone, Printer(second));
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  EXPECT_EQ(second.ReadFile(WorkFileOf("002")), "");
  const std::vector<std::string> index = Records(first.ReadDataFile("docket.idx"), 12);
  ASSERT_FALSE(index.empty());
  EXPECT_EQ(index.back().substr(0, 7), PadTo("", 6) + std::to_string(index.size()));
}

// ---- in a real terminal ----

// Runs `mkdemo data terminal` from the built programs and waits for it.
int MakeDemoCompany(const std::string& data, const std::string& terminal) {
  std::string program = e2e::BinDir() + "/mkdemo";
  std::vector<std::string> args = {program, data, terminal};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  ::posix_spawn_file_actions_init(&quiet);
  ::posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int error = ::posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&quiet);
  if (error != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// As a new user would try it, from the launcher of a demo company: a docket of one hire
// line for a customer without a credit account is entered, accepted, printed to the
// file LPT1 is mapped to, and the next docket starts empty.
TEST(DocketAcceptanceTerminalTest, DocketEnteredAcceptedPrintedAndTheNextOneStarted) {
  if (!e2e::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  e2e::Terminal t;
  const std::string data = t.dir() + "/demo/data";
  const std::string terminal = t.dir() + "/demo/terminal";
  ASSERT_EQ(MakeDemoCompany(data, terminal), 0);
  // The demo company has dockets and deposits of its own already: this one comes after them.
  const std::string lines_before = e2e::ReadBytes(data + "/docket.dat");
  const std::string deposits_before = e2e::ReadBytes(data + "/deposit.dat");
  const size_t docket_no = e2e::ReadBytes(data + "/docket.idx").size() / 12 + 1;
  const std::string printer = t.dir() + "/demo/lpt1.txt";
  ::setenv("LPT1", printer.c_str(), 1);  // the terminal's tmux server inherits it
  e2e::TmuxSession tmux(terminal, "menu", "001");
  ::unsetenv("LPT1");

  // Each key waits for the screen the last one led to (menus drop keys typed ahead of
  // them); then the text of a field, if any, goes in at once.
  struct Step {
    const char* key;
    const char* then;  // a text of the screen the key leads to
    const char* type = "";
  };
  const auto run = [&tmux](std::initializer_list<Step> steps) {
    for (const Step& s : steps) {
      if (!tmux.Press(s.key, s.then)) {
        ADD_FAILURE() << "after " << s.key << ", waiting for " << s.then << "\n" << tmux.Screen();
        return false;
      }
      tmux.Type(s.type);
    }
    return true;
  };
  ASSERT_TRUE(tmux.WaitFor("USER NUMBER")) << tmux.Screen();
  tmux.Type("7");
  ASSERT_TRUE(run({
      {"Enter", "Delivery Dockets"},
      {"Enter", "Search the product files"},  // menu 1: Product Code
      {"Enter", "Type in a Part of the Product", "MIXER"},
      {"Enter", "Product Pick List"},
      {"Enter", "to Accept Unit Price"},
      {"Enter", "to Accept quantity", "2"},
      {"Enter", "Save Data"},
      {"Y", "Search the product files"},  // menu 1 again: Finish Docket
      {"Up", "Finish this delivery docket"},
      {"Enter", "Customer Code:-", "DUNNE"},
      {"Enter", "Customer & Supplier Pick List"},
      {"Enter", "Book this Delivery Docket"},
      {"Up", "No different Delivery Address"},  // menu 5: NO DELIVERY
  }));
  // The order number: a field at (23, 29); nothing new shows but the cursor there.
  tmux.SendKeys("Enter");
  const e2e::TmuxSession::Cursor order = tmux.WaitForCursor(23, 29);
  ASSERT_TRUE(order.row == 23 && order.col == 29) << tmux.Screen();
  tmux.Type("P1");
  ASSERT_TRUE(run({
      {"Enter", "Extra Deposit", "25"},
      {"Enter", "Billed from Today"},
      {"Enter", "DOCKET ACCEPT  [Y] = Yes  [N] = No"},
      {"y", "Print this Delivery Docket on the Local Printer"},
      {"Enter", "Finish This Print"},
      {"Enter", "Search the product files"},
  }));

  // The next docket: an empty list under the menu of the entry screen.
  EXPECT_NE(tmux.Row(5).find("End of File"), std::string::npos) << tmux.Row(5);
  EXPECT_EQ(tmux.Row(6).find("MIXER"), std::string::npos) << tmux.Row(6);

  const std::string printed = e2e::ReadBytes(printer);
  EXPECT_EQ(CountOf(printed, "DELIVER TO"), 2) << printed;  // the demo prints two copies
  EXPECT_EQ(CountOf(printed, " Docket No.|" + std::to_string(docket_no) + "\r\n"), 2);
  EXPECT_EQ(CountOf(printed, "Deposit Taken    25.00\r\n"), 2);
  EXPECT_EQ(CountOf(printed, "Order No.|P1 "), 2);
  const std::string all_lines = e2e::ReadBytes(data + "/docket.dat");
  ASSERT_EQ(all_lines.substr(0, lines_before.size()), lines_before);
  const std::string lines = all_lines.substr(lines_before.size());
  ASSERT_EQ(lines.size(), kDocketLineLen);
  EXPECT_EQ(lines.substr(17, 10), PadTo("DUNNE", 10));
  EXPECT_EQ(lines.substr(37, 10), PadTo("MIXER", 10));
  EXPECT_EQ(I32At(lines, 75), 2);
  const std::string deposits = e2e::ReadBytes(data + "/deposit.dat");
  ASSERT_EQ(deposits.substr(0, deposits_before.size()), deposits_before);
  EXPECT_EQ(I32At(deposits.substr(deposits_before.size()), 51), 2500);
}

}  // namespace
