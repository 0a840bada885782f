/*
 * Paints one page of record lines and moves a bar over it, fetching each line's text through the
 * callback at the moment it is drawn. DrawPage comes before Run, which repaints just the bar and
 * the lines a cursor move asks for. top_ and cursor_ keep the position between calls, so Run can
 * be entered again after Enter.
 */
#include "enquiries/engine/list_window.h"

#include <utility>

#include "frame/list_cursor.h"
#include "frame/screen_kit.h"
#include "frame/session.h"
#include "platform/console.h"

namespace enquiry {
namespace {

constexpr int kWidth = 78;  // columns 2 to 79

std::string Fitted(std::string text) {
  text.resize(kWidth, ' ');
  return text;
}

}  // namespace

ListWindow::ListWindow(int32_t count, std::function<std::string(int32_t)> line)
    : count_(count), line_(std::move(line)) {}

void ListWindow::DrawLine(int line) {
  const int64_t r = int64_t{top_} + line - 1;
  std::string text = "\xB3";
  if (r >= 1 && r <= count_) {
    text += Fitted(line_(static_cast<int32_t>(r)));
  } else if (r == int64_t{count_} + 1) {
    text += " " + std::string(32, '*') + " End of File " + std::string(32, '*') + "\xB3";
  } else {
    text += std::string(kWidth, ' ');
  }
  frame::SetColours(frame::kListFrameColours);
  frame::Con().Locate(frame::kListTop + line - 1, 1);
  frame::Con().Print(text);
}

void ListWindow::DrawPage() {
  for (int line = 1; line <= kLines; ++line) DrawLine(line);
}

void ListWindow::DrawBar() {
  frame::SetColours(frame::kCurrentLineColours);
  frame::Con().Locate(frame::kListTop + cursor_ - 1, frame::kListLeft);
  frame::Con().Print(Fitted(line_(current())));
}

ListWindow::Exit ListWindow::Run() {
  platform::Console& con = frame::Con();
  con.ShowCursor(false);
  for (;;) {
    DrawBar();
    const platform::Key key = con.WaitKey();
    frame::ListPosition pos{top_, cursor_, count_};
    // DrawLine works out its record from top_, so pos is copied back before each line is drawn.
    if (frame::MoveListCursor(key, pos, [this, &pos](int line) {
          top_ = pos.top;
          cursor_ = pos.cursor_row;
          DrawLine(line);
        })) {
      top_ = pos.top;
      cursor_ = pos.cursor_row;
    } else if (key == platform::kKeyEnter) {
      return Exit::kEnter;
    } else if (key == platform::kKeyEsc) {
      return Exit::kEsc;
    } else {
      con.Beep();
    }
  }
}

}  // namespace enquiry
