/*
 * Edits one fixed-length line of text in place on the shared console, and offers small key and
 * text tests to the screens around it. A screen gets the first key, for instance from
 * WaitFirstKey, and passes it to EditField, which applies it and then loops: redraw, wait for a
 * key, change the text or the cursor. Both functions hide the cursor again before they return from
 * a key wait.
 */
#include "frame/edit_field.h"

#include "frame/session.h"

namespace frame {
namespace {

bool IsTyped(const platform::Key& key) { return !key.extended() && key.ch >= 32 && key.ch <= 126; }

}  // namespace

std::string EditField(int row, int column, std::string_view initial, platform::Key first_key,
                      int length) {
  const size_t len = length > 0 ? static_cast<size_t>(length) : 0;
  std::string text(initial.substr(0, len));
  // From here the text is exactly len characters at each redraw, so text[p] is valid whenever p <
  // len. A zero or negative length gives an empty field.
  text.resize(len, ' ');
  platform::Console& con = Con();

  if (first_key != platform::kKeyRight && !IsTyped(first_key)) {
    con.Beep();
    return text;
  }
  if (first_key != platform::kKeyRight && len > 0) text[0] = static_cast<char>(first_key.ch);
  size_t p = len > 0 ? 1 : 0;  // characters before the cursor

  con.ShowCursor(true);
  for (;;) {
    con.Locate(row, column);
    con.Print(text);
    // The cursor is placed after the text is printed, so that it shows at p and not where printing
    // left it.
    con.Locate(row, column + static_cast<int>(p));
    const platform::Key key = con.WaitKey();
    if (key == platform::kKeyEnter) break;
    if (key == platform::kKeyRight) {
      if (p < len) ++p;
    } else if (key == platform::kKeyLeft) {
      if (p >= 1) --p;
    } else if (key == platform::kKeyBackspace) {
      const size_t end = text.find_last_not_of(' ');
      const size_t used = end == std::string::npos ? 0 : end + 1;
      // For "12.50", used is 5: at p = 4 nothing happens, at p = 5 the "0" goes, and at p = 6 only
      // a blank goes, so the cursor just steps back.
      if (p >= 1 && used <= p) {
        --p;
        // Cutting to p and padding again blanks the removed character while keeping the length.
        text.resize(p);
        text.resize(len, ' ');
      }
    } else if (IsTyped(key)) {
      if (p < len) {
        text[p] = static_cast<char>(key.ch);
        ++p;
      } else {
        con.Beep();
      }
    } else {
      con.Beep();
    }
  }
  con.ShowCursor(false);
  return text;
}

platform::Key WaitFirstKey(int row, int column) {
  platform::Console& con = Con();
  con.Locate(row, column);
  con.ShowCursor(true);
  const platform::Key key = con.WaitKey();
  con.ShowCursor(false);
  return key;
}

bool StartsTyping(platform::Key key) { return !key.extended() && key.ch >= '!' && key.ch <= '}'; }

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace frame
