// chitvw, whole program: every search of the main menu and its submenus over a small
// "docket.dat", the outstanding summaries, the full view and its look-ups, the report as
// printed, the log, the mends, and a search beside another terminal holding the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enquiries/tests/enquiry_fixture.h"
#include "frame/activity_log.h"
#include "platform/files.h"
#include "records/coding.h"
#include "records/docket_line.h"
#include "records/test_support.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/tmux.h"

namespace {

using enquiry_test::Item;
using enquiry_test::L;
using enquiry_test::Lines;
using enquiry_test::ListLines;
using enquiry_test::Record;
using records::PadTo;

// The fixture lines, oldest first (the file's order).
const std::vector<L> kLines = {
    {"1001", "ABBEYCON", "", "BRIGGS", "DRILL01", "HAMMER DRILL", 'H', 4500, 5, 2, 20240301, 7, 8,
     "2001", 20240305},
    {"1001", "ABBEYCON", "", "BRIGGS", "BLADE9", "SAW BLADE 9 INCH", 'S', 495, 10, 0, 20240301, 7},
    {"1002", "FORBES", "J100", "J100", "GENSET", "GENERATOR 5KVA", 'H', 9000, 2, 0, 20240110, 3},
    {"1003", "ABBEYCON", "", "BRIGGS", "DRILL01", "HAMMER DRILL", 'H', 4500, 3, 0, 20240310, 3},
    {"1004", "BRIGGS", "", "Cleared", "DRILL01", "HAMMER DRILL", 'H', 5000, 1, 1, 20240311, 0, 3,
     "2002", 20240311},
    {"1005", "ABBEYCON", "J100", "J100", "DRILL01", "HAMMER DRILL", 'H', 4000, 1, 0, 20240312, 3},
};

// The line of fixture line n as the hired-or-sold list shows it (no number, no job).
std::string Unnumbered(int n) {
  const L& l = kLines[static_cast<size_t>(n - 1)];
  const records::DocketLineRecord r = Record(l);
  std::string qty = std::to_string(l.out);
  std::string price = std::to_string(l.price / 100) + "." + std::to_string(l.price % 100 / 10) +
                      std::to_string(l.price % 10);
  return r.customer_code + " " + std::string(10, ' ') + " " + r.product_code + " " +
         r.product_name + " " + r.line_type + " " + r.price_per + " " +
         std::string(8 - qty.size(), ' ') + qty + " " + std::string(8 - price.size(), ' ') + price;
}

// The numbered list line of fixture line n (1 to 6), as list mode 1 shows it.
std::string Numbered(int n) {
  static const std::string kText[] = {
      "D1001    ABBEYCON              DRILL01    HAMMER DRILL   H D        5    45.00",
      "D1001    ABBEYCON              BLADE9     SAW BLADE 9 IN S         10     4.95",
      "D1002    FORBES     J100       GENSET     GENERATOR 5KVA H D        2    90.00",
      "D1003    ABBEYCON              DRILL01    HAMMER DRILL   H D        3    45.00",
      "D1004    BRIGGS                DRILL01    HAMMER DRILL   H D        1    50.00",
      "D1005    ABBEYCON   J100       DRILL01    HAMMER DRILL   H D        1    40.00",
  };
  return kText[n - 1];
}
const std::string kEndOfFile = " " + std::string(32, '*') + " End of File " + std::string(32, '*');

class ChitvwTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options_ = enquiry_test::FakePickers(t_);
    enquiry_test::WriteCompanyFiles(t_);
    enquiry_test::WriteReportSettings(t_);
    t_.WriteDataFile("docket.dat", Lines(kLines));
  }
  // Runs `keys`, snapping the list, then leaves it and the program.
  e2e::RunResult Search(const std::string& keys) {
    return t_.Run("chitvw", e2e::Launch(), keys + "<Snap><Esc><Esc><Esc>", options_);
  }
  e2e::Terminal t_;
  e2e::RunOptions options_;
};

