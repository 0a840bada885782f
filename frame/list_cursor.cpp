/*
 * Moves a list's cursor by changing the caller's ListPosition and redrawing through draw_row,
 * which shows the position as it stands, so a change to top has to come before the rows that
 * depend on it are drawn.
 */
#include "frame/list_cursor.h"

#include <algorithm>

#include "frame/screen_kit.h"
#include "frame/session.h"

namespace frame {

void DrawListRows(const DrawListRow& draw_row) {
  for (int r = 1; r <= kListLines; ++r) draw_row(r);
}

bool MoveListCursor(platform::Key key, ListPosition& pos, const DrawListRow& draw_row) {
  const bool up = key == platform::kKeyUp;
  const bool down = key == platform::kKeyDown;
  const bool page_up = key == platform::kKeyPageUp;
  const bool page_down = key == platform::kKeyPageDown;
  if (!up && !down && !page_up && !page_down) return false;

  // Must run before the position changes: once top has moved, this row would be drawn with another
  // item.
  draw_row(pos.cursor_row);
  if (up) {
    if (pos.cursor_row > 1) {
      --pos.cursor_row;
    } else if (pos.top == 1) {
      Con().Beep();
    } else {
      ScrollListDown();
      --pos.top;
      draw_row(1);
    }
  } else if (down) {
    if (pos.current() >= pos.count) {
      Con().Beep();
    } else if (pos.cursor_row == kListLines) {
      ScrollListUp();
      ++pos.top;
      draw_row(kListLines);
    } else {
      ++pos.cursor_row;
    }
  } else if (page_up) {
    pos.cursor_row = 1;
    if (pos.top == 1) Con().Beep();
    pos.top = std::max<int32_t>(1, pos.top - kListLines);
    DrawListRows(draw_row);
  } else {
    pos.cursor_row = 1;
    pos.top += kListLines;
    // With 25 items, top 7 becomes 26, which beeps and puts item 25 on row 1.
    if (pos.top > pos.count) {
      Con().Beep();
      pos.top = pos.count;
    }
    DrawListRows(draw_row);
  }
  return true;
}

}  // namespace frame
