// backvw, whole program: every search over a small "returns.dat", the full view of a
// return line, the report as printed and the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enquiries/tests/enquiry_fixture.h"
#include "records/coding.h"
#include "tests/e2e/harness.h"

namespace {

using enquiry_test::Item;
using enquiry_test::L;
using enquiry_test::Lines;
using records::PadTo;

// Oldest first. 2001 takes 2 of the 5 still out on docket 1001, 2002 the last 3; 2003
// came back in January but was written up in February.
const std::vector<L> kReturns = {
    {"2001", "ABBEYCON", "", "Cleared", "DRILL01", "HAMMER DRILL", 'H', 4500, 5, 2, 20240301, 7, 8,
     "1001", 20240305},
    {"2002", "ABBEYCON", "", "Cleared", "DRILL01", "HAMMER DRILL", 'H', 4500, 3, 3, 20240301, 7, 3,
     "1001", 20240310},
    {"2003", "FORBES", "J100", "Cleared", "GENSET", "GENERATOR 5KVA", 'H', 9000, 2, 1, 20240105, 3,
     3, "1002", 20240110, 20240215},
};

// Expected list line of entry n of kReturns, counted from 1. The quantity is what the return took
// back, not what was out before it: 2001 has 5 out and 2 back, and lists 2.
std::string Listed(int n) {
  static const std::string kText[] = {
      "R2001    ABBEYCON              DRILL01    HAMMER DRILL   H D        2    45.00",
      "R2002    ABBEYCON              DRILL01    HAMMER DRILL   H D        3    45.00",
      "R2003    FORBES     J100       GENSET     GENERATOR 5KVA H D        1    90.00",
  };
  return kText[n - 1];
}

// gtest builds a new fixture for each test, so each one starts with its own terminal and a freshly
// written "returns.dat". The picker options made in SetUp have to be passed to every Run.
class BackvwTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options_ = enquiry_test::FakePickers(t_);
    enquiry_test::WriteCompanyFiles(t_);
    enquiry_test::WriteReportSettings(t_);
    t_.WriteDataFile("returns.dat", Lines(kReturns));
  }
  e2e::Terminal t_;
  e2e::RunOptions options_;
};

TEST_F(BackvwTest, EverySearchListsItsReturnLinesNewestFirst) {
  // The answers carry codes at full width, 10 characters each, with sitenr giving job and then
  // customer in 20. The cases below type just the first letters.
  enquiry_test::Answer(t_, "customer", "ABBEYCON  ");
  enquiry_test::Answer(t_, "products", "DRILL01   ");
  enquiry_test::Answer(t_, "sitenr", "J100      FORBES    ");
  enquiry_test::Answer(t_, "users", "0008");
  // The run's date is 12 March 2024, so 30 days reach back to 11 February. Return 2003 came back
  // on 10 January and was written up on 15 February; a search by the write-up date would wrongly
  // list it. For the still-out and finished cases, 2001 leaves 5 - 2 = 3 out, 2003 leaves 2 - 1 =
  // 1, and 2002 leaves none.
  const struct {
    const char* what;
    std::string keys;
    std::vector<int> lines;
  } kCases[] = {
      {"single number", Item(1) + "2002<Enter>", {2}},
      {"range", Item(2) + "2000<Enter>2002<Enter>", {2, 1}},
      {"last 30 days, by the day the goods came back", Item(3), {2, 1}},
      {"customer", Item(4) + "ABB<Enter>", {2, 1}},
      {"part", Item(5) + "DRI<Enter>", {2, 1}},
      {"job", Item(6) + "J1<Enter>", {3}},
      {"hired", Item(7) + "<Enter>", {3, 2, 1}},
      {"goods still out", Item(8), {3, 1}},
      {"finished", Item(9), {2}},
      {"docket number", Item(10) + "1001<Enter>", {2, 1}},
      {"receiving person", Item(11), {1}},
  };
  for (const auto& c : kCases) {
    // After the snap, one Esc leaves the list, the next the print menu and the last the main menu.
    const e2e::RunResult r =
        t_.Run("backvw", e2e::Launch(), c.keys + "<Snap><Esc><Esc><Esc>", options_);
    // An assertion rather than an expectation, because a run that ended badly may have no snap to
    // read below.
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.what << "\n" << r.screen().ToString();
    const e2e::Screen& list = r.snaps[0];
    EXPECT_EQ(list.Text(1, 27, 28), "Return Docket Enquiry Screen") << c.what;
    EXPECT_EQ(list.Text(2, 2, 8), "Return  ") << c.what;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(list.Text(5 + static_cast<int>(i), 2, 78), Listed(c.lines[i])) << c.what;
    }
    // The End of File stars directly under the last expected line prove that no further record was
    // listed. With two lines expected they stand on row 7, from column 3, since that line opens
    // with a blank.
    EXPECT_EQ(list.Text(5 + static_cast<int>(c.lines.size()), 3, 5), "*****") << c.what;
  }
  // Nothing sold came back: straight back to the main menu.
  const e2e::RunResult sold =
      t_.Run("backvw", e2e::Launch(), Item(7) + "<Down><Enter><Snap><Esc>", options_);
  // An empty result skips both the list and the print menu, so one Esc ends this run where the
  // cases above need three.
  EXPECT_EQ(sold.snaps[0].Text(17, 23, 15), "7.Hired or Sold");
}

