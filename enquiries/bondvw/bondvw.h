// bondvw: the deposit held enquiry. Its table over the enquiry engine, its menus and its
// match rules.
#pragma once

#include <string_view>

#include "enquiries/engine/enquiry.h"
#include "frame/popup_menu.h"

namespace bondvw {

frame::MenuTable BondvwMenus();
const enquiry::EnquiryProgram& BondvwProgram();
enquiry::Matcher MakeMatcher(int search_code, std::string_view criterion);

}  // namespace bondvw
