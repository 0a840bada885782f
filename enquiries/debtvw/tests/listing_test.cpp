// The full account listing run whole and headless: the report as it reaches the
// printer, the printer steps of its own (menus 5 and 6, the default port), and its log
// record written only once the listing has gone through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enquiries/debtvw/tests/fixture.h"
#include "records/account_total.h"
#include "records/test_support.h"
#include "tests/e2e/harness.h"

namespace {

using debtvw_fixture::LogTexts;
using debtvw_fixture::RunDebtvw;

// The rule is 79 columns wide, and the tests compare printed lines whole, so a change of its width
// in the report fails them.
const std::string kRule(79, '=');
// "2.Print Full Account Listing" from the main menu.
const std::string kListing = "<Down><Enter>";
// "FINISHED ACCOUNT LIST", then Esc on the main menu.
const std::string kFinish = "<Down><Enter><Esc>";

// Splits only at CR LF, so a form feed stays visible as a line of its own: "\r\nA\r\n\r\f" gives
// "", "A" and "\r\f". Text that ends in CR LF adds no empty last line, and empty text gives no
// lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      // What follows the last CR LF is kept as a line. The listing ends in "\r\f" with no line end
      // after it, so its last page end would be lost without this.
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own terminal
// and company files, and printer output cannot carry over from one test to the next.
class ListingTest : public ::testing::Test {
 protected:
  void SetUp() override { debtvw_fixture::WriteCompany(term_); }
  e2e::Terminal term_;
};

TEST_F(ListingTest, PrintedLineByLineWithTheTotals) {
  const e2e::RunResult r = RunDebtvw(term_, kListing + "<Snap><Enter><Snap>" + kFinish);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text << r.screen().ToString();
  const e2e::Screen& menu = r.snaps.at(0);
  EXPECT_TRUE(menu.Contains("\u2524  CHOOSE REPORT PRINTER   \u251c")) << menu.ToString();
  EXPECT_EQ(menu.Text(20, 30, 22), "1st PRINTER           ");
  EXPECT_EQ(menu.Text(25, 34, 13), "Print to LPT1");
  EXPECT_EQ(r.snaps.at(1).Text(20, 25, 30), "REPRINT ACCOUNT LIST          ");
  // BETA shows that an account in credit is listed too. The Total column is not the sum of the
  // four ages: CARR's ages come to 150.00 beside a total of 120.00. The last line adds each column
  // downwards, so its total is -30.00 + 120.00 + 50.00 = 140.00.
  const std::vector<std::string> expected = {
      "",  // the probe
      std::string(68, ' ') + "12 MAR 2024",
      std::string(30, ' ') + "METRO EQUIPMENT HIRE",
      kRule,
      "Code   Customer Name   Current     30 Days     60 Days     90 Days       Total",
      kRule,
      "BETA       Beta Builders                 ",
      std::string(19, ' ') + "     -30.00        0.00        0.00        0.00      -30.00",
      "CARR       Carr Constructions Pty Limited",
      std::string(19, ' ') + "      70.00       50.00       25.00        5.00      120.00",
      "DUNN       Dunn Landscaping              ",
      std::string(19, ' ') + "       0.00        0.00        0.00       50.00       50.00",
      kRule,
      "Totals =" + std::string(11, ' ') + "      40.00       50.00       25.00       55.00      140.00",
      "\r\f",
  };
  EXPECT_EQ(Lines(term_.ReadFile("lpt1.txt")), expected);
  EXPECT_FALSE(term_.Exists("acc.001"));  // the finish deletes the spool
  EXPECT_TRUE(term_.Exists("account.001"));  // the work file stays
  EXPECT_EQ(LogTexts(term_), std::vector<std::string>{"Printed Full Account listing"});
}

TEST_F(ListingTest, ThirtyAccountsMakeTwoPages) {
  std::vector<records::AccountTotalRecord> many;
  for (int i = 0; i < 30; ++i) {
    records::AccountTotalRecord a = debtvw_fixture::Accounts()[3];
    // Codes run from C100 to C129, all the same length, so the order by number is also the order
    // by text. Every account is otherwise the same copy, owing 50.00.
    a.customer_code = "C" + std::to_string(100 + i);
    many.push_back(a);
  }
  term_.WriteDataFile(records::kAccountTot, records::test::Image(many));
  RunDebtvw(term_, kListing + "<Enter>" + kFinish);
  const std::vector<std::string> lines = Lines(term_.ReadFile("lpt1.txt"));
  std::vector<size_t> feeds;
  size_t totals = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == "\r\f") feeds.push_back(i);
    if (lines[i].starts_with("Totals =")) totals = i;
  }
  // The checks below index into this vector, so the test stops here unless there are exactly two
  // page ends.
  ASSERT_EQ(feeds.size(), 2u);
  EXPECT_EQ(feeds[0], 1u + 5 + 27 * 2 + 1);  // probe, header, 27 accounts, rule
  // Five heading lines follow the page end, so the sixth line after it is the first account of
  // page two. Page one took 27 accounts, C100 to C126.
  EXPECT_EQ(lines[feeds[0] + 6], "C127       Dunn Landscaping              ");
  EXPECT_EQ(totals, feeds[1] - 1);
  // Amounts end at column 78 and the last one fills 11 columns, hence offset 67. Thirty accounts
  // of 50.00 make 1500.00, so the totals cover both pages and not just the last.
  EXPECT_EQ(lines[totals].substr(67), "    1500.00");
}

