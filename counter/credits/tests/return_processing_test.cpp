// credits, whole program: a return saved (return number, return lines, docket marks in
// both ledgers, stock back), its credit invoice and account, the money credit, the
// printed documents, and two terminals returning one docket.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "counter/credits/tests/company.h"
#include "platform/files.h"
#include "records/account_total.h"
#include "records/docket_line.h"
#include "records/invoice.h"
#include "records/number_index.h"
#include "records/product.h"
#include "records/test_support.h"
#include "tests/e2e/fixture.h"
#include "tests/e2e/harness.h"

namespace {

using credits_test::DocketLine;
using e2e::DecodeAll;
using records::AccountTotalRecord;
using records::DocketLineRecord;
using records::InvoiceLineRecord;
using records::InvoiceTotalRecord;
using records::NumberIndexRecord;

// The docket section at `number`, then on the pick screen each line of `picks` (list
// rows from 1, in order) marked, then the return accepted and printed, and the program
// left.
std::string ReturnKeys(const std::string& number, const std::vector<int>& picks,
                       const std::string& answer = "Y") {
  std::string keys = "<Enter>" + number + "<Enter><Enter>";
  int row = 1;
  for (int pick : picks) {
    for (; row < pick; ++row) keys += "<Down>";
    keys += "<Enter>Y";
  }
  keys += "<Esc><Down><Enter>" + answer;
  if (answer == "Y") keys += "<Enter>";  // the finish menu of the printed documents
  return keys + "<Esc><Esc>";
}

class ReturnTest : public ::testing::Test {
 protected:
  void SetUp() override { credits_test::WriteCompany(term_); }

  e2e::RunResult Run(const std::string& keys, e2e::RunOptions options = {}) {
    options.env.push_back({"LPT1", term_.Path("lpt1.out")});
    return term_.Run("credits", e2e::Launch(), keys, options);
  }
  template <class R>
  std::vector<R> Data(const char* name) {
    return DecodeAll<R>(term_.ReadDataFile(name));
  }
  records::ProductRecord Product(const char* file, const std::string& code) {
    return e2e::FindProduct(term_.ReadDataFile(file), code);
  }

  e2e::Terminal term_;
};

TEST_F(ReturnTest, TwoLinesOfADocketIntoEmptyReturnFiles) {
  credits_test::WriteDockets(term_, {
                                        DocketLine("250", "ACCT", "BLADE", 'S', 1500, 1),
                                        DocketLine("251", "ACCT", "DRILL", 'H', 4000, 4),
                                        DocketLine("251", "ACCT", "PAINT", 'S', 2000, 3),
                                        DocketLine("251", "ACCT", "GENSET", 'H', 9000, 1),
                                    });
  const std::string accout_before = term_.ReadDataFile("accout.dat");
  const e2e::RunResult r = Run(ReturnKeys("251", {1, 2}));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();

  const auto index = Data<NumberIndexRecord>("returns.idx");
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index[0].number, "      1");
  EXPECT_EQ(index[0].first_record, 1);
  const auto returns = Data<DocketLineRecord>("returns.dat");
  ASSERT_EQ(returns.size(), 2u);
  EXPECT_EQ(term_.ReadDataFile("accin.dat"), term_.ReadDataFile("returns.dat"));
  // A return line: the docket line with the return's number, dates and marks.
  DocketLineRecord want = DocketLine("251", "ACCT", "DRILL", 'H', 4000, 4, 4, 'Y');
  want.doc_no = "      1";
  want.cross_ref = "    251";
  want.deliver_code = "Cleared   ";
  want.return_done_date = 20240312;
  want.date_in = 20240312;
  want.time_in = 1030;
  want.received_by = 7;
  EXPECT_EQ(records::test::Encoded(returns[0]), records::test::Encoded(want));
  EXPECT_EQ(returns[1].product_code, "PAINT     ");
  EXPECT_EQ(returns[1].qty_returned, 3);