TEST_F(ChitvwTest, EveryPlainSearchListsItsLinesNewestFirst) {
  enquiry_test::Answer(t_, "customer", "ABBEYCON  ");
  enquiry_test::Answer(t_, "products", "DRILL01   ");
  enquiry_test::Answer(t_, "sitenr", "J100      FORBES    ");
  enquiry_test::Answer(t_, "users", "0007");
  const struct {
    const char* what;
    std::string keys;
    std::vector<int> lines;
    bool numbered = true;
  } kCases[] = {
      {"single number", Item(1) + "1001<Enter>", {2, 1}},
      {"range", Item(2) + "1000<Enter>1002<Enter>", {3, 2, 1}},
      {"last 30 days", Item(3), {6, 5, 4, 2, 1}},
      {"customer total", Item(4) + "<Down><Down><Enter>abb<Enter>", {6, 4, 2, 1}},
      {"part total", Item(5) + "<Down><Down><Enter>DRI<Enter>", {6, 5, 4, 1}},
      {"job total", Item(6) + "<Down><Enter>J1<Enter>", {3}},
      {"hired", Item(7) + "<Enter>", {6, 5, 4, 3, 1}, false},
      {"sold", Item(7) + "<Down><Enter>", {2}, false},
      {"outstanding", Item(8), {6, 4, 3, 1}},
      {"finished", Item(9), {5}},
      {"return number", Item(10) + "2001<Enter>", {1}},
      {"sending person", Item(11), {2, 1}},
  };
  for (const auto& c : kCases) {
    const e2e::RunResult r = Search(c.keys);
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.what << "\n" << r.screen().ToString();
    ASSERT_GE(r.snaps.size(), 2u) << c.what;
    const e2e::Screen& list = r.snaps[0];
    EXPECT_EQ(list.Text(1, 26, 30), "Delivery Docket Enquiry Screen") << c.what;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const std::string want = c.numbered ? Numbered(c.lines[i]) : Unnumbered(c.lines[i]);
      EXPECT_EQ(list.Text(5 + static_cast<int>(i), 2, static_cast<int>(want.size())), want)
          << c.what << " line " << i + 1;
    }
    EXPECT_EQ(list.Text(5 + static_cast<int>(c.lines.size()), 2, 79), kEndOfFile + "\xE2\x94\x82")
        << c.what;
  }
  // The receiving person: user 3 received the cleared line.
  enquiry_test::Answer(t_, "users", "0003");
  const e2e::RunResult r = Search(Item(12));
  EXPECT_EQ(r.snaps[0].Text(5, 2, 78), Numbered(5));
  // The pickers were started with the user's own number text and pick mode 3.
  const std::vector<std::string> picks = enquiry_test::Picks(t_);
  ASSERT_GE(picks.size(), 4u);
  EXPECT_EQ(picks[0], "customer 00072112 MAR 20240013ABB       ");
  EXPECT_EQ(picks[1], "products 00072112 MAR 20240013DRI       ");
  EXPECT_EQ(picks[2], "sitenr 00072112 MAR 20240013          J1        ");
  EXPECT_EQ(picks[3], "users 00072112 MAR 20240013");
}

