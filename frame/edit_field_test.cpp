/*
 * Drives EditField with scripted keys on a test console and checks the returned text, the number
 * of beeps, and what the screen and cursor show at each key wait. The first key is passed as an
 * argument, so a script holds only the keys that EditField itself reads. Scripts that start an
 * edit must finish with Enter, since nothing else leaves the loop.
 */
#include "frame/edit_field.h"

#include <gtest/gtest.h>

#include "frame/kit_test_console.h"

namespace frame {
namespace {

using platform::Key;

// Builds a plain character key; the cast keeps the character code unsigned.
Key Typed(char c) { return Key{static_cast<uint8_t>(c), 0}; }

TEST(EditFieldTest, KeyScripts) {
  struct Case {
    const char* name;
    const char* initial;
    Key first;
    const char* script;  // the keys after the first
    const char* want;
    int beeps;
  } cases[] = {
      {"first key replaces the first character", "12.50", Typed('9'), "<Enter>", "92.50   ", 0},
      {"typing overwrites and keeps the rest", "12.50", Typed('3'), "4<Enter>", "34.50   ", 0},
      {"Right arrow keeps the text", "12.50", platform::kKeyRight, "<Enter>", "12.50   ", 0},
      {"Right arrow puts the cursor on the second", "12.50", platform::kKeyRight, "7<Enter>",
       "17.50   ", 0},
      {"typing past the end beeps", "", Typed('A'), "BCDEFGHIJ<Enter>", "ABCDEFGH", 2},
      {"Right stops at the end silently", "AB", Typed('A'),
       "<Right><Right><Right><Right>"
       "<Right><Right><Right><Right><Right>X<Enter>",
       "AB      ", 1},
      {"Backspace in the middle does nothing", "12.50", Typed('9'), "<BS><Enter>", "92.50   ", 0},
      {"Backspace at the end removes the last", "12.50", platform::kKeyRight,
       "<Right><Right><Right><Right><BS><BS>9<Enter>", "12.9    ", 0},
      {"Backspace past the end only moves back", "12.50", platform::kKeyRight,
       "<Right><Right><Right><Right><Right><BS>X<Enter>", "12.50X  ", 0},
      {"Backspace to the start, then no further", "", Typed('A'), "<BS><BS>Q<Enter>", "Q       ",
       0},
      {"Left then type", "ABC", Typed('X'), "<Left><Left>Y<Enter>", "YBC     ", 0},
      {"Esc and other keys beep", "", Typed('A'), "<Esc><Up><F1><#200><Enter>", "A       ", 4},
      {"the blank and the tilde are typed", "ABC", Typed(' '), " ~<Enter>", "  ~     ", 0},
  };
  for (const Case& c : cases) {
    KitTestConsole& con = UseKitTestConsole(c.script);
    const std::string got = EditField(10, 20, c.initial, c.first, 8);
    EXPECT_EQ(got, c.want) << c.name;
    EXPECT_EQ(con.beeps, c.beeps) << c.name;
    EXPECT_FALSE(con.cursor_shown()) << c.name;
  }
}

TEST(EditFieldTest, ShowsTheFieldWithTheCursorOnTheSecondCharacter) {
  KitTestConsole& con = UseKitTestConsole("<Enter>");
  con.SetColour(0, 3);
  EditField(17, 35, "12.50", Typed('9'), 8);
  // Enter is the only key read, so there is one wait and one saved screen, taken after the first
  // key has replaced the "1".
  ASSERT_EQ(con.screens_at_wait.size(), 1u);
  const auto& screen = con.screens_at_wait[0];
  EXPECT_EQ(KitTestConsole::TextIn(screen, 17, 35, 8), "92.50   ");
  EXPECT_EQ(KitTestConsole::CellIn(screen, 17, 35).attr, platform::MakeAttribute(0, 3));
  // Column 43 is 35 + 8, the first one after the field.
  EXPECT_EQ(KitTestConsole::TextIn(screen, 17, 43, 1), " ");  // nothing past the field
}

TEST(EditFieldTest, CursorFollowsTheTyping) {
  // Notes the cursor's column and visibility on entry to each key wait, before the scripted key is
  // handed over, so each entry shows the effect of the keys before it.
  struct Probe : KitTestConsole {
    using KitTestConsole::KitTestConsole;
    platform::Key WaitKey() override {
      columns.push_back(col());
      shown.push_back(cursor_shown());
      return KitTestConsole::WaitKey();
    }
    std::vector<int> columns;
    std::vector<bool> shown;
  };
  auto owned = std::make_unique<Probe>("AB<Left><Enter>");
  // The reference is taken before the move because owned is null afterwards; the Probe itself
  // stays at the same address.
  Probe& con = *owned;
  platform::SetConsoleForTest(std::move(owned));
  EditField(5, 10, "", Typed('X'), 4);
  // The field starts at column 10 and X has been placed, so the first wait is at 11. A and B move
  // it to 12 and 13, Left brings it back to 12, and Enter is read there.
  EXPECT_EQ(con.columns, (std::vector<int>{11, 12, 13, 12}));
  EXPECT_EQ(con.shown, (std::vector<bool>{true, true, true, true}));
}

TEST(EditFieldTest, FirstKeyThatIsNotTextBeepsWithoutEditing) {
  KitTestConsole& con = UseKitTestConsole("");  // a key wait would end the test program
  // Esc as the first key returns before the loop, so the empty script is never read; the text
  // still comes back padded to 4.
  EXPECT_EQ(EditField(5, 10, "AB", platform::kKeyEsc, 4), "AB  ");
  EXPECT_EQ(con.beeps, 1);
}

}  // namespace
}  // namespace frame