  // The docket lines marked: "Cleared" in "docket.dat" only.
  const auto docket = Data<DocketLineRecord>("docket.dat");
  const auto accout = Data<DocketLineRecord>("accout.dat");
  for (int i : {1, 2}) {
    EXPECT_EQ(docket[i].qty_returned, docket[i].qty_out);
    EXPECT_EQ(docket[i].cross_ref, "      1");
    EXPECT_EQ(docket[i].closed_flag, 'Y');
    EXPECT_EQ(docket[i].received_by, 7);
    EXPECT_EQ(docket[i].date_in, 20240312);
    EXPECT_EQ(docket[i].deliver_code, "Cleared   ");
    EXPECT_EQ(accout[i].qty_returned, accout[i].qty_out);
    EXPECT_EQ(accout[i].cross_ref, "      1");
    EXPECT_EQ(accout[i].deliver_code, "          ");
  }
  EXPECT_EQ(docket[3].qty_returned, 0);
  EXPECT_EQ(records::test::Encoded(accout[3]), accout_before.substr(3 * 131, 131));

  // Stock back: the hire line's counts in both product files, the sale line's stock only.
  for (const char* file : {"products.dat", "p1.dat"}) {
    const records::ProductRecord drill = Product(file, "DRILL");
    EXPECT_EQ(drill.stock_available, 7 + 4) << file;
    EXPECT_EQ(drill.on_hire_qty, 5 - 4) << file;
    EXPECT_EQ(drill.total_hired, 5 - 4) << file;
    const records::ProductRecord paint = Product(file, "PAINT");
    EXPECT_EQ(paint.stock_available, 20 + 3) << file;
    EXPECT_EQ(paint.on_hire_qty, 0) << file;
  }
  // No line was invoiced: no invoice file was made or touched.
  for (const char* file : {"invoice.idx", "invoice.dat", "invoice.tot", "account.tot"}) {
    EXPECT_FALSE(term_.DataExists(file)) << file;
  }
  // Printed and logged; nothing left in the terminal's directory, nor its save journal in
  // the data directory.
  const std::string printed = term_.ReadFile("lpt1.out");
  EXPECT_NE(printed.find("Above Goods Have Been Received Back into Stock"), std::string::npos);
  EXPECT_NE(printed.find("D251     DRILL      HAMMER DRILL WIT"), std::string::npos);
  EXPECT_FALSE(term_.Exists("credits.001"));
  EXPECT_FALSE(term_.Exists("ret.001"));
  EXPECT_FALSE(term_.DataExists("jcredits.001"));
  const std::string log = term_.ReadDataFile("7.log");
  EXPECT_NE(log.find("Created Return Docket 1 "), std::string::npos);
  EXPECT_NE(log.find("Printed Above Return Docket"), std::string::npos);
}

TEST_F(ReturnTest, NAtTheConfirmationWritesNothing) {
  credits_test::WriteDockets(term_, {DocketLine("251", "ACCT", "DRILL", 'H', 4000, 4)});
  const std::string docket = term_.ReadDataFile("docket.dat");
  const std::string products = term_.ReadDataFile("products.dat");
  const e2e::RunResult r = Run(ReturnKeys("251", {1}, "N"));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  EXPECT_FALSE(term_.DataExists("returns.dat"));
  EXPECT_FALSE(term_.DataExists("returns.idx"));
  EXPECT_EQ(term_.ReadDataFile("docket.dat"), docket);
  EXPECT_EQ(term_.ReadDataFile("products.dat"), products);
  EXPECT_FALSE(term_.Exists("credits.001"));
  EXPECT_FALSE(term_.Exists("lpt1.out"));
}

