/*
 * Holds what the list screens have in common: the frame around the list, one-entry stepping, and
 * fixed-width texts for money and invoice numbers.
 */
#include "enquiries/debtvw/views.h"

#include "frame/pictures.h"
#include "frame/screen_kit.h"
#include "records/coding.h"
#include "records/numeric.h"

namespace debtvw {

void DrawListScreen(const frame::Session& session, std::string_view title, int heading2_column,
                    std::string_view heading2, std::string_view heading3) {
  auto& con = frame::Con();
  frame::TitleBar(title, session.launch.date_text);
  frame::SetColours(frame::kHeadingColours);
  // Both rows are blanked to their full 80 columns first, so a shorter or empty heading leaves
  // nothing of an earlier one beside it.
  for (int row = 2; row <= 3; ++row) {
    con.Locate(row, 1);
    con.Print(std::string(80, ' '));
  }
  con.Locate(2, heading2_column);
  con.Print(heading2);
  con.Locate(3, 2);
  con.Print(heading3);
  frame::SetColours(frame::kListFrameColours);
  frame::DrawBox(4, 1, 24, 80);
  frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg,
                      "Move the Cursor <PGDN or PGUP> to pick, press <ENTER>, or <ESC> to Quit");
}

bool Step(enquiry::ListWindow& list, bool forward) {
  const int32_t shown = list.current();
  // Entries count from 1, so the ends are tested before Shift is called and a refused step leaves
  // the list untouched.
  if (forward ? shown >= list.count() : shown <= 1) {
    frame::Con().Beep();
    return false;
  }
  list.Shift(forward ? 1 : -1);
  return true;
}

std::string Money(double stored_cents) {
  return frame::FormatStoredCents("########.##", stored_cents);
}

std::string InvoiceNumber(std::string_view stored) {
  std::string digits;
  for (char c : stored) {
    if (c != ' ') digits += c;
  }
  // Handled first because 7 - digits.size() is unsigned and would wrap for a longer text. "12 345"
  // keeps five characters and gets two blanks in front.
  if (digits.size() >= 7) return digits.substr(0, 7);
  return std::string(7 - digits.size(), ' ') + digits;
}

}  // namespace debtvw