TEST_F(ChitvwTest, OutstandingSummariesAddUpWhatIsStillOut) {
  enquiry_test::Answer(t_, "customer", "ABBEYCON  ");
  enquiry_test::Answer(t_, "products", "DRILL01   ");
  enquiry_test::Answer(t_, "sitenr", "J100      FORBES    ");
  // A summary line of DRILL01 by list mode 2 or 3: no price in mode 3.
  const auto drill = [](std::string_view customer, std::string_view job, const char* qty,
                        const char* price) {
    return PadTo(customer, 10) + " " + PadTo(job, 10) + " " + PadTo("DRILL01", 10) + " " +
           PadTo("HAMMER DRILL", 23) + " H D " + qty + " " + price;
  };
  const struct {
    const char* what;
    std::string keys;
    std::vector<std::string> lines;
  } kCases[] = {
      // One part at two prices: the lower price first; the two lines at 45.00 (3 of 5
      // still out, and 3) are one line of 6. The sale and the returned lines are not there.
      {"customer outstanding",
       Item(4) + "<Enter>ABB<Enter>",
       {drill("ABBEYCON", "", "       1", "   40.00"),
        drill("ABBEYCON", "", "       6", "   45.00")}},
      // One line per job and part, the lines without a job first, no price.
      {"customer each job",
       Item(4) + "<Down><Enter>ABB<Enter>",
       {drill("ABBEYCON", "", "       6", "        "),
        drill("ABBEYCON", "J100", "       1", "        ")}},
      {"part outstanding",
       Item(5) + "<Enter>DR<Enter>",
       {drill("ABBEYCON", "", "       1", "   40.00"),
        drill("ABBEYCON", "", "       6", "   45.00")}},
      {"part each job",
       Item(5) + "<Down><Enter>DR<Enter>",
       {drill("ABBEYCON", "", "       6", "        "),
        drill("ABBEYCON", "J100", "       1", "        ")}},
      {"job outstanding",
       Item(6) + "<Enter>J<Enter>",
       {PadTo("FORBES", 22) + PadTo("GENSET", 11) + PadTo("GENERATOR 5KVA", 24) +
        "H D        2    90.00"}},
  };
  for (const auto& c : kCases) {
    // Enter on a summary line opens nothing.
    const e2e::RunResult r = Search(c.keys + "<Enter>");
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.what << "\n" << r.screen().ToString();
    const e2e::Screen& list = r.snaps[0];
    EXPECT_EQ(list.Text(2, 2, 10), "Customer  ") << c.what;
    EXPECT_EQ(ListLines(list, static_cast<int>(c.lines.size())), c.lines) << c.what;
    EXPECT_EQ(list.Text(5 + static_cast<int>(c.lines.size()), 2, 10), kEndOfFile.substr(0, 10));
  }
  // A summary search with nothing out comes straight back to the main menu.
  enquiry_test::Answer(t_, "customer", "BRIGGS    ");
  const e2e::RunResult r =
      t_.Run("chitvw", e2e::Launch(), Item(4) + "<Enter>BR<Enter><Snap><Esc>", options_);
  EXPECT_EQ(r.snaps[0].Text(10, 23, 13), "1.Single Dock");
}

TEST_F(ChitvwTest, FullViewShowsTheLineItsCustomerAndWhereItWent) {
  const e2e::RunResult r = t_.Run("chitvw", e2e::Launch(),
                                  Item(1) + "1001<Enter><Down><Enter><Snap><Esc><Esc><Esc>" +
                                      Item(1) + "1004<Enter><Enter><Snap><Esc><Esc><Esc><Esc>",
                                  options_);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  const e2e::Screen& v = r.snaps[0];
  // Docket 1001's hire line: the deliver-to customer's details (no job).
  EXPECT_EQ(v.Text(3, 3, 9), "Docket No");
  EXPECT_EQ(v.Text(3, 24, 13), "        D1001");
  EXPECT_EQ(v.Text(3, 67, 10), "ABBEYCON  ");
  EXPECT_EQ(v.Text(4, 48, 30), PadTo("ABBEY CONSTRUCTIONS", 30));
  EXPECT_EQ(v.Text(7, 60, 8), "2150    ");
  EXPECT_EQ(v.Text(8, 53, 18), PadTo("9630 1177", 18));
  EXPECT_EQ(v.Text(11, 67, 10), "BRIGGS    ");
  EXPECT_EQ(v.Text(12, 48, 30), PadTo("J & M BRIGGS", 30));
  EXPECT_EQ(v.Text(7, 24, 5), "Hired");
  EXPECT_EQ(v.Text(8, 24, 8), "Day     ");
  EXPECT_EQ(v.Text(9, 29, 8), "       5");
  EXPECT_EQ(v.Text(10, 29, 8), "   45.00");
  EXPECT_EQ(v.Text(11, 26, 11), "     225.00");
  EXPECT_EQ(v.Text(13, 27, 10), "01-03-2024");
  EXPECT_EQ(v.Text(14, 32, 5), "09:30");
  EXPECT_EQ(v.Text(16, 29, 8), "       2");
  EXPECT_EQ(v.Text(18, 27, 10), "05-03-2024");
  EXPECT_EQ(v.Text(19, 32, 5), "10:15");
  EXPECT_EQ(v.Text(20, 30, 7), "   2001");
  EXPECT_EQ(v.Text(21, 29, 8), "       7");
  EXPECT_EQ(v.Text(22, 29, 8), "       8");
  // A cleared line: the two cancel texts instead of the delivery panel.
  const e2e::Screen& c = r.snaps[1];
  EXPECT_EQ(c.Text(11, 67, 10), "Cleared   ");
  EXPECT_EQ(c.Text(12, 48, 30), std::string(30, ' '));
  EXPECT_EQ(c.Text(13, 48, 31), "This Delivery Docket Record    ");
  EXPECT_EQ(c.Text(14, 48, 31), "Was Canceled or Credited       ");
  EXPECT_EQ(c.Text(21, 29, 8), std::string(8, ' '));  // no sending person
}

