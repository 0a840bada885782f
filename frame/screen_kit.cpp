/*
 * Draws the shared screen parts with calls on the console from Con(). The colours set last stay
 * current, so a caller sets them before drawing, and puts text into a box only after the box,
 * which blanks its inside.
 */
#include "frame/screen_kit.h"

#include <string>

#include "frame/session.h"
#include "records/numeric.h"

namespace frame {

ColourPair KemoColours(int scheme, int pair) {
  const int s = scheme == 1 ? 0 : 1;
  // Out-of-range pairs go to the nearest end: 0 reads as pair 1 and 9 as pair 6.
  const int p = pair < 1 ? 0 : (pair > 6 ? 5 : pair - 1);
  return kKemoColourTable[s][p];
}

void SetColours(ColourPair colours) { Con().SetColour(colours.fg, colours.bg); }

void DrawBox(int top, int left, int bottom, int right) {
  platform::Console& con = Con();
  // Held at 0 because a negative width would become a huge size in the casts below. Columns 30 to
  // 50 give 19.
  const int inner = right - left - 1 > 0 ? right - left - 1 : 0;
  const std::string line(static_cast<size_t>(inner), '\xC4');
  const std::string blanks(static_cast<size_t>(inner), ' ');
  con.Locate(top, left);
  con.Print("\xDA" + line + "\xBF");
  for (int row = top + 1; row <= bottom - 1; ++row) {
    con.Locate(row, left);
    con.Print("\xB3" + blanks + "\xB3");
  }
  con.Locate(bottom, left);
  con.Print("\xC0" + line + "\xD9");
}

int CentreColumn(size_t length) {
  // 41 - L/2 in halves: (82 - L) / 2, a half going to the even neighbour.
  return static_cast<int>(records::DivideRoundHalfEven(82 - static_cast<int64_t>(length), 2));
}

void CentreText(int row, std::string_view text) {
  Con().Locate(row, CentreColumn(text.size()));
  Con().Print(text);
}

void CentreCaption(int row, std::string_view caption) {
  CentreText(row, "\xB4" + std::string(caption) + "\xC3");
}

void CentreBarredText(int row, std::string_view text, char left, char right) {
  SetColours(kMessageColours);
  CentreText(row, left + std::string(text) + right);
}

void ShowHelpLine(int fg, int bg, std::string_view text) {
  Con().SetColour(fg, bg);
  Con().Locate(25, 1);
  Con().Print(std::string(80, ' '));
  CentreText(25, text);
}

void ScrollListUp() {
  Con().ScrollWindow(kListTop, kListLeft, kListBottom, kListRight, true, 0x00);
}

void ScrollListDown() {
  Con().ScrollWindow(kListTop, kListLeft, kListBottom, kListRight, false, 0x00);
}

void WaitForKey() {
  // Keys typed before the box appeared are dropped, so they cannot dismiss it unread.
  while (Con().PollKey()) {
  }
  Con().WaitKey();
}

void TitleBar(std::string_view title, std::string_view date_text, std::string_view product_name) {
  SetColours(kTitleBarColours);
  Con().Locate(1, 1);
  Con().Print(std::string(80, ' '));
  // Printed before the product name and the date, which therefore overwrite a title long enough to
  // reach them.
  CentreText(1, title);
  Con().Locate(1, 2);
  Con().Print(product_name);
  Con().Locate(1, 69);
  Con().Print(date_text);
}

}  // namespace frame