TEST_F(BackvwTest, FullViewReportAndLog) {
  // Docket 1001 lists 2002 above 2001, so Down is needed to open 2001. Two Escs then close the
  // view and the list, and the next Enter takes the first item of the print menu.
  const e2e::RunResult r = t_.Run(
      "backvw", e2e::Launch(),
      Item(10) + "1001<Enter><Down><Enter><Snap><Esc><Esc><Enter><Enter><Enter><Esc>", options_);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  const e2e::Screen& v = r.snaps[0];
  EXPECT_EQ(v.Text(3, 3, 9), "Return No");
  EXPECT_EQ(v.Text(3, 24, 13), "        R2001");
  EXPECT_EQ(v.Text(11, 55, 8), "Delivery");
  EXPECT_EQ(v.Text(11, 67, 10), "Cleared   ");
  EXPECT_EQ(v.Text(13, 48, 31), "This Return No Was used to     ");
  EXPECT_EQ(v.Text(14, 48, 31), "Cancel a Delivery Docket       ");
  EXPECT_EQ(v.Text(8, 24, 8), "Day     ");
  EXPECT_EQ(v.Text(9, 29, 8), "       2");       // taken back by this return
  EXPECT_EQ(v.Text(11, 26, 11), "      90.00");  // 45.00 × 2
  EXPECT_EQ(v.Text(13, 27, 10), "05-03-2024");   // date in
  EXPECT_EQ(v.Text(14, 32, 5), "10:15");
  EXPECT_EQ(v.Text(16, 29, 8), "       5");  // still out before it
  EXPECT_EQ(v.Text(18, 27, 10), "01-03-2024");
  EXPECT_EQ(v.Text(19, 32, 5), "09:30");
  EXPECT_EQ(v.Text(20, 30, 7), "   1001");
  // The person who received the goods; the sender of this line is 7, so a mix-up of the two fields
  // would show.
  EXPECT_EQ(v.Text(22, 29, 8), "       8");

  // The report keeps the list's order, newest first, and leaves out 2003, which belongs to docket
  // 1002. The box characters in the heading are compared as single printer bytes.
  const std::vector<std::string> want = {
      "",
      "METRO EQUIPMENT HIRE              RETURN DOCKETS                   12 MAR 2024",
      std::string(79, '='),
      "Docket   Customer    Job      Product        Hire/Sell <\xC4\xBF \xDA\xC4> Period     Unit",
      " No.      Code      Number     Code       Product Name   \xB3 \xB3      Qty    Price",
      std::string(79, '='),
      Listed(2),
      Listed(1),
      "\r\f",
  };
  EXPECT_EQ(enquiry_test::PrintedLines(t_), want);
  EXPECT_FALSE(t_.Exists("enqr.001"));
  // One view was opened and not stepped on to a neighbour, so it leaves a single entry, ahead of
  // the two from the report.
  const std::vector<std::string> log = {
      "Return Docket Full Screen Enquiry    2001",
      "Created Return Docket History Report",
      "Printed Above Return Docket Report",
  };
  EXPECT_EQ(enquiry_test::LogTexts(t_), log);
  EXPECT_FALSE(t_.Exists("backvw1.001"));
}

}  // namespace