TEST_F(ChitvwTest, FullViewRemembersTheJobSiteAcrossADeliverToLine) {
  // Shown newest first: a line of job J100, one without a job sent to BRIGGS, and J100 again.
  t_.WriteDataFile(
      "docket.dat",
      Lines({
          {"2001", "ABBEYCON", "J100", "J100", "DRILL01", "HAMMER DRILL", 'H', 4500, 1, 1, 20240301,
           0, 0, "", 20240302},
          {"2002", "ABBEYCON", "", "BRIGGS", "DRILL01", "HAMMER DRILL", 'H', 4500, 1, 0, 20240301},
          {"2003", "ABBEYCON", "J100", "J100", "DRILL01", "HAMMER DRILL", 'H', 4500, 1, 1, 20240301,
           0, 0, "", 20240302},
      }));
  enquiry_test::Answer(t_, "customer", "ABBEYCON  ");
  const e2e::RunResult r = t_.Run("chitvw", e2e::Launch(),
                                  Item(4) +
                                      "<Down><Down><Enter>A<Enter><Enter><Snap><Enter><Snap>"
                                      "<Enter><Snap><Enter><Snap><Esc><Snap><Esc><Esc><Esc>",
                                  options_);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  ASSERT_EQ(r.snaps.size(), 6u);
  EXPECT_EQ(r.snaps[0].Text(12, 48, 18), "FORBES QUARRY SITE");
  EXPECT_EQ(r.snaps[0].Text(18, 27, 10), "02-03-2024");
  EXPECT_EQ(r.snaps[1].Text(12, 48, 18), "J & M BRIGGS      ");
  EXPECT_EQ(r.snaps[1].Text(18, 27, 12), std::string(12, ' '));  // never returned
  EXPECT_EQ(r.snaps[2].Text(12, 48, 18), "FORBES QUARRY SITE");
  EXPECT_EQ(r.snaps[2].Text(3, 24, 13), "        D2001");
  // Browse Forward past the last line changes nothing.
  EXPECT_EQ(r.snaps[3].Text(3, 24, 13), "        D2001");
  // Back in the list the page moved with the view: the bar stays on line 1, now on the
  // line last viewed.
  EXPECT_EQ(r.snaps[4].Text(5, 2, 5), "D2001");
  EXPECT_EQ(r.snaps[4].Attr(5, 2), e2e::Attribute(0, 3));
  EXPECT_EQ(r.snaps[4].Text(6, 3, 5), "*****");
}