TEST_F(ListingTest, DefaultPortWhenNotAskedAndTheMenuOnReprint) {
  debtvw_fixture::WritePrintTer(term_, 66, "2Y0Y0N2");  // 6 "N", 7 "2"
  // No key picks a printer for the first print, so the first snapshot already shows the reprint
  // menu. Enter there opens the printer menu, and two steps down reach the 3rd printer.
  const e2e::RunResult r =
      RunDebtvw(term_, kListing + "<Snap><Enter><Snap><Down><Down><Enter>" + kFinish);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text << r.screen().ToString();
  EXPECT_EQ(r.snaps.at(0).Text(20, 25, 20), "REPRINT ACCOUNT LIST") << r.snaps.at(0).ToString();
  EXPECT_EQ(r.snaps.at(1).Text(20, 30, 11), "1st PRINTER") << r.snaps.at(1).ToString();
  EXPECT_FALSE(term_.ReadFile("lpt2.txt").empty());
  // The reprint must match the first print byte for byte, and each of the two prints leaves its
  // own log record.
  EXPECT_EQ(term_.ReadFile("lpt3.txt"), term_.ReadFile("lpt2.txt"));
  EXPECT_EQ(LogTexts(term_), (std::vector<std::string>{"Printed Full Account listing",
                                                       "Printed Full Account listing"}));
}

TEST_F(ListingTest, EscInThePrinterMenuPrintsAndLogsNothing) {
  // Esc leads to the menu that follows a print, already on its "FINISHED" item or one step above
  // it, so the usual finishing keys still leave the program.
  const e2e::RunResult r = RunDebtvw(term_, kListing + "<Esc><Snap>" + kFinish);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text;
  EXPECT_EQ(r.snaps.at(0).Text(21, 25, 21), "FINISHED ACCOUNT LIST") << r.snaps.at(0).ToString();
  EXPECT_FALSE(term_.Exists("lpt1.txt"));
  EXPECT_TRUE(LogTexts(term_).empty());
}

TEST_F(ListingTest, FailingPrinterThenAWorkingOne) {
  // LPT1 names a file in a folder that does not exist: the printer fails, its box
  // waits for a key, the menu comes back and the 2nd printer gets the whole listing.
  e2e::RunOptions options;
  // The test sets the printer ports itself, so it calls Run directly instead of going through
  // RunDebtvw.
  options.env = {{"LPT1", term_.Path("no-such-folder/lpt1.txt")},
                 {"LPT2", term_.Path("lpt2.txt")}};
  const e2e::RunResult r = term_.Run("debtvw", e2e::Launch(),
                                     kListing + "<Enter><Snap>x<Down><Enter>" + kFinish, options);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text << r.screen().ToString();
  const std::vector<std::string> printed = Lines(term_.ReadFile("lpt2.txt"));
  // Fifteen lines is the full listing of the three accounts: the probe, five heading lines, two
  // lines for each account, a rule, the totals and the page end. The second printer therefore
  // starts from the top, and the failed attempt adds no log record.
  ASSERT_EQ(printed.size(), 15u);
  EXPECT_EQ(printed[1], std::string(68, ' ') + "12 MAR 2024");
  EXPECT_EQ(printed.back(), "\r\f");
  EXPECT_EQ(LogTexts(term_), std::vector<std::string>{"Printed Full Account listing"});
}

TEST_F(ListingTest, NothingOwingReturnsAtOnce) {
  term_.WriteDataFile(records::kAccountTot,
                      records::test::Image(std::vector<records::AccountTotalRecord>{
                          debtvw_fixture::Accounts()[0]}));
  // With no account to list, the program is back at the main menu without a printer or reprint
  // menu, so a single Esc ends it and kFinish is not used.
  const e2e::RunResult r = RunDebtvw(term_, kListing + "<Snap><Esc>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text;
  EXPECT_FALSE(r.snaps.at(0).Contains("CHOOSE REPORT PRINTER")) << r.snaps.at(0).ToString();
  EXPECT_FALSE(term_.Exists("lpt1.txt"));
  EXPECT_FALSE(term_.Exists("acc.001"));
  EXPECT_TRUE(LogTexts(term_).empty());
}

}  // namespace
