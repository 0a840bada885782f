// payment, whole program: the official receipt as printed, page by page, and printed
// again.
#include <gtest/gtest.h>

#include <cstdio>

#include "counter/payment/tests/company.h"
#include "records/coding.h"

namespace payment_test {
namespace {

// The 17 lines that start every page of ACCT's receipt of the 12 MAR 2024, on plain
// paper (no letterhead).
std::vector<std::string> PageHeader() {
  std::vector<std::string> lines(8, "");
  const std::string rule(79, '=');
  for (const char* line : {
           "                       OFFICIAL RECEIPT OF ACCOUNTS PAID",
           "                       *********************************",
           "         ACCOUNT BUILDERS              Customer Fax No :- |9631 4411         ",
           "         1 MAIN ST                     Customer Ph  No :- |9631 4410         ",
           "         GREENVALE                       Statement Date:- |12 MAR 2024",
           "         N.S.W   2150                    Customer Code :- |ACCT      ",
       }) {
    lines.push_back(line);
  }
  lines.push_back(rule);
  lines.push_back(" Type      Number     Date         Total        Paid   Last Paid       Owing");
  lines.push_back(rule);
  return lines;
}

std::string EntryLine(const char* type, int invoice_no, const char* date, const char* total,
                      const char* paid, const char* last_paid, const char* owing) {
  char line[100];
  std::snprintf(line, sizeof line, "%s%7d %s %11s %11s %11s %11s", type, invoice_no, date, total,
                paid, last_paid, owing);
  return line;
}

// A page's footer after `counter` lines were counted on it.
void Footer(std::vector<std::string>& out, int page_length, int counter, bool continued) {
  for (int i = page_length - counter - 9; i > 0; --i) out.push_back("");
  out.push_back(std::string(79, '='));
  out.push_back(continued ? std::string(31, ' ') + "CONTINUED OVER PAGE" : "");
  out.push_back("\r\f");
}

// At 66 lines a page; and at 30, too short for the header and amount block with an entry,
// where the first page ends "CONTINUED OVER PAGE" before its first entry and every later
// page holds three.
TEST(PaymentReceiptTest, PagesContinuedOverAndReprinted) {
  for (const int page_length : {66, 30}) {
    SCOPED_TRACE(page_length);
    e2e::Terminal t;
    WriteCustomers(t);
    WriteSettings(t, page_length);
    // A credit of 0.50 at the top, then 36 invoices of 1.00 from the 1st of March on, the
    // first of them half paid already.
    std::vector<records::InvoiceTotalRecord> totals = {Total("900", "ACCT", 20240310, -50)};
    for (int i = 1; i <= 36; ++i) {
      totals.push_back(
          Total(std::to_string(100 + i), "ACCT", 20240300 + (i % 28) + 1, 100, i == 1 ? 50 : 0));
    }
    totals.push_back(Total("950", "ZED", 20240301, 700));
    WriteRecords(t, records::kInvoiceTot, totals);
    WriteRecords(t, records::kAccountTot, std::vector{Account("ACCT", 3500)});

    // 35.00 settles the account: the receipt, REPRINT on the 1st printer, FINISHED.
    const e2e::RunResult r =
        t.Run("payment", e2e::Launch(),
              Pick("ACCT") + "35<Enter>Y<Enter><Enter><Enter><Down><Enter><Esc>", Printer(t));
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
    EXPECT_EQ(ReadRecords<records::PaymentRecord>(t, records::kPaymentDat).size(), 37u);

    std::vector<std::string> want = PageHeader();
    want.push_back("");
    want.push_back("Received The Amount of:-                       35.00");
    want.push_back("");
    want.push_back("Allocate To These Invoices & Credits");
    want.push_back("");
    int counter = 18 + 5;
    int pages = 1;
    auto entry = [&](std::string line) {
      if (page_length - 10 <= counter) {
        Footer(want, page_length, counter, true);
        for (const std::string& h : PageHeader()) want.push_back(h);
        counter = 17;
        ++pages;
      }
      want.push_back(line);
      ++counter;
    };
    entry(EntryLine("Cred/Exch ", 900, "10-03-2024", "-0.50", "-0.50", "-0.50", "0.00"));
    entry(EntryLine("Invoice   ", 101, "02-03-2024", "1.00", "1.00", "0.50", "0.00"));
    for (int i = 2; i <= 36; ++i) {
      char date[11];
      std::snprintf(date, sizeof date, "%02d-03-2024", (i % 28) + 1);
      entry(EntryLine("Invoice   ", 100 + i, date, "1.00", "1.00", "1.00", "0.00"));
    }
    Footer(want, page_length, counter, false);
    EXPECT_EQ(pages, page_length == 66 ? 2 : 1 + 13);
    std::string spool;
    for (const std::string& line : want) spool += line + "\r\n";

    const std::string printed = t.ReadFile("recp.001");
    EXPECT_TRUE(printed == spool);
    // Line by line, for a readable failure.
    std::vector<std::string> got;
    for (size_t at = 0; at < printed.size();) {
      const size_t end = printed.find("\r\n", at);
      if (end == std::string::npos) break;
      got.push_back(printed.substr(at, end - at));
      at = end + 2;
    }
    for (size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
      EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
    }
    EXPECT_EQ(got.size(), want.size());
    EXPECT_TRUE(t.ReadFile("lpt1.out") == "\r\n" + spool + "\r\n" + spool);
    EXPECT_EQ(LogTexts(t), (std::vector<std::string>{"Payment From Customer ACCT for $35:00",
                                                     "Receipt printed for $35:00 for ACCT",
                                                     "Receipt printed for $35:00 for ACCT"}));
  }
}

}  // namespace
}  // namespace payment_test
