// The engine's pieces over a small table of 8-byte records (a 7-character number and a
// flag): the cutoff, the list window's paging, the search's result file and the report's
// pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enquiries/engine/enquiry.h"
#include "enquiries/engine/list_window.h"
#include "enquiries/engine/match.h"
#include "frame/kit_test_console.h"
#include "frame/popup_menu.h"
#include "frame/printer_menus.h"
#include "frame/run_error_handler.h"
#include "frame/session.h"
#include "platform/run_error.h"
#include "platform/testing.h"

namespace enquiry {
namespace {

// ---- the cutoff ----

TEST(MonthAgoCutoffTest, KeepsTheDayAndStepsBackOneMonth) {
  const struct {
    const char* today;
    const char* cutoff;
  } kCases[] = {
      {"01-15-2024", "20231215"},  // January goes back into December of the year before
      {"03-31-2024", "20240231"},  // the day is not fitted to February
      {"03-01-2024", "20240201"},
      {"12-31-2024", "20241131"},
  };
  for (const auto& c : kCases) EXPECT_EQ(MonthAgoCutoff(c.today), c.cutoff) << c.today;
}

// ---- the byte tests ----

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(MatchTest, TextsCompareOnlyAtTheFieldsWidth) {
  const auto rec = Bytes("   1234H");
  EXPECT_TRUE(TextEquals(0, 7, "   1234")(rec.data()));
  EXPECT_FALSE(TextEquals(0, 7, "0001234")(rec.data()));  // leading zeros stay typed
  EXPECT_FALSE(TextEquals(0, 7, "1234")(rec.data()));
  EXPECT_FALSE(TextEquals(0, 7, "")(rec.data()));
}

TEST(MatchTest, RangesNeedFromNotAboveTo) {
  const auto rec = Bytes("   1234H");
  EXPECT_TRUE(TextRange(0, 7, "   1000   2000")(rec.data()));
  EXPECT_TRUE(TextRange(0, 7, "   1234   1234")(rec.data()));
  EXPECT_FALSE(TextRange(0, 7, "   2000   1000")(rec.data()));
  EXPECT_FALSE(TextRange(0, 7, "")(rec.data()));
}

TEST(MatchTest, PersonNumbersOutsideSixteenBitsMatchNoOne) {
  // Person 4464 is what 70000 would wrap to in 16 bits.
  const uint8_t p4464[] = {0x70, 0x11};
  const uint8_t p0[] = {0, 0};
  EXPECT_FALSE(PersonEquals(0, "70000")(p4464));
  EXPECT_TRUE(PersonEquals(0, "4464")(p4464));
  EXPECT_TRUE(PersonEquals(0, "             ")(p0));  // blanks: the lines of no one
  EXPECT_FALSE(PersonEquals(0, "-70000")(p0));
}

// ---- a toy program over 8-byte records ----

constexpr size_t kToyLength = 8;

std::string ToyLine(int, const uint8_t* rec) {
  return "N" + std::string(reinterpret_cast<const char*>(rec), kToyLength);
}
std::string ToyHeading(int, int row) { return row == 2 ? "HEAD TWO" : "HEAD THREE"; }
std::vector<std::string> ToyHeadings(int list_mode) {
  if (list_mode == 3) return {};
  return {"HEAD TWO", "HEAD THREE"};
}
bool ToyFullView(int) { return false; }
Matcher ToyMatcher(int code, std::string_view criterion) {
  if (code == 1) return CharIs(7, criterion.empty() ? '?' : criterion[0]);
  return Matcher();
}

constexpr frame::MenuItem kPrintItems[] = {
    {13, 32, "Print This Report", ""},
    {14, 32, " Finish Enquiry  ", ""},
};
constexpr frame::ChooserMenus kPrint(
    {.local = "l", .network1 = "1", .network2 = "2", .finish = "f"});
constexpr frame::MenuDef kToyMenus[] = {
    {4, kPrintItems, {12, 31, 15, 49}},
    kPrint.Printer(),
    kPrint.Finish(),
};

EnquiryProgram ToyProgram(bool box = true) {
  return EnquiryProgram{
      .menus = kToyMenus,
      .scan = {.data_file = "toy.dat",
               .record_length = kToyLength,
               .result_length = kToyLength,
               .result_prefix = "toyvw.",
               .progress_box = box},
      .make_matcher = ToyMatcher,
      .list_title = "Toy",
      .heading = ToyHeading,
      .list_line = ToyLine,
      .has_full_view = ToyFullView,
      .report_title = "TOY REPORT",
      .spool_prefix = "enqt.",
      .report_headings = ToyHeadings,
      .report_line = ToyLine,
      .report_log_text = "Created toy report",
      .printed_log_text = "Printed Above Toy Report",
  };
}

std::string ToyRecord(int n, char flag) {
  std::string num = std::to_string(n);
  return std::string(7 - num.size(), ' ') + num + flag;
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame::InstallHandleRunError(frame::HandlerKind::kReference);
    frame::Session& s = frame::TheSession();
    s.launch.user_no = 7;
    s.launch.terminal_suffix = "001";
    s.launch.date_text = "12 MAR 2024";
    s.data_dir = "data/";
    s.printer_error = 0;
    frame::InstallMenuTable(kToyMenus);
  }
  frame::Session& session() { return frame::TheSession(); }
  platform::testing::TestEnv env_;
};

// ---- the list window ----

std::string Row(int row) { return frame::Con().RowBytes(row); }

// The line on list line `line` as the page shows it, without the frame.
std::string ListedAt(int line) { return Row(4 + line).substr(1, 9); }

TEST_F(EngineTest, OneRecordShowsItThenEndOfFileAndEveryMoveBeeps) {
  frame::KitTestConsole& con = frame::UseKitTestConsole("<Up><Down><PgUp><PgDn><Esc>");
  ListWindow list(1, [](int32_t r) { return "N" + ToyRecord(r, 'H'); });
  list.DrawPage();
  EXPECT_EQ(list.Run(), ListWindow::Exit::kEsc);
  EXPECT_EQ(con.beeps, 4);
  EXPECT_EQ(list.top(), 1);
  EXPECT_EQ(ListedAt(1), "N      1H");
  EXPECT_EQ(Row(6).substr(0, 46), "\xB3 ******************************** End of File");
  EXPECT_EQ(Row(7), "\xB3" + std::string(78, ' ') + " ");
}

TEST_F(EngineTest, NineteenRecordsFillThePageAndDownOnTheLastBeeps) {
  std::string keys;
  for (int i = 0; i < 18; ++i) keys += "<Down>";
  keys += "<Down><Enter>";
  frame::KitTestConsole& con2 = frame::UseKitTestConsole(keys);
  ListWindow list(19, [](int32_t r) { return "N" + ToyRecord(r, 'H'); });
  list.DrawPage();
  EXPECT_EQ(list.Run(), ListWindow::Exit::kEnter);
  EXPECT_EQ(con2.beeps, 1);
  EXPECT_EQ(list.current(), 19);
  EXPECT_EQ(ListedAt(19), "N     19H");  // no End of File line on the first page
}

TEST_F(EngineTest, FortyRecordsPageDownTwiceThenBeepWithTheLastOnTop) {
  frame::KitTestConsole& con = frame::UseKitTestConsole("<PgDn><Snap><PgDn><PgDn><Esc>");
  ListWindow list(40, [](int32_t r) { return "N" + ToyRecord(r, 'H'); });
  list.DrawPage();
  EXPECT_EQ(list.Run(), ListWindow::Exit::kEsc);
  ASSERT_EQ(con.screens_at_wait.size(), 4u);
  using C = frame::KitTestConsole;
  // After the first Page Down: records 20 to 38.
  EXPECT_EQ(C::TextIn(con.screens_at_wait[1], 5, 2, 9), "N     20H");
  EXPECT_EQ(C::TextIn(con.screens_at_wait[1], 23, 2, 9), "N     38H");
  // After the second: 39, 40 and the End of File line.
  EXPECT_EQ(C::TextIn(con.screens_at_wait[2], 5, 2, 9), "N     39H");
  EXPECT_EQ(C::TextIn(con.screens_at_wait[2], 6, 2, 9), "N     40H");
  EXPECT_EQ(C::TextIn(con.screens_at_wait[2], 7, 3, 5), "*****");
  // The third beeps and puts record 40 on line 1.
  EXPECT_EQ(con.beeps, 1);
  EXPECT_EQ(list.top(), 40);
  EXPECT_EQ(ListedAt(1), "N     40H");
}

// ---- the search ----

TEST_F(EngineTest, SearchWritesMatchesNewestFirstAndNeverReadsATornTail) {
  frame::UseKitTestConsole("");
  // Records 1 to 3, then half a record.
  env_.WriteFile("data/toy.dat",
                 ToyRecord(1, 'H') + ToyRecord(2, 'S') + ToyRecord(3, 'H') + "   4H");
  RecordSearch(ToyProgram(), session(), 1, "H");
  EXPECT_EQ(env_.ReadFile("toyvw.001"), ToyRecord(3, 'H') + ToyRecord(1, 'H'));
  // The box shows the count of whole records and the final examined count.
  EXPECT_NE(Row(22).find(" 3"), std::string::npos);
  EXPECT_NE(Row(23).find(" 3"), std::string::npos);
}

TEST_F(EngineTest, SearchOfAMissingDataFileGivesAnEmptyResultAndCreatesNothing) {
  frame::UseKitTestConsole("");
  env_.WriteFile("toyvw.001", ToyRecord(9, 'H'));  // the last search's result
  RecordSearch(ToyProgram(), session(), 1, "H");
  EXPECT_FALSE(env_.memory().Exists("toyvw.001"));
  EXPECT_FALSE(env_.memory().Exists("data/toy.dat"));
  EXPECT_EQ(Row(20), std::string(80, ' '));  // no box
}

TEST_F(EngineTest, DiskFullOnTheResultFileWritesEveryMatchOnce) {
  frame::KitTestConsole& con = frame::UseKitTestConsole("<Enter><Enter>");
  std::string data;
  for (int n = 1; n <= 200000; ++n) data += ToyRecord(n, n % 2 ? 'H' : 'S');
  env_.WriteFile("data/toy.dat", data);
  env_.files().FailWrites("toyvw.001", platform::kErrDiskFull, 2);
  RecordSearch(ToyProgram(), session(), 1, "S");
  EXPECT_EQ(env_.files().faults_given(), 2);
  EXPECT_GE(con.screens_at_wait.size(), 2u);  // the handler's box waited for a key each time
  const std::string result = env_.ReadFile("toyvw.001");
  ASSERT_EQ(result.size(), 100000 * kToyLength);
  for (int i = 0; i < 100000; ++i) {
    ASSERT_EQ(result.substr(i * kToyLength, kToyLength), ToyRecord(200000 - 2 * i, 'S')) << i;
  }
}

// ---- the report ----

class ReportTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    env_.printers().Map(1);
    std::string toka = "OWNER TRADING NAME\r\n";
    for (int i = 2; i <= 14; ++i) toka += "line\r\n";
    env_.WriteFile("data/toka.dat", toka);
  }
  // Prints a result of `count` records and returns the pages as printed on LPT1 (the
  // probe line dropped), split at the page ends.
  std::vector<std::vector<std::string>> Print(int count, int page_length, int list_mode = 1) {
    env_.WriteFile("print.ter", "Y\r\n" + std::to_string(page_length) + "\r\nNY0Y0Y0Y0Y0Y0\r\n");
    std::string result;
    for (int n = 1; n <= count; ++n) result += ToyRecord(n, 'H');
    env_.WriteFile("toyvw.001", result);
    frame::UseKitTestConsole("<Enter><Enter>");  // LPT1, then finish
    HistoryReport(ToyProgram(), session(), list_mode);
    EXPECT_FALSE(env_.memory().Exists("enqt.001"));  // the spool is deleted
    const std::string printed = env_.printers().Printed(1).substr(printed_before_);
    printed_before_ += printed.size();
    std::vector<std::vector<std::string>> pages(1);
    size_t start = 0;
    EXPECT_EQ(printed.substr(0, 2), "\r\n");
    start = 2;
    while (start < printed.size()) {
      const size_t end = printed.find("\r\n", start);
      const std::string line = printed.substr(start, end - start);
      start = end + 2;
      if (line == "\r\f") {
        pages.emplace_back();
      } else {
        pages.back().push_back(line);
      }
    }
    EXPECT_TRUE(pages.back().empty());  // the last page end closes the report
    pages.pop_back();
    return pages;
  }
  size_t printed_before_ = 0;
  static std::vector<std::string> Head(int list_mode = 1) {
    std::vector<std::string> head = {
        "OWNER TRADING NAME                TOY REPORT                       12 MAR 2024",
        std::string(79, '=')};
    if (list_mode != 3) {
      head.push_back("HEAD TWO");
      head.push_back("HEAD THREE");
    }
    head.push_back(std::string(79, '='));
    return head;
  }
};

