/*
 * Checks the shared screen and key helpers against a scripted in-memory console, reading back the
 * characters, attributes and cursor they leave. SetUp installs a new console with no keys before
 * each test, and the helpers reach that same console through Con(). Console rows and columns count
 * from 1 but the strings from Row count from 0, so column 40 is index 39.
 */
#include "frame/screen_kit.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/session.h"
#include "platform/console_headless.h"

namespace frame {
namespace {

class ScreenKitTest : public ::testing::Test {
 protected:
  // Replaces the console behind Con(), so anything drawn earlier in the test is gone; call it
  // before drawing.
  void UseScript(const std::string& script) {
    platform::SetConsoleForTest(platform::MakeScriptConsole(script));
  }
  void SetUp() override { UseScript(""); }
  static std::string Row(int row) { return Con().RowBytes(row); }
};

// The column is 41 - length / 2 with halves going to the even number: length 5 gives 38.5 and so
// 38, length 7 gives 37.5 and also 38.
TEST_F(ScreenKitTest, CentreColumnRoundsHalfToEven) {
  const struct {
    size_t length;
    int column;
  } cases[] = {{0, 41}, {1, 40},  {2, 40},  {3, 40}, {5, 38}, {7, 38},
               {9, 36}, {11, 36}, {22, 30}, {79, 2}, {80, 1}};
  for (const auto& c : cases) EXPECT_EQ(CentreColumn(c.length), c.column) << c.length;
}

TEST_F(ScreenKitTest, CentreTextPrintsFromTheColumnAndLeavesTheCursorAfterIt) {
  Con().SetColour(15, 4);
  CentreText(3, "abc");
  EXPECT_EQ(Row(3).substr(39, 3), "abc");
  EXPECT_EQ(Row(3)[38], ' ');
  EXPECT_EQ(Con().At(3, 40).attr, platform::MakeAttribute(15, 4));
  EXPECT_EQ(Con().row(), 3);
  EXPECT_EQ(Con().col(), 43);

  // An empty text prints nothing but still moves the cursor to its column, 41.
  CentreText(5, "");
  EXPECT_EQ(Con().col(), 41);
  EXPECT_EQ(Row(5), std::string(80, ' '));

  CentreText(7, std::string(80, 'x'));
  EXPECT_EQ(Row(7), std::string(80, 'x'));
}

TEST_F(ScreenKitTest, DrawBoxFramesAndBlanksItsInside) {
  Con().SetColour(7, 0);
  // Row 3 is filled first, so the test can tell blanks the box wrote from cells it left alone.
  Con().Locate(3, 1);
  Con().Print(std::string(80, '#'));
  Con().SetColour(15, 1);
  // The arguments are top, left, bottom, right, both ends included: columns 5 to 10 are indexes 4
  // to 9.
  DrawBox(2, 5, 4, 10);
  EXPECT_EQ(Row(2).substr(4, 6), "\xDA\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(Row(3).substr(3, 8), "#\xB3    \xB3#");
  EXPECT_EQ(Row(4).substr(4, 6), "\xC0\xC4\xC4\xC4\xC4\xD9");
  EXPECT_EQ(Con().At(3, 7).attr, platform::MakeAttribute(15, 1));
  EXPECT_EQ(Con().At(3, 4).attr, platform::MakeAttribute(7, 0));
}

TEST_F(ScreenKitTest, DrawBoxOfTwoRowsOrTwoColumns) {
  DrawBox(10, 20, 11, 24);  // top and bottom lines only
  EXPECT_EQ(Row(10).substr(19, 5), "\xDA\xC4\xC4\xC4\xBF");
  EXPECT_EQ(Row(11).substr(19, 5), "\xC0\xC4\xC4\xC4\xD9");
  EXPECT_EQ(Row(12), std::string(80, ' '));

  DrawBox(14, 30, 17, 31);  // corners and sides only
  EXPECT_EQ(Row(14).substr(29, 2), "\xDA\xBF");
  EXPECT_EQ(Row(15).substr(29, 2), "\xB3\xB3");
  EXPECT_EQ(Row(16).substr(29, 2), "\xB3\xB3");
  EXPECT_EQ(Row(17).substr(29, 2), "\xC0\xD9");
  EXPECT_EQ(Row(15)[31], ' ');
}

// Ten characters start at column 41 - 5 = 36, index 35, which leaves 35 blanks on each side.
TEST_F(ScreenKitTest, ShowHelpLineBlanksRow25AndKeepsItsColours) {
  Con().Locate(25, 1);
  Con().Print(std::string(80, 'z'));
  ShowHelpLine(11, 5, "Esc = Exit");
  const std::string row = Row(25);
  EXPECT_EQ(row.substr(35, 10), "Esc = Exit");
  EXPECT_EQ(row.substr(0, 35), std::string(35, ' '));
  EXPECT_EQ(row.substr(45), std::string(35, ' '));
  for (int col = 1; col <= 80; ++col) {
    ASSERT_EQ(Con().At(25, col).attr, platform::MakeAttribute(11, 5)) << col;
  }
  EXPECT_EQ(Con().attribute(), platform::MakeAttribute(11, 5));

  ShowHelpLine(11, 5, "");
  EXPECT_EQ(Row(25), std::string(80, ' '));
}

TEST_F(ScreenKitTest, ScrollingTheListWindowTouchesNothingOutsideIt) {
  // Row 1 is all 'A' and row 25 all 'Y', so a letter tells which row a cell came from.
  for (int row = 1; row <= 25; ++row) {
    Con().Locate(row, 1);
    Con().Print(std::string(80, static_cast<char>('A' + row - 1)));
  }
  // The window is rows 5 to 23, columns 2 to 79. Row 5 takes the 'F' of row 6, row 23 is blanked,
  // and the edge columns keep their letters.
  ScrollListUp();
  EXPECT_EQ(Row(4), std::string(80, 'D'));
  EXPECT_EQ(Row(5), "E" + std::string(78, 'F') + "E");
  EXPECT_EQ(Row(22), "V" + std::string(78, 'W') + "V");
  EXPECT_EQ(Row(23), "W" + std::string(78, ' ') + "W");
  EXPECT_EQ(Con().At(23, 2).attr, 0x00);
  EXPECT_EQ(Row(24), std::string(80, 'X'));

  // The 'F' line moves back to row 6, but the 'E' line scrolled out earlier is lost, so row 5
  // comes in blank.
  ScrollListDown();
  EXPECT_EQ(Row(5), "E" + std::string(78, ' ') + "E");
  EXPECT_EQ(Row(6), "F" + std::string(78, 'F') + "F");
  EXPECT_EQ(Row(23), "W" + std::string(78, 'W') + "W");
  EXPECT_EQ(Row(1), std::string(80, 'A'));
  EXPECT_EQ(Row(25), std::string(80, 'Y'));
}

TEST_F(ScreenKitTest, WaitForKeyDropsKeysTypedBeforeIt) {
  UseScript("<Ahead>ab</Ahead>c");
  WaitForKey();
  // 'a' and 'b' were waiting and were dropped; the wait took 'c'; nothing is left.
  EXPECT_FALSE(Con().PollKey().has_value());
}

TEST_F(ScreenKitTest, TitleBarConvention) {
  TitleBar("DELIVERY DOCKETS", "12 MAR 2024");
  const std::string row = Row(1);
  EXPECT_EQ(row.substr(1, 8), "T.O.K.A.");
  EXPECT_EQ(row.substr(CentreColumn(16) - 1, 16), "DELIVERY DOCKETS");
  EXPECT_EQ(row.substr(68, 11), "12 MAR 2024");
  // Column 80 lies beyond the date, which ends at column 79, so this shows the bar's colours reach
  // the screen edge.
  EXPECT_EQ(Con().At(1, 80).attr, platform::MakeAttribute(11, 5));
}

// Entry 3 has foreground 11 under 2 but 0 under 1, so an ignored first argument fails here.
TEST_F(ScreenKitTest, KemoColourTableEntries) {
  EXPECT_EQ(KemoColours(2, 5).fg, 15);
  EXPECT_EQ(KemoColours(2, 5).bg, 4);
  EXPECT_EQ(KemoColours(1, 5).bg, 0);
  EXPECT_EQ(KemoColours(2, 3).fg, 11);
  EXPECT_EQ(KemoColours(1, 3).fg, 0);
}

}  // namespace
}  // namespace frame
