// chrgvw: the invoice enquiry. Its table over the enquiry engine, its menus and its
// match rules.
#pragma once

#include <string_view>

#include "enquiries/engine/enquiry.h"
#include "frame/popup_menu.h"

namespace chrgvw {

frame::MenuTable ChrgvwMenus();
const enquiry::EnquiryProgram& ChrgvwProgram();
enquiry::Matcher MakeMatcher(int search_code, std::string_view criterion);

}  // namespace chrgvw