TEST_F(ReturnTest, DuplicateLinesBookToTheFirstLineThatStillHasThatMuchOut) {
  // {first line's qty out, second's, rows picked, the qty_returned of both afterwards}
  const struct {
    int32_t first, second;
    std::vector<int> picks;
    int32_t first_after, second_after;
  } cases[] = {
      {2, 2, {2}, 2, 0},     // either one returned: the first is marked
      {2, 2, {1}, 2, 0},
      {2, 3, {2}, 0, 3},     // more than the first has out: the second line
      {2, 2, {1, 2}, 2, 2},  // both: one each
  };
  for (const auto& c : cases) {
    credits_test::WriteDockets(term_, {DocketLine("260", "ACCT", "DRILL", 'H', 4000, c.first),
                                       DocketLine("260", "ACCT", "DRILL", 'H', 4000, c.second)});
    for (const char* f : {"returns.dat", "returns.idx", "accin.dat"}) term_.WriteDataFile(f, "");
    const e2e::RunResult r = Run(ReturnKeys("260", c.picks));
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
    for (const char* file : {"docket.dat", "accout.dat"}) {
      const auto lines = Data<DocketLineRecord>(file);
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_EQ(lines[0].qty_returned, c.first_after) << file << " " << c.first << c.second;
      EXPECT_EQ(lines[1].qty_returned, c.second_after) << file << " " << c.first << c.second;
    }
  }
}

// ---- the credit invoice ----

InvoiceTotalRecord OldTotal(int n) {
  InvoiceTotalRecord t;
  t.invoice_no = records::FormatDocNumber(n);
  t.customer_code = records::PadTo("ACCT", 10);
  t.invoice_date = 20240101 + n;
  t.invoice_total_cents = 1000.0 * n;
  t.amount_owing_cents = 1000.0 * n;
  t.first_line_record = n;
  return t;
}

AccountTotalRecord Account(const std::string& code, double current) {
  AccountTotalRecord a;
  a.customer_code = records::PadTo(code, 10);
  a.customer_name = records::PadTo(code + " NAME", 30);
  a.current_cents = current;
  a.total_owing_cents = current;
  a.current_end_date = 20240331;
  return a;
}

// Docket 270 of JOBCO (5 %): an invoiced sale of 3 PAINT at 20.00 (discountable), and a
// hire line of GENSET never invoiced. "invoice.tot" holds 4 older records.
void WriteInvoicedSale(const e2e::Terminal& t) {
  credits_test::WriteDockets(t, {DocketLine("270", "JOBCO", "PAINT", 'S', 2000, 3, 0, 'Y'),
                                 DocketLine("270", "JOBCO", "GENSET", 'H', 9000, 1)});
  records::InvoiceLineRecord d = credits_test::InvoiceLine("4", 'D', "270", "PAINT", 2000, 6000);
  d.customer_code = records::PadTo("JOBCO", 10);
  d.line_type = 'S';
  d.quantity = 3;
  d.price_per = ' ';
  d.days = 0;
  d.paid_by = 3;
  d.paid_flag = 'Y';
  d.date_paid = 20240310;
  NumberIndexRecord idx;
  idx.number = "      4";
  idx.first_record = 1;
  t.WriteDataFile("invoice.idx", records::test::Image(std::vector<NumberIndexRecord>{idx}));
  t.WriteDataFile("invoice.dat", records::test::Image(std::vector<InvoiceLineRecord>{d}));
  t.WriteDataFile("invoice.tot", records::test::Image(std::vector<InvoiceTotalRecord>{
                                     OldTotal(1), OldTotal(2), OldTotal(3), OldTotal(4)}));
  t.WriteDataFile("account.tot", records::test::Image(std::vector<AccountTotalRecord>{
                                     Account("ACCT", 100), Account("JOBCO", 9000)}));
}

