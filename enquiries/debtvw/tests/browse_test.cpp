// debtvw's account screens run whole and headless over the fixture company: the list
// of accounts owing, the account panel, the unpaid invoice totals with their running
// total, the invoice lines and their full view, and the log records they write.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "enquiries/debtvw/tests/fixture.h"
#include "records/account_total.h"
#include "records/invoice.h"
#include "records/test_support.h"
#include "tests/e2e/fixture.h"
#include "tests/e2e/harness.h"

namespace {

namespace fs = std::filesystem;
using debtvw_fixture::BeepCount;
using debtvw_fixture::LogTexts;
using debtvw_fixture::RunDebtvw;

const std::string kBar = "\u2502";

// From the main menu to CARR's account menu.
constexpr char kToCarr[] = "<Enter><Down><Enter>";
// Out of the account list and the program: Esc, "Y", Esc on the main menu.
constexpr char kLeave[] = "<Esc>Y<Esc>";

class BrowseTest : public ::testing::Test {
 protected:
  void SetUp() override { debtvw_fixture::WriteCompany(term_); }
  e2e::Terminal term_;
};

TEST_F(BrowseTest, AccountsOwingWithTheirPanel) {
  const e2e::RunResult r =
      RunDebtvw(term_, "<Snap><Enter><Snap><Down><Enter><Snap><Esc><Esc>Y<Snap><Esc>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text << r.screen().ToString();
  const e2e::Screen& menu = r.snaps.at(0);
  EXPECT_EQ(menu.Text(20, 23, 36), "1.Full Account Receivable Listing   ") << menu.ToString();
  EXPECT_EQ(menu.Attr(20, 23), e2e::Attribute(16, 7));
  EXPECT_EQ(menu.Text(25, 18, 46), "To Select ALL ACCOUNT CUSTOMERS That Owe Money");

  const e2e::Screen& list = r.snaps.at(1);
  EXPECT_EQ(list.Text(1, 14, 53), "Accounts Receivable Matching Your Search Requirements")
      << list.ToString();
  EXPECT_EQ(list.Text(3, 2, 77),
            "Customer Name                    Current     30 days  60 days & over    Total");
  // ACME owes 0 whatever its buckets hold: left out. BETA is in credit: listed.
  EXPECT_EQ(list.Row(5), kBar + "BETA       Beta Builders            -30.00        0.00        0.00      -30.00" + kBar);
  EXPECT_EQ(list.Row(6), kBar + "CARR       Carr Constructions        70.00       50.00       30.00      120.00" + kBar);
  EXPECT_EQ(list.Text(7, 2, 10), "DUNN      ");
  EXPECT_EQ(list.Text(8, 3, 32), std::string(32, '*'));
  EXPECT_FALSE(list.Contains("ACME"));
  EXPECT_EQ(list.Attr(5, 2), e2e::Attribute(0, 3));
  EXPECT_EQ(list.Text(25, 6, 71),
            "Move the Cursor <PGDN or PGUP> to pick, press <ENTER>, or <ESC> to Quit");

  const e2e::Screen& panel = r.snaps.at(2);
  EXPECT_EQ(panel.Text(13, 2, 14), "Customer Code:") << panel.ToString();
  EXPECT_EQ(panel.Text(13, 25, 10), "CARR      ");
  EXPECT_EQ(panel.Text(14, 25, 30), "Carr Constructions Pty Limited");  // the account's name
  EXPECT_EQ(panel.Text(15, 25, 9), "1 Main St");
  EXPECT_EQ(panel.Text(17, 37, 12), "02 9999 0000");
  EXPECT_EQ(panel.Text(21, 27, 11), "      25.00");  // the 60-day bucket alone here
  EXPECT_EQ(panel.Text(22, 27, 11), "       5.00");
  EXPECT_EQ(panel.Text(23, 27, 11), "     120.00");
  EXPECT_EQ(panel.Text(24, 24, 1), "\u2534");
  EXPECT_EQ(panel.Text(13, 57, 22), "Forward Browse        ");

  const e2e::Screen& ask = r.snaps.at(3);
  EXPECT_TRUE(ask.Contains("\u2524 RETURN TO ACCOUNTS MENU \u251c")) << ask.ToString();
  EXPECT_TRUE(ask.Contains("[Y] = YES"));
  EXPECT_EQ(ask.Attr(11, 30), e2e::Attribute(15, 4));
  EXPECT_FALSE(term_.Exists("account.001"));  // deleted on the way back

  EXPECT_EQ(LogTexts(term_), std::vector<std::string>{"Checked Account details for all Customers"});
}

TEST_F(BrowseTest, UnpaidTotalsCarryTheRunningTotal) {
  // The list; the panel of 101; Forward to 103; Forward to 105 and once more (a beep);
  // Esc to the list, Esc back to the accounts.
  const std::string keys = std::string(kToCarr) + "<Down><Down><Enter><Snap>" +
                           "<Enter><Snap><Enter><Snap><Enter><Enter><Esc><Esc>" + kLeave;
  const e2e::RunResult r = RunDebtvw(term_, keys);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text << r.screen().ToString();
  const e2e::Screen& list = r.snaps.at(0);
  EXPECT_EQ(list.Text(1, 16, 49), "Unpaid Invoices Matching Your Search Requirements")
      << list.ToString();
  EXPECT_EQ(list.Text(2, 38, 41), " Still     Amount     Date        Running");
  // 100.00, 50.00 and -30.00 owing (the paid invoice 104 and DUNN's left out).
  EXPECT_EQ(list.Row(5), kBar + "    101  01-03-2024      100.00      100.00        0.00   -  -          100.00" + kBar);
  EXPECT_EQ(list.Row(6), kBar + "    103  03-03-2024       70.00       50.00       20.00 10-03-2024      150.00" + kBar);
  EXPECT_EQ(list.Row(7), kBar + "    105  05-03-2024      -30.00      -30.00        0.00   -  -          120.00" + kBar);
  EXPECT_EQ(list.Text(8, 3, 32), std::string(32, '*'));

  const e2e::Screen& first = r.snaps.at(1);
  EXPECT_EQ(first.Text(17, 29, 7), "    101") << first.ToString();
  EXPECT_EQ(first.Text(22, 26, 11), std::string(11, ' '));  // never paid
  const e2e::Screen& second = r.snaps.at(2);
  EXPECT_EQ(second.Text(18, 26, 10), "03-03-2024") << second.ToString();
  EXPECT_EQ(second.Text(20, 25, 11), "      20.00");
  EXPECT_EQ(second.Text(22, 26, 10), "10-03-2024");
  EXPECT_EQ(second.Text(23, 25, 11), "      20.00");
  EXPECT_EQ(second.Text(12, 25, 18), "Carr Constructions");  // the customer file's name
  EXPECT_EQ(BeepCount(term_), 1u);  // Forward Browse on the last total
  EXPECT_FALSE(term_.Exists("invoice.001"));
  EXPECT_EQ(LogTexts(term_), (std::vector<std::string>{"Checked Account details for all Customers",
                                                       "Checked Unpaid Invoices for Cust CARR"}));
}

// An invoice of no date (0) shows "--0" in the date's ten positions: the amounts after it
// stay in their columns.
TEST_F(BrowseTest, UnpaidInvoiceOfNoDateKeepsTheColumnsAfterIt) {
  term_.WriteDataFile(records::kInvoiceTot,
                      records::test::Image(std::vector<records::InvoiceTotalRecord>{
                          debtvw_fixture::Total("101", "CARR", 0, 10000, 0, 0),
                          debtvw_fixture::Total("103", "CARR", 20240303, 7000, 2000, 20240310),
                      }));
  const e2e::RunResult r =
      RunDebtvw(term_, std::string(kToCarr) + "<Down><Down><Enter><Snap><Esc>" + kLeave);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text << r.screen().ToString();
  const e2e::Screen& list = r.snaps.at(0);
  EXPECT_EQ(list.Row(5), kBar + "    101  --0             100.00      100.00        0.00   -  -          100.00" + kBar)
      << list.ToString();
  EXPECT_EQ(list.Row(6), kBar + "    103  03-03-2024       70.00       50.00       20.00 10-03-2024      150.00" + kBar);
}

TEST_F(BrowseTest, InvoiceLinesOfACustomerAndOfOneInvoice) {
  // "Invoices That Match": CARR's lines not paid (the zero byte, a blank, "N"), not the
  // "Y" line; then "Invoice Details" of invoice 101 from the unpaid totals.
  const std::string keys = std::string(kToCarr) + "<Down><Down><Down><Enter><Snap>" +
                           "<Enter><Snap><Enter><Snap><Esc><Esc>" +  // full view, forward
                           // back on the accounts with CARR on top: its unpaid totals, the
                           // details of 101, then back through the totals to the accounts
                           "<Enter><Down><Down><Enter><Enter><Down><Down><Enter><Snap><Esc><Esc>" +
                           kLeave;
  const e2e::RunResult r = RunDebtvw(term_, keys);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text << r.screen().ToString();
  const e2e::Screen& lines = r.snaps.at(0);
  EXPECT_EQ(lines.Text(1, 16, 50), "Invoices Details Matching Your Search Requirements")
      << lines.ToString();
  EXPECT_EQ(lines.Row(5), kBar + "    101 CARR       JOB1       DRILL      Product DRILL         H D  01-03-2024" + kBar);
  EXPECT_EQ(lines.Text(6, 32, 3), "SAW");
  EXPECT_EQ(lines.Text(7, 2, 40), "    103 CARR       JOB1       TRESTLE   ");
  EXPECT_EQ(lines.Text(7, 67, 2), "DN");
  EXPECT_EQ(lines.Text(8, 3, 32), std::string(32, '*'));

  const e2e::Screen& full = r.snaps.at(1);
  EXPECT_EQ(full.Text(5, 3, 10), "Invoice No") << full.ToString();
  EXPECT_EQ(full.Text(5, 24, 7), "101    ");
  EXPECT_EQ(full.Text(6, 24, 8), "D12     ");
  EXPECT_EQ(full.Text(10, 24, 5), "Hired");
  EXPECT_EQ(full.Text(11, 24, 3), "Day");
  EXPECT_EQ(full.Text(12, 29, 8), "       2");
  EXPECT_EQ(full.Text(13, 28, 9), "    25.00");
  EXPECT_EQ(full.Text(14, 26, 11), "      60.00");
  EXPECT_EQ(full.Text(20, 30, 1), " ");
  EXPECT_EQ(full.Text(5, 67, 10), "CARR      ");
  EXPECT_EQ(full.Text(6, 48, 18), "Carr Constructions");
  EXPECT_EQ(r.snaps.at(2).Text(9, 24, 13), "Product SAW  ") << r.snaps.at(2).ToString();

  const e2e::Screen& invoice = r.snaps.at(3);
  EXPECT_EQ(invoice.Text(5, 32, 5), "DRILL") << invoice.ToString();
  EXPECT_EQ(invoice.Text(6, 32, 3), "SAW");
  EXPECT_EQ(invoice.Text(7, 3, 32), std::string(32, '*'));
  EXPECT_FALSE(term_.Exists("chrgvw.001"));
  EXPECT_EQ(LogTexts(term_),
            (std::vector<std::string>{"Checked Account details for all Customers",
                                      "Checked Invoice Details for Cust CARR",
                                      "Checked Parts to Invoice No.     101",
                                      "Checked Parts to Invoice No.     101",
                                      "Checked Unpaid Invoices for Cust CARR"}));
}

TEST_F(BrowseTest, InvoiceWithoutLinesGoesBackToTheAccounts) {
  // Invoice 105 has no lines: its details lead straight back to the account list.
  const std::string keys = std::string(kToCarr) + "<Down><Down><Enter>" +
                           "<Down><Down><Enter><Down><Down><Enter><Snap>" + kLeave;
  const e2e::RunResult r = RunDebtvw(term_, keys);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text << r.screen().ToString();
  const e2e::Screen& s = r.snaps.at(0);
  EXPECT_EQ(s.Text(1, 14, 53), "Accounts Receivable Matching Your Search Requirements")
      << s.ToString();
  EXPECT_EQ(s.Text(5, 2, 10), "CARR      ");  // the account in hand is the top entry
  EXPECT_EQ(s.Attr(5, 2), e2e::Attribute(0, 3));
}

TEST_F(BrowseTest, KeysAtTheEndsOfTheList) {
  // 25 accounts owing.
  std::vector<records::AccountTotalRecord> many;
  for (int i = 0; i < 25; ++i) {
    records::AccountTotalRecord a = debtvw_fixture::Accounts()[2];
    a.customer_code = "C" + std::to_string(100 + i);
    many.push_back(a);
  }
  term_.WriteDataFile(records::kAccountTot, records::test::Image(many));
  struct Case {
    std::string keys;
    size_t beeps;
    std::string top;  // the code on list line 1
    int bar;          // the bar's row
  } cases[] = {
      {"<PgUp>", 1, "C100", 5},
      {"<Up>", 1, "C100", 5},
      {"<PgDn>", 0, "C119", 5},
      {"<PgDn><PgDn>", 1, "C124", 5},
      {"<PgDn><PgDn><Down>", 2, "C124", 5},
      {"<PgDn><PgUp>", 0, "C100", 5},
      {"<End>", 1, "C100", 5},
  };
  for (const Case& c : cases) {
    const e2e::RunResult r = RunDebtvw(term_, "<Enter>" + c.keys + "<Snap>" + kLeave);
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.keys << r.stderr_text;
    EXPECT_EQ(BeepCount(term_), c.beeps) << c.keys;
    EXPECT_EQ(r.snaps.at(0).Text(5, 2, 4), c.top) << c.keys << r.snaps.at(0).ToString();
    EXPECT_EQ(r.snaps.at(0).Attr(c.bar, 2), e2e::Attribute(0, 3)) << c.keys;
  }
}

TEST_F(BrowseTest, AnyOtherKeyStaysWithTheCurrentAccountOnTop) {
  const e2e::RunResult r = RunDebtvw(term_, "<Enter><Down><Esc>n<Snap>" + std::string(kLeave));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text;
  EXPECT_EQ(r.snaps.at(0).Text(5, 2, 4), "CARR") << r.snaps.at(0).ToString();
  EXPECT_EQ(r.snaps.at(0).Text(6, 2, 4), "DUNN");
}

TEST_F(BrowseTest, UserZeroWritesNoLogRecords) {
  const std::string keys = std::string(kToCarr) + "<Down><Down><Enter><Esc>" +
                           "<Enter><Down><Down><Down><Enter><Enter><Esc><Esc>" + kLeave;
  const e2e::RunResult r = RunDebtvw(term_, keys, "0000");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text << r.screen().ToString();
  for (const std::string& f : term_.ListDataFiles()) EXPECT_EQ(f.find(".log"), std::string::npos) << f;
}

// A "menu.con" whose data directory lacks the separator at its end names the same
// directory: the accounts are read from it and the log written into it, nothing beside
// it ("data7.log" next to "data/").
TEST_F(BrowseTest, ADataDirectoryWithoutItsSeparatorNamesTheFilesInIt) {
  const std::string with_separator = term_.data_dir();
  const std::string absolute = with_separator.substr(0, with_separator.size() - 1);
  const fs::path root = fs::path(term_.dir()).parent_path();
  for (const std::string& dir : {absolute, std::string("..\\data")}) {
    SCOPED_TRACE(dir);
    term_.WriteMenuCon({dir});
    for (const std::string& f : term_.ListDataFiles()) {
      if (f.ends_with(".log")) fs::remove(term_.DataPath(f));
    }
    const e2e::RunResult r = RunDebtvw(term_, "<Enter><Snap>" + std::string(kLeave));
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text << r.screen().ToString();
    EXPECT_EQ(r.snaps.at(0).Text(6, 2, 4), "CARR") << r.snaps.at(0).ToString();
    EXPECT_EQ(LogTexts(term_),
              std::vector<std::string>{"Checked Account details for all Customers"});
    std::vector<std::string> beside;
    for (const auto& e : fs::directory_iterator(root)) beside.push_back(e.path().filename());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"data", "run", "term"}));
  }
}

