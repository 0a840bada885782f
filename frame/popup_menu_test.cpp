/*
 * Plays scripted keys to the menu engine on a test console and checks the returned text, the item
 * left highlighted, the beeps and the cells drawn. A test sets up its console with a script, opens
 * a menu from the shared table below, then reads what the console recorded. Screens are looked at
 * as they stood at each wait for a key, because the highlight is taken off once a key arrives.
 */
#include "frame/popup_menu.h"

#include <gtest/gtest.h>

#include "frame/kit_test_console.h"

namespace frame {
namespace {

// Labels are padded to 16 characters, which fills columns 33 to 48 between the box sides at 32 and
// 49.
constexpr MenuItem kItems[] = {
    {18, 33, "Spool to Monthly", "Leave it for the monthly run"},
    {19, 33, "  Invoice Now   ", "Invoice it now"},
    {20, 33, "    Other       ", "Something else"},
};
constexpr MenuItem kTwoItems[] = {
    {13, 33, "      HIRE     ", "Hire it"},
    {14, 33, "      SELL     ", "Sell it"},
};
// The numbers are neither consecutive nor in order, so a lookup by position instead of by number
// would fail. Each box lies one row and one column outside its labels.
constexpr MenuDef kTable[] = {
    {8, kItems, {17, 32, 21, 49}},
    {2, kTwoItems, {12, 32, 15, 48}},
};

TEST(PopupMenuTest, KeyScripts) {
  struct Case {
    const char* name;
    int menu;
    int start;
    const char* script;
    std::string want;
    int want_item;
    // In the wrong-key script, "x", the blank, F1, Left and Backspace make the five beeps.
    int beeps;
  } cases[] = {
      {"Enter takes the highlighted label", 8, 1, "<Enter>", "Spool to Monthly", 1, 0},
      {"the label keeps its blanks", 8, 1, "<Down><Enter>", "  Invoice Now   ", 2, 0},
      {"Up on the first wraps to the last", 8, 1, "<Up><Enter>", "    Other       ", 3, 0},
      {"Down on the last wraps to the first", 8, 3, "<Down><Enter>", "Spool to Monthly", 1, 0},
      {"two items: Up on the first", 2, 1, "<Up><Enter>", "      SELL     ", 2, 0},
      {"two items: Down on the last", 2, 2, "<Down><Enter>", "      HIRE     ", 1, 0},
      {"Esc keeps the highlighted item", 8, 1, "<Down><Down><Esc>", "\x1b", 3, 0},
      {"an item out of range starts on the first", 8, 9, "<Enter>", "Spool to Monthly", 1, 0},
      {"keys typed before the menu are dropped", 8, 1, "<Ahead><Down><Enter></Ahead><Down><Enter>",
       "  Invoice Now   ", 2, 0},
      {"keys typed ahead between keys are dropped", 8, 1, "<Down><Ahead><Down><Esc></Ahead><Enter>",
       "  Invoice Now   ", 2, 0},
      {"a wrong key beeps and stays", 8, 2, "x <F1><Left><BS><Enter>", "  Invoice Now   ", 2, 5},
  };
  for (const Case& c : cases) {
    KitTestConsole& con = UseKitTestConsole(c.script);
    // A copy, because the menu writes the final position back through its reference while the case
    // stays constant.
    int item = c.start;
    EXPECT_EQ(PopupMenu(kTable, c.menu, item), c.want) << c.name;
    EXPECT_EQ(item, c.want_item) << c.name;
    EXPECT_EQ(con.beeps, c.beeps) << c.name;
  }
}

TEST(PopupMenuTest, DrawsTheBoxHighlightAndHelpLine) {
  KitTestConsole& con = UseKitTestConsole("<Down><Enter>");
  int item = 1;
  PopupMenu(kTable, 8, item);
  // Two keys mean two waits. This is an ASSERT because the loop below indexes both screens and
  // must not run without them.
  ASSERT_EQ(con.screens_at_wait.size(), 2u);
  const uint8_t plain = platform::MakeAttribute(15, 1);
  const uint8_t current = platform::MakeAttribute(16, 7);
  for (size_t wait = 0; wait < 2; ++wait) {
    const auto& screen = con.screens_at_wait[wait];
    EXPECT_EQ(KitTestConsole::CellIn(screen, 17, 32).ch, 218);  // top-left corner
    EXPECT_EQ(KitTestConsole::CellIn(screen, 21, 49).ch, 217);  // bottom-right corner
    EXPECT_EQ(KitTestConsole::CellIn(screen, 17, 32).attr, plain);
    for (int i = 0; i < 3; ++i) {
      const MenuItem& it = kItems[i];
      EXPECT_EQ(
          KitTestConsole::TextIn(screen, it.row, it.column, static_cast<int>(it.label.size())),
          it.label);
      // The first wait shows item 1 and the second, after Down, item 2, so the wait's index is
      // also that of the highlighted item. The other two must be in the plain colours, which shows
      // that the old highlight was removed.
      const bool highlighted = static_cast<size_t>(i) == wait;
      EXPECT_EQ(KitTestConsole::CellIn(screen, it.row, it.column).attr,
                highlighted ? current : plain)
          << "wait " << wait << " item " << i + 1;
    }
    const std::string help = std::string(kItems[wait].help);
    // The whole row is searched, so the test does not depend on where in the row the help text
    // starts.
    const std::string row25 = KitTestConsole::TextIn(screen, 25, 1, 80);
    EXPECT_NE(row25.find(help), std::string::npos) << row25;
    EXPECT_EQ(KitTestConsole::CellIn(screen, 25, 1).attr, platform::MakeAttribute(11, 5));
  }
  // After Enter the chosen label is back in the menu's colours.
  EXPECT_EQ(con.At(19, 33).attr, plain);
}

TEST(PopupMenuTest, UnknownMenuDrawsNothing) {
  KitTestConsole& con = UseKitTestConsole("");
  // Starting on 2 shows that the position is left alone; a reset to the first item would be
  // noticed. The script is empty because the menu returns before it waits for a key.
  int item = 2;
  EXPECT_TRUE(IsMenuEsc(PopupMenu(kTable, 5, item)));
  EXPECT_EQ(item, 2);
  EXPECT_EQ(con.At(17, 32).ch, ' ');
}

TEST(PopupMenuTest, InstalledTableServesTheSharedRoutines) {
  UseKitTestConsole("<Down><Enter>");
  InstallMenuTable(kTable);
  int item = 1;
  EXPECT_EQ(PopupMenu(2, item), "      SELL     ");
  // The installed table is shared by the whole process; emptying it keeps this one from reaching
  // later tests.
  InstallMenuTable({});
}

}  // namespace
}  // namespace frame