TEST_F(ChitvwTest, ReportPrintsTheListAndTheLogTellsWhatWasDone) {
  const e2e::RunResult r =
      t_.Run("chitvw", e2e::Launch(),
             Item(1) + "1001<Enter><Enter><Esc><Esc><Enter><Enter><Enter><Esc>", options_);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  const std::vector<std::string> want = {
      "",
      "METRO EQUIPMENT HIRE              DELIVERY DOCKETS                 12 MAR 2024",
      std::string(79, '='),
      "Docket   Customer    Job      Product        Hire/Sell <\xC4\xBF \xDA\xC4> Period     Unit",
      " No.      Code      Number     Code       Product Name   \xB3 \xB3      Qty    Price",
      std::string(79, '='),
      Numbered(2),
      Numbered(1),
      "\r\f",
  };
  EXPECT_EQ(enquiry_test::PrintedLines(t_), want);
  EXPECT_FALSE(t_.Exists("enqd.001"));
  const std::vector<std::string> log = {
      "Delivery Docket Full Screen Enquiry    1001",
      "Created Delivery Docket history report",
      "Printed Above Delivery Docket Report",
  };
  EXPECT_EQ(enquiry_test::LogTexts(t_), log);
}

// A docket whose number field holds a NUL is viewed and logged like any other: its
// record goes into the log with a blank for the NUL, and the next view's record goes
// after it rather than over it.
TEST_F(ChitvwTest, ANulInALoggedFieldLeavesItsLogRecordWhole) {
  std::string docket = Lines(kLines);
  docket[5 * records::DocketLineRecord::kLength + records::DocketLineRecord::kDocNoAt] = '\0';
  t_.WriteDataFile("docket.dat", docket);
  // Last 30 days, newest first: 1005 (the damaged one), then 1004.
  const e2e::RunResult r = Search(Item(3) + "<Enter><Esc><Down><Enter><Esc>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  const std::vector<std::string> log = {
      "Delivery Docket Full Screen Enquiry    1005",
      "Delivery Docket Full Screen Enquiry    1004",
  };
  EXPECT_EQ(enquiry_test::LogTexts(t_), log);
  const std::string bytes = t_.ReadDataFile("7.log");
  ASSERT_EQ(bytes.size(), 2 * frame::LogRecord::kLength);
  for (size_t i = 6; i < 6 + frame::LogRecord::kTextWidth; ++i) {
    EXPECT_GE(static_cast<unsigned char>(bytes[i]), 32) << "text byte " << i - 6;
  }
}