TEST_F(ReturnTest, InvoicedSaleLineIsCreditedWithItsDiscount) {
  WriteInvoicedSale(term_);
  const e2e::RunResult r = Run(ReturnKeys("270", {1, 2}));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();

  const auto index = Data<NumberIndexRecord>("invoice.idx");
  ASSERT_EQ(index.size(), 2u);
  EXPECT_EQ(index[1].number, "      5");
  EXPECT_EQ(index[1].first_record, 2);
  // One credit line: the hire line was never invoiced.
  const auto lines = Data<InvoiceLineRecord>("invoice.dat");
  ASSERT_EQ(lines.size(), 2u);
  const InvoiceLineRecord& c = lines[1];
  EXPECT_EQ(c.invoice_no, "      5");
  EXPECT_EQ(c.source_kind, 'R');
  EXPECT_EQ(c.source_no, "      1");
  EXPECT_EQ(c.invoice_date, 20240312);
  EXPECT_EQ(c.customer_code, "JOBCO     ");
  EXPECT_EQ(c.quantity, 3);
  EXPECT_EQ(c.line_total_cents, -6000.0);
  EXPECT_EQ(c.invoiced_by, 7);
  EXPECT_EQ(c.paid_by, 3);
  EXPECT_EQ(c.paid_flag, 'Y');
  EXPECT_EQ(c.date_paid, 20240310);

  // The totals at the head, the old records after them in their order.
  const auto totals = Data<InvoiceTotalRecord>("invoice.tot");
  ASSERT_EQ(totals.size(), 6u);
  EXPECT_EQ(totals[0].invoice_no, "      5");
  EXPECT_EQ(totals[0].customer_code, "JOBCO     ");
  EXPECT_EQ(totals[0].invoice_total_cents, -6000.0);
  EXPECT_EQ(totals[0].amount_owing_cents, -6000.0);
  EXPECT_EQ(totals[0].first_line_record, 2);
  EXPECT_EQ(totals[1].invoice_no, "      5");
  EXPECT_EQ(totals[1].invoice_total_cents, 300.0);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(records::test::Encoded(totals[static_cast<size_t>(i + 1)]),
              records::test::Encoded(OldTotal(i)));
  }
  const auto accounts = Data<AccountTotalRecord>("account.tot");
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(accounts[1].current_cents, 9000.0 - 5700);
  EXPECT_EQ(accounts[1].total_owing_cents, 9000.0 - 5700);
  EXPECT_EQ(accounts[0].current_cents, 100.0);

  // The credit invoice is printed before the return docket.
  const std::string printed = term_.ReadFile("lpt1.out");
  const size_t credit = printed.find("R1       PAINT      PAINT 4 LITRE       *S   20.00");
  const size_t docket = printed.find("CREDITED FROM");
  EXPECT_NE(credit, std::string::npos) << printed;
  EXPECT_NE(docket, std::string::npos);
  EXPECT_LT(credit, docket);
  EXPECT_NE(printed.find("* Denotes Discounted Item    Discount Amt :- $          3.00"),
            std::string::npos);
}

TEST_F(ReturnTest, CustomerWithoutAnAccountRecordGetsOneInCodeOrder) {
  // {account.tot before, where the new record lands}
  const struct {
    std::vector<AccountTotalRecord> before;
    size_t at;
  } cases[] = {
      {{}, 0},
      {{Account("ACCT", 100), Account("ZED", 200)}, 1},
  };
  for (const auto& c : cases) {
    WriteInvoicedSale(term_);
    term_.WriteDataFile("account.tot", records::test::Image(c.before));
    for (const char* f : {"returns.dat", "returns.idx", "accin.dat"}) term_.WriteDataFile(f, "");
    const e2e::RunResult r = Run(ReturnKeys("270", {1}));
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
    const auto accounts = Data<AccountTotalRecord>("account.tot");
    ASSERT_EQ(accounts.size(), c.before.size() + 1);
    const AccountTotalRecord& added = accounts[c.at];
    EXPECT_EQ(added.customer_code, "JOBCO     ");
    EXPECT_EQ(added.customer_name, records::PadTo("JOB COMPANY", 30));
    EXPECT_EQ(added.current_cents, -5700.0);
    EXPECT_EQ(added.total_owing_cents, -5700.0);
    EXPECT_EQ(added.current_end_date, 20240331);
    if (!c.before.empty()) {
      EXPECT_EQ(accounts[2].customer_code, "ZED       ");
    }
  }
}

// ---- the money credit ----

