// The cursor of a list shown in the list window (rows 5 to 23): the keys that move it,
// with their beeps and the one-line window scroll, shared by every screen that lets the
// operator pick a line of a list.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/console.h"

namespace frame {

// Where a list stands: the item shown on list row 1, the cursor's row (1 to 19) and the
// number of items.
struct ListPosition {
  int32_t top = 1;
  int cursor_row = 1;
  int32_t count = 0;

  // The item under the cursor.
  int32_t current() const { return top + cursor_row - 1; }
};

// Draws list row r (1 to 19) for the position as it stands, in the list's own colours
// (not as the cursor line).
using DrawListRow = std::function<void(int row)>;

// Moves the cursor for `key` when it is one of the four cursor keys, and returns true;
// any other key changes nothing and returns false. The cursor row is first drawn again
// by `draw_row` (so it stops looking current). Then:
//   Up         on row 1: a beep when top is 1, else the window scrolls down one line,
//              top - 1 and row 1 is drawn; on another row: the row above.
//   Down       on the last item: a beep; on row 19: the window scrolls up one line,
//              top + 1 and row 19 is drawn; otherwise the row below.
//   Page Up    cursor row 1; a beep when top is 1; top - 19, not below 1; every row drawn.
//   Page Down  cursor row 1; top + 19, and when that passes the count a beep and top =
//              the count; every row drawn.
bool MoveListCursor(platform::Key key, ListPosition& pos, const DrawListRow& draw_row);

// Draws all 19 rows.
void DrawListRows(const DrawListRow& draw_row);

}  // namespace frame
