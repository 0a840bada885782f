/*
 * Runs a full-screen chooser over a PickSource. RunPickList paints the surroundings once, then
 * steers by two indexes: `current`, the highlighted entry, and `top`, the entry on the window's
 * first line. A key that moves changes `current`, and `top` follows just far enough to keep it in
 * view, so either two rows or the whole window are drawn again. PlaceList turns typed text into an
 * index fit for `start`.
 */
#include "outside/kit/pick_list.h"

#include <algorithm>

#include "frame/screen_kit.h"
#include "frame/session.h"
#include "platform/console.h"
#include "records/coding.h"

namespace outside {
namespace {

constexpr std::string_view kHelp = "Move the cursor to pick then press <ENTER> or <ESC> to quit";
constexpr int kWidth = frame::kListRight - frame::kListLeft + 1;  // 78

void DrawFrame(const PickScreen& screen) {
  frame::SetColours(frame::kPlainColours);
  frame::Con().Clear();
  frame::TitleBar(screen.title, screen.date_text);
  frame::SetColours(frame::kHeadingColours);
  frame::Con().Locate(2, 1);
  frame::Con().Print(records::PadTo(" " + screen.subtitle, 80));
  frame::Con().Locate(3, 1);
  frame::Con().Print(records::PadTo(" " + screen.heading, 80));
  frame::SetColours(frame::kListFrameColours);
  frame::DrawBox(4, 1, 24, 80);
}

void DrawRow(PickSource& entries, size_t entry, int row, bool current) {
  frame::SetColours(current ? frame::kCurrentLineColours : frame::kListFrameColours);
  frame::Con().Locate(row, frame::kListLeft);
  if (entry < entries.size()) {
    frame::Con().Print(records::PadTo(entries.At(entry).row, kWidth));
  } else if (entry == entries.size()) {
    // The mark has 13 characters, so it starts at (78 - 13) / 2 = 32, with 32 asterisks before it
    // and 33 after.
    std::string end(kWidth, '*');
    const std::string_view mark = " End of File ";
    end.replace((kWidth - mark.size()) / 2, mark.size(), mark);
    frame::Con().Print(end);
  } else {
    // Rows beyond the end mark are blanked, so that nothing from an earlier window position stays
    // on them.
    frame::Con().Print(std::string(kWidth, ' '));
  }
}

void DrawWindow(PickSource& entries, size_t top, size_t current) {
  for (int i = 0; i < frame::kListLines; ++i) {
    const size_t entry = top + static_cast<size_t>(i);
    DrawRow(entries, entry, frame::kListTop + i, entry == current);
  }
}

}  // namespace

bool OpensAt(std::string_view code, std::string_view typed) {
  // A longer text sorts after its own prefix, so typed "AB" opens at code "AB1".
  return records::TrimRight(code) >= typed;
}

size_t PlaceList(const std::vector<PickEntry>& entries, std::string_view typed) {
  typed = records::TrimRight(typed);
  // Leaving here on an empty list also keeps size() - 1 below from wrapping round.
  if (entries.empty() || typed.empty()) return 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (OpensAt(entries[i].code, typed)) return i;
  }
  return entries.size() - 1;
}

std::optional<size_t> RunPickList(const PickScreen& screen, const std::vector<PickEntry>& entries,
                                  size_t start) {
  PickVector source(entries);
  return RunPickList(screen, source, start);
}

std::optional<size_t> RunPickList(const PickScreen& screen, PickSource& entries, size_t start) {
  platform::Console& con = frame::Con();
  DrawFrame(screen);
  con.ShowCursor(false);
  // Settled before `last` is computed, since size() - 1 is unsigned and would wrap on an empty
  // list.
  if (entries.size() == 0) {
    frame::SetColours(frame::kMessageColours);
    frame::DrawBox(11, 25, 13, 56);
    frame::CentreText(12, "There is nothing to pick");
    frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg,
                        "Press any key to return");
    frame::WaitForKey();
    return std::nullopt;
  }
  frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg, kHelp);

  const size_t last = entries.size() - 1;
  const size_t page = frame::kListLines;
  // A `start` past the end is brought back to the last entry.
  size_t current = std::min(start, last);
  size_t top = current;
  DrawWindow(entries, top, current);
  for (;;) {
    const platform::Key key = con.WaitKey();
    size_t next = current;
    if (key == platform::kKeyEnter) return current;
    if (key == platform::kKeyEsc) return std::nullopt;
    if (key == platform::kKeyUp) {
      if (current == 0)
        con.Beep();
      else
        next = current - 1;
    } else if (key == platform::kKeyDown) {
      if (current == last)
        con.Beep();
      else
        next = current + 1;
    } else if (key == platform::kKeyPageUp) {
      // The index is unsigned, so a page is subtracted only when `current` exceeds it; otherwise
      // the move stops at entry 0.
      if (current == 0)
        con.Beep();
      else
        next = current > page ? current - page : 0;
    } else if (key == platform::kKeyPageDown) {
      if (current == last)
        con.Beep();
      else
        next = std::min(current + page, last);
    } else if (key == platform::kKeyHome) {
      next = 0;
    } else if (key == platform::kKeyEnd) {
      next = last;
    } else {
      con.Beep();
    }
    // Reached after a beep, or after Home or End when already there: nothing has to be drawn.
    if (next == current) continue;
    const size_t old = current;
    current = next;
    if (current < top) {
      top = current;
    } else if (current >= top + page) {
      // Puts `current` on the bottom line: were the window 10 lines, moving to entry 25 would give
      // top 16, showing 16 to 25.
      top = current - page + 1;
    } else {
      // `top` has not changed, so both entries are in the window and two rows are enough.
      DrawRow(entries, old, frame::kListTop + static_cast<int>(old - top), false);
      DrawRow(entries, current, frame::kListTop + static_cast<int>(current - top), true);
      continue;
    }
    DrawWindow(entries, top, current);
  }
}

}  // namespace outside
