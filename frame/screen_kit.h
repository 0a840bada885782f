// The screen kit every program carries: framed boxes, centred text, the help line on
// row 25, the one-line scroll of the list window, the key wait, and the title bar.
// Everything draws into the program's console (frame::Con()) in the current colours
// unless it says otherwise. Rows and columns count from 1.
#pragma once

#include <string_view>

namespace frame {

// PC text palette numbers.
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kWhite = 7;
inline constexpr int kLightCyan = 11;
inline constexpr int kBrightWhite = 15;
inline constexpr int kBlinking = 16;  // added to a foreground

struct ColourPair {
  int fg;
  int bg;
};

// The colours of the screen conventions.
inline constexpr ColourPair kPlainColours{7, 0};         // cleared screens, refusals
inline constexpr ColourPair kTitleBarColours{11, 5};     // row 1
inline constexpr ColourPair kHelpLineColours{11, 5};     // row 25
inline constexpr ColourPair kHeadingColours{15, 1};      // rows 2 and 3 over a list
inline constexpr ColourPair kListFrameColours{15, 1};    // the list window's frame
inline constexpr ColourPair kCurrentLineColours{0, 3};   // the current line of a list
inline constexpr ColourPair kMessageColours{15, 4};      // messages and questions
inline constexpr ColourPair kBusyColours{4, 15};         // "Data File Busy"
inline constexpr ColourPair kMenuColours{15, 1};         // pop-up menus
inline constexpr ColourPair kMenuCurrentColours{16, 7};  // the current menu item
inline constexpr ColourPair kInputColours{0, 3};         // a field being typed
inline constexpr ColourPair kPanelColours{7, 1};         // panels of details

// kemo1 draws in one of two schemes of six colour pairs (1 mono, 2 colour). Entries
// count from 1 over the twelve numbers: pair p is entries 2p - 1 (fg) and 2p (bg).
inline constexpr ColourPair kKemoColourTable[2][6] = {
    {{15, 0}, {16, 7}, {0, 15}, {0, 7}, {15, 0}, {7, 0}},
    {{15, 1}, {16, 7}, {11, 5}, {0, 3}, {15, 4}, {7, 1}},
};
// Pair 1..6 of scheme 1 or 2 (any scheme other than 1 reads as 2).
ColourPair KemoColours(int scheme, int pair);

// The list window: rows 5 to 23, columns 2 to 79, framed by DrawBox(4, 1, 24, 80).
inline constexpr int kListTop = 5;
inline constexpr int kListBottom = 23;
inline constexpr int kListLeft = 2;
inline constexpr int kListRight = 79;
inline constexpr int kListLines = kListBottom - kListTop + 1;  // 19

// The product name on the title bar.
inline constexpr std::string_view kProductName = "T.O.K.A.";

void SetColours(ColourPair colours);

// A single-line frame with corners (top, left) and (bottom, right) that blanks its
// inside, in the current colours.
void DrawBox(int top, int left, int bottom, int right);

// The column at which CentreText starts a text of `length` characters: 41 - L/2,
// rounded to the nearest whole number, a half going to the even neighbour.
int CentreColumn(size_t length);
// Prints `text` from CentreColumn on `row`, in the current colours; the cursor is left
// after it.
void CentreText(int row, std::string_view text);
// A caption on a box's border: `caption` between characters 180 and 195, centred on
// `row` in the current colours.
void CentreCaption(int row, std::string_view caption);
// A one-line message: `text` with character 179 (or the framing characters given)
// before and after it, centred on `row` in the message colours (15 on 4), which stay
// current.
void CentreBarredText(int row, std::string_view text, char left = '\xB3', char right = '\xB3');

// Sets the colour pair (it stays current), blanks row 25 and centres `text` on it.
void ShowHelpLine(int fg, int bg, std::string_view text);

// Moves the list window's contents up (down) one line; the freed row 23 (row 5) is
// blanks in black on black. Nothing outside the window changes.
void ScrollListUp();
void ScrollListDown();

// Drops every key already waiting, then waits for one more key and drops it.
void WaitForKey();

// Row 1: blanked in 11 on 5, `title` centred, the product name at column 2 and the
// launch line's date text at column 69. The colours stay current.
void TitleBar(std::string_view title, std::string_view date_text,
              std::string_view product_name = kProductName);

}  // namespace frame
