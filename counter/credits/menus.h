// The pop-up menus of credits, numbered as the screens ask for them:
//   1 the return pick screen (credit an item back, or finish)
//   2 the main menu (a return against a docket, or a money credit)
//   6 which printer         7 finish or redo the print
#pragma once

#include "frame/popup_menu.h"

namespace credits {

inline constexpr int kPickMenu = 1;
inline constexpr int kMainMenu = 2;

frame::MenuTable CreditsMenus();

}  // namespace credits