// A counter terminal holds "account.tot" (an acceptance adding an account): the copy
// waits behind "Data File Busy" and then lists the new account.
TEST_F(BrowseTest, CopyWaitsForAnAcceptanceHoldingTheAccounts) {
  std::vector<records::AccountTotalRecord> accounts = debtvw_fixture::Accounts();
  e2e::RunOptions options;
  e2e::Process p = [&] {
    auto held = term_.Hold(term_.DataPath(records::kAccountTot), platform::Access::kReadWrite,
                           platform::Deny::kWrite);
    e2e::Process started = term_.Start("debtvw", e2e::Launch(), "<Enter><Snap>" + std::string(kLeave));
    EXPECT_TRUE(e2e::WaitUntil(
        started, [&] { return started.WaitsFor(term_.DataPath(records::kAccountTot)); }));
    records::AccountTotalRecord added = accounts[3];
    added.customer_code = "EAST";
    added.customer_name = "East Paving";
    accounts.push_back(added);
    term_.WriteDataFile(records::kAccountTot, records::test::Image(accounts));
    return started;
  }();
  const e2e::RunResult r = p.Wait();
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text << r.screen().ToString();
  EXPECT_EQ(r.snaps.at(0).Text(8, 2, 21), "EAST       East Pavin") << r.snaps.at(0).ToString();
}

}  // namespace