TEST_F(ReturnTest, MoneyCreditIsAOneLineReturnCreditedInFull) {
  // DISC10 has a 10 % rate, which a money credit never takes.
  const e2e::RunResult r = Run("<Down><Enter>dis<Enter>150<Enter><Snap>Y<Snap>Y<Enter><Esc><Esc>",
                               credits_test::PickerAnswering(term_, "DISC10"));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  const e2e::Screen& amount = r.snaps.at(0);
  EXPECT_EQ(amount.Text(7, 30, 16), "DISCOUNT PTY LTD") << amount.ToString();
  EXPECT_EQ(amount.Text(18, 35, 8), "  150.00");
  EXPECT_EQ(amount.Text(23, 26, 30), "Credit Amount [Y] YES  [N] NO ");
  EXPECT_TRUE(r.snaps.at(1).Contains("CREDIT ACCEPT  [Y] = Yes  [N] = No"));

  const auto returns = Data<DocketLineRecord>("returns.dat");
  ASSERT_EQ(returns.size(), 1u);
  EXPECT_EQ(returns[0].product_code, "N/Stock   ");
  EXPECT_EQ(returns[0].cross_ref, "       ");
  EXPECT_EQ(returns[0].unit_price_cents, 15000);
  const auto lines = Data<InvoiceLineRecord>("invoice.dat");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].quantity, 1);
  EXPECT_EQ(lines[0].unit_price_cents, 15000);
  EXPECT_EQ(lines[0].line_total_cents, -15000.0);
  EXPECT_EQ(lines[0].line_type, 'H');
  EXPECT_EQ(lines[0].product_name, "Dollar Amt Credited    ");
  EXPECT_EQ(Data<InvoiceTotalRecord>("invoice.tot").size(), 1u);
  const auto accounts = Data<AccountTotalRecord>("account.tot");
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0].current_cents, -15000.0);
  EXPECT_FALSE(term_.DataExists("docket.dat") && !term_.ReadDataFile("docket.dat").empty());
  EXPECT_NE(term_.ReadFile("lpt1.out").find("D####### N/Stock"), std::string::npos);
}

TEST_F(ReturnTest, MoneyCreditInvoiceKeepsItsTotalOnItsOnePageAtAnyPageLength) {
  // A money credit's one line never closes the credit invoice's page, however short the
  // page: the invoice is one page that ends with its total, before the return docket.
  for (int page_length : {1, 30, 37, 38, 66}) {
    SCOPED_TRACE(page_length);
    e2e::Terminal t;
    credits_test::WriteCompany(t);
    t.WriteFile("print.ter", "N\r\n " + std::to_string(page_length) + " \r\n1N1N1\r\n");
    e2e::RunOptions options = credits_test::PickerAnswering(t, "ACCT");
    options.env.push_back({"LPT1", t.Path("lpt1.out")});
    const e2e::RunResult r =
        t.Run("credits", e2e::Launch(), "<Down><Enter>x<Enter>50<Enter>YY<Enter><Esc><Esc>", options);
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
    const std::string printed = t.ReadFile("lpt1.out");
    const size_t page_end = printed.find("\r\f");
    ASSERT_NE(page_end, std::string::npos) << printed;
    const std::string invoice = printed.substr(0, page_end);
    EXPECT_NE(invoice.find("R1       N/Stock    Dollar Amt Credited  H   50.00       0       1"
                           "      -50.00\r\n"),
              std::string::npos)
        << invoice;
    EXPECT_NE(invoice.find("Invoice Total :- $        -50.00\r\n"), std::string::npos) << invoice;
    EXPECT_EQ(printed.find("TO NEXT PAGE"), std::string::npos) << printed;
    // The page after the invoice is the return docket's.
    EXPECT_EQ(printed.find("Invoice No."), printed.rfind("Invoice No.")) << printed;
    EXPECT_NE(printed.find("CREDITED FROM", page_end), std::string::npos) << printed;
  }
}

TEST_F(ReturnTest, MoneyCreditAmountEntry) {
  // "12.5" is 12.50; a refused amount says "Numbers Only" and asks again; N writes nothing.
  const e2e::RunResult r =
      Run("<Down><Enter>x<Enter>1x<Enter><Snap><Enter>12.5<Enter><Snap>N<Esc><Esc>",
          credits_test::PickerAnswering(term_, "NOSUCH"));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  EXPECT_TRUE(r.snaps.at(0).Contains("Numbers Only")) << r.snaps[0].ToString();
  const e2e::Screen& s = r.snaps.at(1);
  EXPECT_EQ(s.Text(18, 35, 8), "   12.50") << s.ToString();
  EXPECT_EQ(s.Text(7, 30, 20), std::string(20, ' '));  // a code not in the customer files
  EXPECT_FALSE(term_.DataExists("returns.dat"));
}

