// The pop-up bar menu engine. It knows no menu by itself: each program keeps a
// constant table of its menus (in its own menus.cpp), keyed by a small menu number,
// and hands the table in or installs it once at start-up for the shared routines
// (the printer chooser asks for menus 6 and 7 of the running program).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "frame/screen_kit.h"

namespace frame {

struct MenuItem {
  int row;
  int column;
  // Printed and, on Enter, handed back exactly as it stands, blanks included.
  std::string_view label;
  // Shown on the help line (row 25) while the item is highlighted.
  std::string_view help;
};

struct MenuBox {
  int top, left, bottom, right;
};

struct MenuDef {
  int number;
  std::span<const MenuItem> items;
  MenuBox box;
};

using MenuTable = std::span<const MenuDef>;

// The result of a menu left with Esc: the one-character text holding code 27.
inline constexpr std::string_view kMenuEsc = "\x1b";
inline bool IsMenuEsc(std::string_view result) { return result == kMenuEsc; }

// The result of a menu left alone until its idle time ran out: "S", the highlighted
// item then counts as chosen.
inline constexpr std::string_view kMenuIdle = "S";
inline bool IsMenuIdle(std::string_view result) { return result == kMenuIdle; }

// How one program's menus look and wait.
struct MenuOptions {
  ColourPair box = kMenuColours;             // the box and the items
  ColourPair current = kMenuCurrentColours;  // the highlighted item
  ColourPair help_line = kHelpLineColours;   // row 25
  // The idle return: when the highlight is drawn the menu notes the clock's minute
  // plus `idle_minutes` (less 60 from 60 on); when no key has come by the time the
  // clock's minute reaches it, the menu returns kMenuIdle, the highlight unchanged.
  // 0: the menu waits for a key for ever.
  int idle_minutes = 0;
};

// The menu of `table` numbered `menu_number`, or nullptr.
const MenuDef* FindMenu(MenuTable table, int menu_number);

// Shows menu `menu_number` of `table` and returns the operator's choice:
// - draws the box in 15 on 1 (blanking its inside) and the labels;
// - highlights item `current_item` (counted from 1; one out of range is taken as 1) in
//   16 on 7 with its help text on row 25 (11 on 5);
// - drops the keys already waiting before each key it waits for, so a key pressed
//   before the menu was on the screen is never taken as a choice;
// - Up and Down move the highlight, wrapping from the first item to the last and back;
// - Enter returns the highlighted item's label; Esc returns kMenuEsc; any other key
//   beeps.
// On return `current_item` is the item highlighted when Enter or Esc was pressed.
// Nothing under the box is saved; the help line keeps the last help text.
// A menu number the table does not know draws nothing and returns kMenuEsc.
std::string PopupMenu(MenuTable table, int menu_number, int& current_item);
// As above, in the colours of `options` and with its idle return.
std::string PopupMenu(MenuTable table, int menu_number, int& current_item,
                      const MenuOptions& options);

// The running program's menu table, installed once at start-up; PopupMenu without a
// table uses it (an empty table until one is installed).
void InstallMenuTable(MenuTable table);
std::string PopupMenu(int menu_number, int& current_item);

}  // namespace frame
