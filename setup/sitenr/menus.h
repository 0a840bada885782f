// sitenr's one menu: the job menu of a selected customer.
#pragma once

#include "frame/popup_menu.h"

namespace sitenr {

inline constexpr int kJobMenu = 1;
// Its items, counted from 1.
inline constexpr int kAddItem = 1;
inline constexpr int kModifyItem = 2;
inline constexpr int kDeleteItem = 3;
// The menu returns by itself after about ten minutes without a key.
inline constexpr int kJobMenuIdleMinutes = 10;

frame::MenuTable JobSiteMenus();

}  // namespace sitenr
