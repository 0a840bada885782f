// The pop-up menus of enquiry, numbered as the product detail asks for them:
//   2 this part back to the caller, or back to the list
//   3 the part to a new docket (started by the launcher), or back to the list
#pragma once

#include "frame/popup_menu.h"

namespace enquiry {

inline constexpr int kPartMenu = 2;
inline constexpr int kDocketMenu = 3;

frame::MenuTable PartSearchMenus();

}  // namespace enquiry