TEST_F(ReportTest, OneRecordIsTheHeadTheLineAndThePageEnd) {
  const auto pages = Print(1, 66);
  ASSERT_EQ(pages.size(), 1u);
  std::vector<std::string> want = Head();
  want.push_back("N      1H");
  EXPECT_EQ(pages[0], want);
}

TEST_F(ReportTest, FirstPageHolds53LinesLaterPages54AndAFullLastPageLeavesAHeadOnlyPage) {
  for (const int count : {53, 53 + 54}) {
    const auto pages = Print(count, 66);
    ASSERT_EQ(pages.size(), count == 53 ? 2u : 3u) << count;
    EXPECT_EQ(pages[0].size(), 5u + 53);
    EXPECT_EQ(pages[0].back(), "N     53H");
    if (count > 53) {
      EXPECT_EQ(pages[1].size(), 5u + 54);
      EXPECT_EQ(pages[1][5], "N     54H");
    }
    EXPECT_EQ(pages.back(), Head()) << count;
  }
}

TEST_F(ReportTest, TheShortestPageHolds24LinesFirstAnd25Later) {
  const auto pages = Print(24 + 25, 37);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].size(), 5u + 24);
  EXPECT_EQ(pages[1].size(), 5u + 25);
  EXPECT_EQ(pages[2], Head());
}

