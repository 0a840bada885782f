// The pop-up menus of dockets, numbered as the screens ask for them:
//   1 docket entry (product code, category search, edit, finish)
//   2 hire or sell          3 day or half day (held, offered by no screen)
//   4 which price           5 job number, delivery code or no delivery
//   6 which printer         7 finish or redo the print
//   8 spool to monthly or invoice now
//   9 billed from today or tomorrow
#pragma once

#include "frame/popup_menu.h"

namespace dockets {

frame::MenuTable DocketsMenus();

}  // namespace dockets
