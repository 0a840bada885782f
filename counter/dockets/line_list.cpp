// "Edit existing entry": the line list. The cursor moves over the docket's lines with
// the one-line window scroll; Enter edits the current line, and a typed code replaces it
// by another product's line.
#include <algorithm>
#include <string>

#include "counter/dockets/docket_screen.h"
#include "frame/edit_field.h"
#include "frame/screen_kit.h"

namespace dockets {

namespace {

using platform::Key;

int32_t CurrentLine(const EntryScreen& screen) { return screen.top + screen.cursor_row - 1; }

void MoveUp(EntryScreen& screen) {
  ShowListRow(screen, screen.cursor_row);
  if (screen.cursor_row > 1) {
    --screen.cursor_row;
  } else if (screen.top == 1) {
    frame::Con().Beep();
  } else {
    frame::ScrollListDown();
    --screen.top;
    ShowListRow(screen, 1);
  }
}

void MoveDown(EntryScreen& screen) {
  ShowListRow(screen, screen.cursor_row);
  if (CurrentLine(screen) >= screen.line_count) {
    frame::Con().Beep();
  } else if (screen.cursor_row == frame::kListLines) {
    frame::ScrollListUp();
    ++screen.top;
    ShowListRow(screen, frame::kListLines);
  } else {
    ++screen.cursor_row;
  }
}

void PageUp(EntryScreen& screen) {
  ShowListRow(screen, screen.cursor_row);
  screen.cursor_row = 1;
  if (screen.top == 1) frame::Con().Beep();
  screen.top = std::max<int32_t>(1, screen.top - frame::kListLines);
  ShowListRows(screen);
}

void PageDown(EntryScreen& screen) {
  ShowListRow(screen, screen.cursor_row);
  screen.cursor_row = 1;
  screen.top += frame::kListLines;
  if (screen.top > screen.line_count) {
    frame::Con().Beep();
    screen.top = screen.line_count;
  }
  ShowListRows(screen);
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
    if (key == platform::kKeyUp) {
      MoveUp(screen);
    } else if (key == platform::kKeyDown) {
      MoveDown(screen);
    } else if (key == platform::kKeyPageUp) {
      PageUp(screen);
    } else if (key == platform::kKeyPageDown) {
      PageDown(screen);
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
