// The pop-up menus of debtvw, numbered as its screens ask for them:
//   3 main menu (browse the accounts owing, or print the listing)
//   2 account menu       4 unpaid invoice total menu      1 invoice line menu
//   10 notes menu        11 notes printer                 12 notes finish
//   5 listing printer    6 listing finish
#pragma once

#include "frame/popup_menu.h"

namespace debtvw {

inline constexpr int kLineMenu = 1;
inline constexpr int kAccountMenu = 2;
inline constexpr int kMainMenu = 3;
inline constexpr int kUnpaidMenu = 4;
inline constexpr int kListingPrinterMenu = 5;
inline constexpr int kListingFinishMenu = 6;
inline constexpr int kNotesMenu = 10;
inline constexpr int kNotesPrinterMenu = 11;
inline constexpr int kNotesFinishMenu = 12;

frame::MenuTable AccountsMenus();

}  // namespace debtvw