TEST_F(ChitvwTest, RecordBytesReachTheScreenOnlyAsGlyphsAndLineTotalsDoNotWrap) {
  L wide = kLines[0];
  wide.doc = "3001";
  wide.name = "PUMP \x1b[2J";
  wide.price = 250000;
  wide.out = 10000;
  t_.WriteDataFile("docket.dat", Lines({wide}) + "torn half line");
  const e2e::RunResult r = Search(Item(1) + "3001<Enter><Snap><Enter><Snap><Esc>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  // The list: ESC shows as its glyph, and nothing was cleared.
  EXPECT_EQ(r.snaps[0].Text(5, 44, 10), "PUMP \xE2\x86\x90[2J ");
  EXPECT_EQ(r.snaps[0].Text(1, 26, 30), "Delivery Docket Enquiry Screen");
  EXPECT_EQ(r.snaps[0].Text(6, 2, 10), kEndOfFile.substr(0, 10));  // the torn tail is not read
  // 2500.00 × 10000 in the full view.
  EXPECT_EQ(r.snaps[1].Text(11, 26, 11), "25000000.00");
}

TEST_F(ChitvwTest, NoDocketFileYetGivesAnEmptyListAndCreatesNothing) {
  e2e::Terminal fresh;
  const e2e::RunOptions options = enquiry_test::FakePickers(fresh);
  const e2e::RunResult r = fresh.Run("chitvw", e2e::Launch(), Item(8) + "<Snap><Esc>", options);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  EXPECT_EQ(r.snaps[0].Text(17, 23, 20), "8.Out Standing Docke");
  EXPECT_FALSE(fresh.DataExists("docket.dat"));
  EXPECT_FALSE(fresh.Exists("chitvw.001"));
}

TEST_F(ChitvwTest, APersonNumberBeyondSixteenBitsFindsNoOne) {
  L wrapped = kLines[0];
  wrapped.sent = 4464;  // 70000 in 16 bits
  t_.WriteDataFile("docket.dat", Lines({wrapped}));
  enquiry_test::Answer(t_, "users", "70000");
  const e2e::RunResult r = t_.Run("chitvw", e2e::Launch(), Item(11) + "<Snap><Esc>", options_);
  ASSERT_EQ(r.status, e2e::kStatusNormal);
  EXPECT_EQ(r.snaps[0].Text(20, 23, 17), "11.Sending Person");  // back on the main menu
  // Blanks are person 0: the lines that carry no sending person.
  enquiry_test::Answer(t_, "users", "    ");
  t_.WriteDataFile("docket.dat", Lines(kLines));
  const e2e::RunResult blanks = Search(Item(12));
  EXPECT_EQ(ListLines(blanks.snaps[0], 1)[0], Numbered(6));
}

TEST_F(ChitvwTest, SearchesBesideATerminalHoldingTheDocketFile) {
  // An acceptance holds the file for writing, denying writes: the search reads on.
  {
    auto held =
        t_.Hold(t_.DataPath("docket.dat"), platform::Access::kReadWrite, platform::Deny::kWrite);
    const e2e::RunResult r = Search(Item(1) + "1002<Enter>");
    ASSERT_EQ(r.status, e2e::kStatusNormal);
    EXPECT_EQ(r.snaps[0].Text(5, 2, 78), Numbered(3));
  }
  // A terminal denying reads: the search waits behind the busy box until it lets go.
  e2e::Process p = [&] {
    auto held = t_.Hold(t_.DataPath("docket.dat"), platform::Access::kReadWrite,
                        platform::Deny::kReadWrite);
    e2e::Process started =
        t_.Start("chitvw", e2e::Launch(), Item(1) + "1002<Enter><Snap><Esc><Esc><Esc>", options_);
    EXPECT_TRUE(
        e2e::WaitUntil(started, [&] { return started.WaitsFor(t_.DataPath("docket.dat")); }));
    return started;
  }();
  const e2e::RunResult r = p.Wait();
  ASSERT_EQ(r.status, e2e::kStatusNormal);
  EXPECT_EQ(r.snaps[0].Text(5, 2, 78), Numbered(3));
}

// In a real terminal: the busy box while another terminal holds "docket.dat" denying
// reads, then the list once it lets go.
TEST_F(ChitvwTest, BusyBoxInARealTerminalUntilTheDocketFileIsFree) {
  if (!e2e::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  auto held =
      t_.Hold(t_.DataPath("docket.dat"), platform::Access::kReadWrite, platform::Deny::kReadWrite);
  e2e::TmuxSession tmux(t_.dir(), "chitvw", e2e::Launch());
  ASSERT_TRUE(tmux.WaitFor("1.Single Docket Number")) << tmux.Screen();
  ASSERT_TRUE(tmux.Press("Enter", "SINGLE DOCKET NUMBER SECTION")) << tmux.Screen();
  tmux.Type("1002");
  ASSERT_TRUE(tmux.Press("Enter", "Data File Busy")) << tmux.Screen();
  held.reset();
  ASSERT_TRUE(tmux.WaitFor("D1002    FORBES")) << tmux.Screen();
  ASSERT_TRUE(tmux.Press("Escape", "Print This Report")) << tmux.Screen();
  ASSERT_TRUE(tmux.Press("Escape", "To Select a single Delivery Docket")) << tmux.Screen();
  EXPECT_TRUE(tmux.Press("Escape", "EXIT=0")) << tmux.Screen();
}

}  // namespace
