#include "frame/popup_menu.h"

#include "frame/screen_kit.h"
#include "frame/session.h"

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

}  // namespace

const MenuDef* FindMenu(MenuTable table, int menu_number) {
  for (const MenuDef& menu : table) {
    if (menu.number == menu_number) return &menu;
  }
  return nullptr;
}

std::string PopupMenu(MenuTable table, int menu_number, int& current_item) {
  const MenuDef* menu = FindMenu(table, menu_number);
  if (menu == nullptr || menu->items.empty()) return std::string(kMenuEsc);
  const int count = static_cast<int>(menu->items.size());
  if (current_item < 1 || current_item > count) current_item = 1;

  platform::Console& con = Con();
  SetColours(kMenuColours);
  DrawBox(menu->box.top, menu->box.left, menu->box.bottom, menu->box.right);
  for (const MenuItem& item : menu->items) PrintItem(item, kMenuColours);

  for (;;) {
    const MenuItem& item = menu->items[static_cast<size_t>(current_item - 1)];
    PrintItem(item, kMenuCurrentColours);
    ShowHelpLine(kHelpLineColours.fg, kHelpLineColours.bg, item.help);
    while (con.PollKey()) {
    }
    const platform::Key key = con.WaitKey();
    PrintItem(item, kMenuColours);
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

void InstallMenuTable(MenuTable table) { Installed() = table; }

std::string PopupMenu(int menu_number, int& current_item) {
  return PopupMenu(Installed(), menu_number, current_item);
}

}  // namespace frame