namespace frame {
namespace {

// Down comes before the idle return, so the expected item 2 proves that the present position is
// kept, not the starting one. The second block leaves the options out, and their default of 0 idle
// minutes selects the wait without a time limit.
TEST(PopupMenuIdleTest, IdleReturnsSWithTheHighlightKeptAndOnlyWhenAsked) {
  MenuOptions idle;
  idle.idle_minutes = 10;
  {
    KitTestConsole& con = UseKitTestConsole("<Down><Idle>");
    int item = 1;
    EXPECT_EQ(PopupMenu(kTable, 8, item, idle), kMenuIdle);
    EXPECT_EQ(item, 2);
    EXPECT_EQ(con.beeps, 0);
  }
  {
    // Without an idle time the menu waits for a key: a timed-out wait never comes.
    UseKitTestConsole("<Idle><Down><Enter>");
    int item = 1;
    EXPECT_EQ(PopupMenu(kTable, 8, item), "  Invoice Now   ");
  }
}

TEST(PopupMenuIdleTest, DrawsInTheColoursGiven) {
  KitTestConsole& con = UseKitTestConsole("<Enter>");
  MenuOptions options;
  options.box = {15, 0};
  options.current = {16, 7};
  options.help_line = {0, 15};
  int item = 2;
  PopupMenu(kTable, 8, item, options);
  // Taken at the wait, since Enter repaints the chosen item in the box colours. Item 1 at row 18
  // must show the box colours and item 2 at row 19 the highlight.
  const auto& screen = con.screens_at_wait.back();
  EXPECT_EQ(KitTestConsole::CellIn(screen, 17, 32).attr, platform::MakeAttribute(15, 0));
  EXPECT_EQ(KitTestConsole::CellIn(screen, 18, 33).attr, platform::MakeAttribute(15, 0));
  EXPECT_EQ(KitTestConsole::CellIn(screen, 19, 33).attr, platform::MakeAttribute(16, 7));
  EXPECT_EQ(KitTestConsole::CellIn(screen, 25, 1).attr, platform::MakeAttribute(0, 15));
}

}  // namespace
}  // namespace frame
