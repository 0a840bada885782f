// The docket entry screen's parts: the screen and its list, the line entry, the line
// list and the product pickers. One EntryScreen lives while the screen runs; the work
// file "invoi." + suffix stays open in it until the screen is left.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "counter/dockets/docket.h"
#include "frame/session.h"
#include "platform/console.h"
#include "platform/shared_file.h"
#include "records/product.h"

namespace dockets {

inline constexpr std::string_view kDocketScreenTitle = "Delivery Docket Screen";
// A product code as typed and as keyed in the product index.
inline constexpr int kCodeLength = 10;

// Menus of the docket entry screen (the program's table, counter/dockets/menus.cpp).
inline constexpr int kEntryMenu = 1;
inline constexpr int kHireSellMenu = 2;
inline constexpr int kPriceMenu = 4;

struct EntryScreen {
  DocketState& state;
  frame::Session& session;
  platform::SharedFile work;  // "invoi." + suffix
  int32_t line_count = 0;     // counted afresh at every redraw
  int32_t top = 1;            // the line shown on list row 1
  int cursor_row = 1;         // 1 to 19
};

// ---- the screen and its list (docket_screen_draw.cpp) ----

// The title bar, the two heading rows and the list frame.
void DrawDocketScreen(const frame::Session& session);
// The 78 characters of a docket line from column 2: code, name, type, replacement
// price (0.00 for a sale line), unit price, price per, quantity, line total.
std::string ListRowFields(const records::DocketWorkLine& line);
// List row r (1 to 19): a docket line, the end line after the last line, or a blank
// row, in 15 on 1 from column 1.
void ShowListRow(EntryScreen& screen, int r);
void ShowListRows(EntryScreen& screen);
// The current row of the list (cursor_row) in 0 on 3 from column 2.
void ShowCurrentRow(EntryScreen& screen);
// Everything the screen loop draws: line_count counted again, the screen, the 19 rows.
void RedrawScreenAndList(EntryScreen& screen);
// The product panel: box and labels in 7 on 1.
void DrawProductPanel();
// The panel's values for the line in hand, in 7 on 1, from column 35 to the panel's
// right frame: a number too wide for its picture is shown whole after its "%", and
// nothing of a wider value shown before stays beside a narrower one.
void ShowPanelValues(const records::DocketWorkLine& line);
// A field of the panel as it shows before it is typed in, at (row, 35): `text` whole in
// 0 on 3, with blanks after it to the field's `width` (a price or quantity wider than
// its field is not cut), and the rest of the panel's row cleared in 7 on 1, so that no
// character of the value shown there before stays beside it.
void ShowPanelField(int row, std::string_view text, size_t width);

// ---- the line entry (line_entry.cpp) ----

// The unit price as the price field shows it: cents with a point before the last two
// digits (5 reads ".05", 1250 "12.50").
std::string PriceText(int32_t cents);
// A quantity typed as an amount: cents / 100, a half going to the even neighbour.
int64_t QuantityOfAmount(int64_t cents);

// Looks `code` up in the product files and runs the line entry for a new line
// (`at_record` 0) or for a line replacing line `at_record`. A code that is not in the
// product index beeps and makes no line.
void EnterProductLine(EntryScreen& screen, std::string_view code, int32_t at_record);
// Runs the line entry on saved line n, its type, price and quantity as starting values.
void EditSavedLine(EntryScreen& screen, int32_t n);

// ---- the pickers (docket_screen.cpp) ----

// Starts the product picker at `typed` (10 characters); the code picked (the answer's
// first 13 characters), empty when nothing was picked.
std::string PickProduct(EntryScreen& screen, std::string_view typed);

// ---- the line list (line_list.cpp) ----

// "Edit existing entry": moves through the lines until Esc; top stays where it is left.
void LineList(EntryScreen& screen);

// The help line on row 25, in its colours (which stay current).
void ShowHelp(std::string_view text);

}  // namespace dockets
