#include "frame/list_cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/kit_test_console.h"
#include "frame/screen_kit.h"
#include "frame/session.h"

namespace frame {
namespace {

using platform::Key;
using platform::kKeyDown;
using platform::kKeyEnter;
using platform::kKeyPageDown;
using platform::kKeyPageUp;
using platform::kKeyUp;

// A list of `count` items drawn as "item n" on its rows, with the beeps counted.
class ListCursorTest : public ::testing::Test {
 protected:
  void SetUp() override { con_ = &UseKitTestConsole(""); }

  DrawListRow Drawer() {
    return [this](int r) {
      const int32_t n = pos.top + r - 1;
      Con().Locate(kListTop + r - 1, 2);
      Con().Print(n <= pos.count ? "item " + std::to_string(n) + "   " : std::string(10, ' '));
      drawn.push_back(r);
    };
  }
  std::string RowText(int r) { return Con().RowBytes(kListTop + r - 1).substr(1, 10); }

  ListPosition pos;
  std::vector<int> drawn;
  KitTestConsole* con_ = nullptr;
};

TEST_F(ListCursorTest, KeysMoveTheCursorWithTheirBeeps) {
  // {count, top, row, key, top after, row after, beeps}
  const struct {
    int32_t count, top;
    int row;
    Key key;
    int32_t top_after;
    int row_after;
    int beeps;
  } cases[] = {
      {25, 16, 1, kKeyUp, 15, 1, 0},        // scrolls down to the item above
      {25, 1, 1, kKeyUp, 1, 1, 1},          // nothing above the first
      {25, 1, 5, kKeyUp, 1, 4, 0},          // moves within the window
      {25, 16, 10, kKeyDown, 16, 10, 1},    // on the last item
      {25, 1, 19, kKeyDown, 2, 19, 0},      // scrolls up
      {25, 1, 3, kKeyDown, 1, 4, 0},        // moves within the window
      {25, 1, 7, kKeyPageDown, 20, 1, 0},   // a page on
      {25, 20, 1, kKeyPageDown, 25, 1, 1},  // past the end: the last item on row 1
      {25, 20, 4, kKeyPageUp, 1, 1, 0},     // a page back, not before the first
      {25, 1, 4, kKeyPageUp, 1, 1, 1},      // already at the first
      {3, 1, 3, kKeyDown, 1, 3, 1},
  };
  for (const auto& c : cases) {
    pos = {c.top, c.row, c.count};
    con_->beeps = 0;
    EXPECT_TRUE(MoveListCursor(c.key, pos, Drawer()));
    EXPECT_EQ(pos.top, c.top_after) << c.count << " " << c.top << " " << c.row;
    EXPECT_EQ(pos.cursor_row, c.row_after) << c.count << " " << c.top << " " << c.row;
    EXPECT_EQ(con_->beeps, c.beeps) << c.count << " " << c.top << " " << c.row;
  }
}

TEST_F(ListCursorTest, ScrollingDrawsOnlyTheNewRowAndKeepsTheOthers) {
  pos = {16, 1, 25};
  DrawListRows(Drawer());
  drawn.clear();
  ASSERT_TRUE(MoveListCursor(kKeyUp, pos, Drawer()));
  EXPECT_EQ(drawn, (std::vector<int>{1, 1}));  // the old cursor row, then the new row 1
  EXPECT_EQ(RowText(1), "item 15   ");
  EXPECT_EQ(RowText(2), "item 16   ");
  EXPECT_EQ(RowText(11), "item 25   ");
}

TEST_F(ListCursorTest, OtherKeysChangeNothing) {
  pos = {3, 2, 30};
  EXPECT_FALSE(MoveListCursor(kKeyEnter, pos, Drawer()));
  EXPECT_FALSE(MoveListCursor(Key{'x', 0}, pos, Drawer()));
  EXPECT_EQ(pos.top, 3);
  EXPECT_EQ(pos.cursor_row, 2);
  EXPECT_TRUE(drawn.empty());
  EXPECT_EQ(con_->beeps, 0);
}

}  // namespace
}  // namespace frame