TEST_F(ReturnTest, MoneyCreditToAnUnknownCodeIsStillCredited) {
  const e2e::RunResult r =
      Run("<Down><Enter>x<Enter>5<Enter>YY<Enter><Esc><Esc>",
          credits_test::PickerAnswering(term_, "NOSUCH"));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  const auto accounts = Data<AccountTotalRecord>("account.tot");
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0].customer_code, "NOSUCH    ");
  EXPECT_EQ(accounts[0].current_cents, -500.0);
}

TEST_F(ReturnTest, MissingPrintTerStopsBeforeAnythingIsWritten) {
  credits_test::WriteDockets(term_, {DocketLine("251", "ACCT", "DRILL", 'H', 4000, 4)});
  term_.Remove("print.ter");
  const std::string products = term_.ReadDataFile("products.dat");
  const e2e::RunResult r = Run(ReturnKeys("251", {1}));
  EXPECT_EQ(r.status, e2e::kStatusUnforeseen);
  EXPECT_TRUE(r.screen().Contains("Cannot Find File:- print.ter")) << r.screen().ToString();
  EXPECT_TRUE(r.screen().Contains("Return Not Saved"));
  EXPECT_FALSE(term_.DataExists("returns.dat"));
  EXPECT_EQ(term_.ReadDataFile("products.dat"), products);
}

}  // namespace

namespace {

// A number index the return cannot take its number from stops it with the box naming
// the file, before anything is written: at the pick when it is "returns.idx", at the
// acceptance when it is the credit invoice's "invoice.idx".
TEST_F(ReturnTest, DamagedOrFullNumberIndexStopsTheReturnWithNothingWritten) {
  const struct {
    const char* index;
    const char* last_number;
    const char* shown;
  } cases[] = {
      {"returns.idx", "    ABC", "File Damaged:- returns.idx"},
      {"returns.idx", "9999999", "No Numbers Left In:- returns.idx"},
      {"invoice.idx", "ABC1234", "File Damaged:- invoice.idx"},
      {"invoice.idx", "9999999", "No Numbers Left In:- invoice.idx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    e2e::Terminal t;
    credits_test::WriteCompany(t);
    WriteInvoicedSale(t);
    NumberIndexRecord last;
    last.number = c.last_number;
    last.first_record = 1;
    t.WriteDataFile(c.index, records::test::Encoded(last));
    const std::vector<std::string> files_before = t.ListDataFiles();
    std::vector<std::string> bytes_before;
    for (const std::string& name : files_before) bytes_before.push_back(t.ReadDataFile(name));

    e2e::RunOptions options;
    options.env.push_back({"LPT1", t.Path("lpt1.out")});
    const e2e::RunResult r = t.Run("credits", e2e::Launch(), ReturnKeys("270", {1, 2}), options);
    EXPECT_EQ(r.status, e2e::kStatusUnforeseen) << r.screen().ToString();
    EXPECT_TRUE(r.screen().Contains(c.shown)) << r.screen().ToString();
    EXPECT_TRUE(r.screen().Contains("Return Not Saved"));
    EXPECT_FALSE(r.screen().Contains("not been foreseen"));
    EXPECT_EQ(t.ListDataFiles(), files_before);
    for (size_t i = 0; i < files_before.size(); ++i) {
      EXPECT_EQ(t.ReadDataFile(files_before[i]), bytes_before[i]) << files_before[i];
    }
    EXPECT_FALSE(t.DataExists("jcredits.001"));
    EXPECT_FALSE(t.Exists("lpt1.out"));
  }
}

// A line marked as invoiced whose invoice line is not in "invoice.dat" credits nothing:
// the return is saved and no invoice file is made for it.
TEST_F(ReturnTest, ReturnCreditingNoInvoiceLineMakesNoInvoiceFiles) {
  credits_test::WriteDockets(term_, {DocketLine("270", "JOBCO", "PAINT", 'S', 2000, 3, 0, 'Y')});
  const e2e::RunResult r = Run(ReturnKeys("270", {1}));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  EXPECT_EQ(Data<DocketLineRecord>("returns.dat").size(), 1u);
  for (const char* name : {"invoice.idx", "invoice.dat", "invoice.tot", "account.tot"}) {
    EXPECT_FALSE(term_.DataExists(name)) << name;
  }
}

}  // namespace

namespace {

// A credit of nothing stores its zeros as +0.0: no stored figure carries a sign bit
// on a zero.
TEST_F(ReturnTest, MoneyCreditOfNothingStoresPlusZero) {
  const e2e::RunResult r =
      Run("<Down><Enter>x<Enter>0<Enter>YY<Enter><Esc><Esc>", credits_test::PickerAnswering(term_, "NOSUCH"));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  const auto lines = Data<InvoiceLineRecord>("invoice.dat");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].line_total_cents, 0.0);
  const std::string negative_zero("\0\0\0\0\0\0\0\x80", 8);
  for (const char* name : {"invoice.dat", "invoice.tot", "account.tot", "returns.dat"}) {
    EXPECT_EQ(term_.ReadDataFile(name).find(negative_zero), std::string::npos) << name;
  }
}

}  // namespace

