// The 19-line list window of the enquiry screens: result records shown one per line on
// rows 5 to 23 inside the frame DrawBox(4, 1, 24, 80), a cursor bar moved with the
// cursor and page keys, and the End of File line under the last record.
//
//   ListWindow list(count, [&](int32_t r) { return LineOf(r); });
//   list.DrawPage();
//   while (list.Run() == ListWindow::Exit::kEnter) { ... list.current() ...; redraw }
//
// The window reads a record's line through the callback whenever it draws it, so a
// caller with millions of records keeps none of them in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace enquiry {

class ListWindow {
 public:
  static constexpr int kLines = 19;

  // `line(r)` gives the 78 characters of record r (1 to count), columns 2 to 79.
  ListWindow(int32_t count, std::function<std::string(int32_t)> line);

  enum class Exit { kEnter, kEsc };

  // Draws the 19 lines (15 on 1) from column 1 of rows 5 to 23: the records from top,
  // the End of File line after the last, blank lines below it.
  void DrawPage();

  // Shows the bar and answers keys until Enter or Esc: the cursor keys move the bar as
  // frame::MoveListCursor does (line 1 then shows the last record after a Page Down past
  // the end); Enter and Esc are returned with the bar where it is; other keys beep.
  // The bar never rests on the End of File line.
  Exit Run();

  // Record shown on list line 1, and the line (1 to 19) of the bar.
  int32_t top() const { return top_; }
  int cursor_line() const { return cursor_; }
  // The record under the bar: top + cursor line - 1.
  int32_t current() const { return top_ + cursor_ - 1; }
  int32_t count() const { return count_; }

  // Moves the page by `delta` records keeping the bar's line (a view stepping through
  // records moves the list with it); the top may fall below 1 while the caller steps
  // back from a bar below line 1. Settle() raises it to 1 again.
  void Shift(int32_t delta) { top_ += delta; }
  // Record r on line 1 with the bar on it.
  void ShowFirst(int32_t r) {
    top_ = r;
    cursor_ = 1;
  }
  void Settle() {
    if (top_ < 1) top_ = 1;
  }

 private:
  void DrawLine(int line);  // from column 1, 15 on 1
  void DrawBar();           // the bar's line from column 2, 0 on 3

  int32_t count_;
  std::function<std::string(int32_t)> line_;
  int32_t top_ = 1;
  int cursor_ = 1;
};

}  // namespace enquiry
