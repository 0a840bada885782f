/*
 * Asks for a user number on a screen of its own. The digits are kept as text while the operator
 * types, ShowField paints them again after each edit or refused key, and Enter turns them into an
 * int. Both ways out hide the cursor again.
 */
#include "outside/kit/user_number.h"

#include <string>

#include "frame/screen_kit.h"
#include "frame/session.h"
#include "platform/console.h"
#include "records/coding.h"

namespace outside {
namespace {

constexpr int kFieldRow = 13;
constexpr int kFieldCol = 39;
constexpr size_t kDigits = 4;

void ShowField(const std::string& digits) {
  frame::SetColours(frame::kInputColours);
  frame::Con().Locate(kFieldRow, kFieldCol);
  // Padding to the full width wipes the digit that a backspace has just removed.
  frame::Con().Print(records::PadTo(digits, kDigits));
  // Printing the padding moved the cursor on, so it is put back behind the last digit.
  frame::Con().Locate(kFieldRow, kFieldCol + static_cast<int>(digits.size()));
}

}  // namespace

std::optional<int> AskUserNumber(std::string_view title, std::string_view date_text) {
  platform::Console& con = frame::Con();
  frame::SetColours(frame::kPlainColours);
  con.Clear();
  frame::TitleBar(title, date_text);
  frame::SetColours(frame::kPanelColours);
  frame::DrawBox(2, 1, 24, 80);
  frame::SetColours(frame::kMenuColours);
  frame::DrawBox(10, 20, 15, 61);
  frame::CentreText(11, "USER NUMBER");
  frame::CentreText(12, "Type your number and press ENTER");
  frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg,
                      "Type your user number or press <ESC> to exit");
  con.ShowCursor(true);
  std::string digits;
  ShowField(digits);
  for (;;) {
    const platform::Key key = con.WaitKey();
    if (key == platform::kKeyEsc) {
      con.ShowCursor(false);
      return std::nullopt;
    }
    if (key == platform::kKeyEnter) {
      if (digits.empty()) {
        con.Beep();
        continue;
      }
      con.ShowCursor(false);
      int value = 0;
      // Four digits at most keep the value within 9999; leading zeros drop out, so "0042" gives
      // 42.
      for (char c : digits) value = value * 10 + (c - '0');
      return value;
    }
    if (key == platform::kKeyBackspace) {
      if (digits.empty())
        con.Beep();
      else
        digits.pop_back();
    } else if (!key.extended() && key.ch >= '0' && key.ch <= '9' && digits.size() < kDigits) {
      // A fifth digit fails the size test above and ends in the beep, leaving the field as it was.
      digits += static_cast<char>(key.ch);
    } else {
      con.Beep();
    }
    ShowField(digits);
  }
}

}  // namespace outside
