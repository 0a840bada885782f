// The pop-up menus of reprint:
//   1 which document to print again (delivery docket, return docket, invoice, order)
//   6 which printer         7 finish or redo the print
#pragma once

#include "frame/popup_menu.h"

namespace reprint {

inline constexpr int kDocumentMenu = 1;

frame::MenuTable ReprintMenus();

}  // namespace reprint