namespace {

// Figures no counter would store, in CARR's account, its invoice totals and its lines:
// every screen and the listing end normally, and money that is no number shows "%" in
// every position of its picture (never 0.00 or a clamped figure).
TEST(DamagedFiguresTest, DebtvwShowsThemAsNoNumberAndEndsNormally) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  e2e::Terminal t;
  debtvw_fixture::WriteCompany(t);
  std::vector<records::AccountTotalRecord> accounts = debtvw_fixture::Accounts();
  records::AccountTotalRecord& carr = accounts[2];
  carr.current_cents = nan;
  carr.days30_cents = inf;
  carr.days60_cents = -inf;
  carr.days90_cents = 1e300;
  carr.total_owing_cents = 1e300;
  t.WriteDataFile(records::kAccountTot, records::test::Image(accounts));
  std::vector<records::InvoiceTotalRecord> totals =
      e2e::DecodeAll<records::InvoiceTotalRecord>(t.ReadDataFile(records::kInvoiceTot));
  const double figures[] = {nan, inf, -inf, 1e300, -1e300};
  for (size_t i = 0; i < totals.size(); ++i) {
    totals[i].invoice_total_cents = figures[i];
    totals[i].amount_owing_cents = figures[(i + 1) % 5];
    totals[i].last_paid_cents = figures[(i + 2) % 5];
  }
  t.WriteDataFile(records::kInvoiceTot, records::test::Image(totals));
  std::vector<records::InvoiceLineRecord> lines =
      e2e::DecodeAll<records::InvoiceLineRecord>(t.ReadDataFile(records::kInvoiceDat));
  for (size_t i = 0; i < lines.size(); ++i) {
    lines[i].line_total_cents = figures[i];
    lines[i].quantity = std::numeric_limits<int32_t>::max();
    lines[i].unit_price_cents = std::numeric_limits<int32_t>::min();
    lines[i].days = std::numeric_limits<int16_t>::max();
  }
  t.WriteDataFile(records::kInvoiceDat, records::test::Image(lines));
  const std::string before = t.ReadDataFile(records::kInvoiceTot);

