/*
 * Runs a bar menu on the console. The menu is found by number and drawn once; then each pass
 * highlights an item, waits for a key, takes the highlight off and acts on the key, until Enter,
 * Esc or the idle time ends it. The caller's `current_item` is both the starting place and the
 * live highlight. The shorter overloads pass through to the one with options.
 */
#include "frame/popup_menu.h"

#include <optional>

#include "frame/screen_kit.h"
#include "frame/session.h"
#include "platform/env.h"

namespace frame {
namespace {

MenuTable& Installed() {
  static MenuTable table;
  return table;
}

void PrintItem(const MenuItem& item, ColourPair colours) {
  platform::Console& con = Con();
  SetColours(colours);
  con.Locate(item.row, item.column);
  con.Print(item.label);
}

// Milliseconds from now until the clock's minute first equals now's minute plus
// `minutes` (modulo 60): the start of that minute.
int IdleWaitMs(int minutes) {
  const platform::DateTime now = platform::TheEnv().clock->Now();
  const int target = (now.minute + minutes) % 60;
  // At minute 55 with 10 to wait, the target is 5 and delta is (5 - 55 + 60) % 60 = 10.
  int delta = (target - now.minute + 60) % 60;
  // A multiple of 60 lands on the present minute and means a full hour, not an immediate return.
  if (delta == 0) delta = 60;
  const int seconds = delta * 60 - now.second;
  return (seconds > 0 ? seconds : 1) * 1000;
}

}  // namespace

// The pointer leads into the table's own storage; with a repeated number the first entry wins.
const MenuDef* FindMenu(MenuTable table, int menu_number) {
  for (const MenuDef& menu : table) {
    if (menu.number == menu_number) return &menu;
  }
  return nullptr;
}

std::string PopupMenu(MenuTable table, int menu_number, int& current_item) {
  return PopupMenu(table, menu_number, current_item, MenuOptions{});
}

std::string PopupMenu(MenuTable table, int menu_number, int& current_item,
                      const MenuOptions& options) {
  const MenuDef* menu = FindMenu(table, menu_number);
  // Leaves before `current_item` is corrected, so an unknown menu does not change it.
  if (menu == nullptr || menu->items.empty()) return std::string(kMenuEsc);
  const int count = static_cast<int>(menu->items.size());
  if (current_item < 1 || current_item > count) current_item = 1;

  platform::Console& con = Con();
  SetColours(options.box);
  DrawBox(menu->box.top, menu->box.left, menu->box.bottom, menu->box.right);
  for (const MenuItem& item : menu->items) PrintItem(item, options.box);

  for (;;) {
    const MenuItem& item = menu->items[static_cast<size_t>(current_item - 1)];
    PrintItem(item, options.current);
    ShowHelpLine(options.help_line.fg, options.help_line.bg, item.help);
    while (con.PollKey()) {
    }
    platform::Key key;
    if (options.idle_minutes > 0) {
      // Worked out anew on each pass, so any key, even a wrong one, restarts the idle time.
      const std::optional<platform::Key> got = con.WaitKeyFor(IdleWaitMs(options.idle_minutes));
      // Returns before the repaint below, so the item stays highlighted on the screen.
      if (!got) return std::string(kMenuIdle);
      key = *got;
    } else {
      key = con.WaitKey();
    }
    // `item` still refers to the old position here; the repaint must come before `current_item`
    // moves.
    PrintItem(item, options.box);
    if (key == platform::kKeyUp) {
      current_item = current_item == 1 ? count : current_item - 1;
    } else if (key == platform::kKeyDown) {
      current_item = current_item == count ? 1 : current_item + 1;
    } else if (key == platform::kKeyEnter) {
      return std::string(item.label);
    } else if (key == platform::kKeyEsc) {
      return std::string(kMenuEsc);
    } else {
      con.Beep();
    }
  }
}

// Only the span is kept, so the menus it refers to must outlive their use.
void InstallMenuTable(MenuTable table) { Installed() = table; }

std::string PopupMenu(int menu_number, int& current_item) {
  return PopupMenu(Installed(), menu_number, current_item);
}

}  // namespace frame