namespace {

// Lines read back from the work file pass the checks of a picked line: a known product,
// a count no larger than what went out, a credit within 32-bit cents. A docket line
// that is not (damaged "docket.dat") is named at the acceptance and nothing is written;
// counts at the ends of 32 bits that still make a sound line are returned normally.
TEST_F(ReturnTest, DamagedDocketLinesAreRefusedAndExtremeCountsStaySound) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  const struct {
    const char* what;
    DocketLineRecord line;
    const char* refused;  // nullptr: the return is saved
  } cases[] = {
      {"2,147,483,647 sold at $89.00", DocketLine("280", "ACCT", "PAINT", 'S', 8900, kMax),
       "Line Refused:- PAINT Qty 2147483647 at 89.00"},
      {"a product not on file", DocketLine("280", "ACCT", "NOSUCH", 'S', 100, 2),
       "Line Refused:- NOSUCH Qty 2 at 1.00"},
      {"a negative price beyond 32-bit cents",
       DocketLine("280", "ACCT", "PAINT", 'S', std::numeric_limits<int32_t>::min(), 2),
       "Line Refused:- PAINT Qty 2 at -21474836.48"},
      {"all but one of 2,147,483,647 back already",
       DocketLine("280", "ACCT", "PAINT", 'S', 1, kMax, kMax - 1), nullptr},
      {"2,147,483,647 out at one cent", DocketLine("280", "ACCT", "PAINT", 'S', 1, kMax), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    credits_test::WriteCompany(t);
    credits_test::WriteDockets(t, {c.line});
    const std::vector<std::string> files_before = t.ListDataFiles();
    std::vector<std::string> bytes_before;
    for (const std::string& name : files_before) bytes_before.push_back(t.ReadDataFile(name));
    e2e::RunOptions options;
    options.env.push_back({"LPT1", t.Path("lpt1.out")});
    const e2e::RunResult r = t.Run("credits", e2e::Launch(), ReturnKeys("280", {1}), options);
    if (c.refused == nullptr) {
      EXPECT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
      continue;
    }
    EXPECT_EQ(r.status, e2e::kStatusUnforeseen) << r.screen().ToString();
    EXPECT_TRUE(r.screen().Contains(c.refused)) << r.screen().ToString();
    EXPECT_TRUE(r.screen().Contains("Return Not Saved"));
    EXPECT_EQ(t.ListDataFiles(), files_before);
    for (size_t i = 0; i < files_before.size(); ++i) {
      EXPECT_EQ(t.ReadDataFile(files_before[i]), bytes_before[i]) << files_before[i];
    }
    EXPECT_FALSE(t.Exists("lpt1.out"));
  }
}

}  // namespace