  const struct {
    const char* what;
    std::string keys;
  } kCases[] = {
      {"accounts and CARR's panel", "<Enter><Snap><Down><Enter><Snap><Esc><Esc>Y<Esc>"},
      {"unpaid totals and their views",
       std::string(kToCarr) + "<Down><Down><Enter><Snap><Enter><Snap><Enter><Snap><Enter><Enter>"
                              "<Esc><Esc>" + kLeave},
      {"invoice lines and their views",
       std::string(kToCarr) + "<Down><Down><Down><Enter><Snap><Enter><Snap><Enter><Snap><Esc>"
                              "<Esc>" + kLeave},
      {"the full listing", "<Down><Enter><Enter><Down><Enter><Esc>"},
  };
  for (const auto& c : kCases) {
    const e2e::RunResult r = RunDebtvw(t, c.keys);
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.what << "\n" << r.stderr_text << r.screen().ToString();
    if (std::string(c.what) == "accounts and CARR's panel") {
      ASSERT_GE(r.snaps.size(), 2u);
      EXPECT_EQ(r.snaps[0].Row(6), kBar + "CARR       Carr Constructions  %%%%%%%%%%% %%%%%%%%%%% "
                                          "%%%%%%%%%%% %%%%%%%%%%%" + kBar)
          << r.snaps[0].ToString();
      for (int row = 19; row <= 23; ++row) {
        EXPECT_EQ(r.snaps[1].Text(row, 27, 11), std::string(11, '%')) << r.snaps[1].ToString();
      }
    }
  }
  EXPECT_EQ(t.ReadDataFile(records::kInvoiceTot), before);  // nothing written back
}

}  // namespace
