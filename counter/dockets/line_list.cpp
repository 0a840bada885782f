// "Edit existing entry": the line list. The cursor moves over the docket's lines with
// the one-line window scroll; Enter edits the current line, and a typed code replaces it
// by another product's line.
#include <string>

#include "counter/dockets/docket_screen.h"
#include "frame/edit_field.h"
#include "frame/list_cursor.h"
#include "frame/screen_kit.h"

namespace dockets {

namespace {

using platform::Key;

int32_t CurrentLine(const EntryScreen& screen) { return screen.top + screen.cursor_row - 1; }

// The cursor keys of the list window, on the screen's own position.
bool MoveCursor(EntryScreen& screen, const Key& key) {
  frame::ListPosition pos{screen.top, screen.cursor_row, screen.line_count};
  const bool moved = frame::MoveListCursor(key, pos, [&](int r) {
    screen.top = pos.top;
    ShowListRow(screen, r);
  });
  screen.top = pos.top;
  screen.cursor_row = pos.cursor_row;
  return moved;
}

// A key that starts a new code on the current row: the code is typed over the row, the
// product picker started at it, and the product picked replaces the current line.
void ReplaceByTypedCode(EntryScreen& screen, const Key& key) {
  auto& con = frame::Con();
  const int row = frame::kListTop + screen.cursor_row - 1;
  frame::SetColours(frame::kInputColours);
  con.Locate(row, 2);
  con.Print(std::string(kCodeLength, ' '));
  const std::string typed = frame::UpperCase(frame::EditField(row, 2, "", key, kCodeLength));
  if (frame::IsBlank(typed)) {
    con.Beep();
    ShowListRow(screen, screen.cursor_row);
    return;
  }
  const std::string code = PickProduct(screen, typed);
  RedrawScreenAndList(screen);
  if (code.empty()) return;
  ShowCurrentRow(screen);
  DrawProductPanel();
  EnterProductLine(screen, code, CurrentLine(screen));
  RedrawScreenAndList(screen);
}

}  // namespace

void LineList(EntryScreen& screen) {
  auto& con = frame::Con();
  for (;;) {
    ShowHelp("Move the cursor to pick then press <ENTER> or <ESC> to quit");
    ShowCurrentRow(screen);
    const Key key = con.WaitKey();
    if (MoveCursor(screen, key)) {
      continue;
    } else if (key == platform::kKeyEnter) {
      DrawProductPanel();
      EditSavedLine(screen, CurrentLine(screen));
      RedrawScreenAndList(screen);
    } else if (key == platform::kKeyEsc) {
      return;
    } else if (!key.extended() && key.ch >= '!' && key.ch <= '~') {
      ReplaceByTypedCode(screen, key);
    } else {
      con.Beep();  // no code starts with a blank, a control or a function key
    }
  }
}

}  // namespace dockets