// A page length of 13 or less puts every report line on a page of its own after the
// head.
TEST_F(ReportTest, APageLengthOf13OrLessEndsAPageAfterEveryLine) {
  for (const int page_length : {13, 1}) {
    SCOPED_TRACE(page_length);
    const auto pages = Print(3, page_length);
    ASSERT_EQ(pages.size(), 4u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(pages[static_cast<size_t>(i)].size(), 5u + 1);
      EXPECT_EQ(pages[static_cast<size_t>(i)].back(), "N      " + std::to_string(i + 1) + "H");
    }
    EXPECT_EQ(pages.back(), Head());
  }
}

// A page length of no lines, or more than a printer holds, ends the program on the
// settings box before anything is printed.
TEST_F(ReportTest, PageLengthsOfNoLinesOrOver255AreRefused) {
  for (const int page_length : {0, -3, 256}) {
    SCOPED_TRACE(page_length);
    env_.WriteFile("print.ter", "Y\r\n" + std::to_string(page_length) + "\r\nNY0Y0Y0Y0Y0Y0\r\n");
    env_.WriteFile("toyvw.001", ToyRecord(1, 'H'));
    frame::UseKitTestConsole("<Enter>");
    EXPECT_THROW(HistoryReport(ToyProgram(), session(), 1), platform::ProgramEnd);
    EXPECT_TRUE(env_.printers().Printed(1).empty());
  }
}

TEST_F(ReportTest, AListWithoutHeadingsKeepsTheTwoRules) {
  const auto pages = Print(2, 66, 3);
  ASSERT_EQ(pages.size(), 1u);
  std::vector<std::string> want = Head(3);
  want.push_back("N      1H");
  want.push_back("N      2H");
  EXPECT_EQ(pages[0], want);
}

TEST_F(ReportTest, DiskFullOnTheSpoolStillPrintsEveryLineOnce) {
  env_.files().FailWrites("enqt.001", platform::kErrDiskFull, 1);
  env_.WriteFile("print.ter", "Y\r\n66\r\nNY0Y0Y0Y0Y0Y0\r\n");
  env_.WriteFile("toyvw.001", ToyRecord(1, 'H') + ToyRecord(2, 'H'));
  frame::UseKitTestConsole("<Enter><Enter><Enter>");  // the disk box, LPT1, finish
  HistoryReport(ToyProgram(), session(), 1);
  const std::string printed = env_.printers().Printed(1);
  EXPECT_EQ(printed.find("N      1H"), printed.rfind("N      1H"));
  EXPECT_NE(printed.find("N      2H\r\n\r\f\r\n"), std::string::npos);
}

}  // namespace
}  // namespace enquiry
