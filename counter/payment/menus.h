// The pop-up menus of payment:
//   5 which printer (the receipt)
//   6 print a receipt or not
//   7 reprint the receipt or finish
#pragma once

#include "frame/popup_menu.h"

namespace payment {

inline constexpr int kReceiptPrinterMenu = 5;
inline constexpr int kReceiptOfferMenu = 6;
inline constexpr int kReceiptFinishMenu = 7;

frame::MenuTable PaymentMenus();

}  // namespace payment
