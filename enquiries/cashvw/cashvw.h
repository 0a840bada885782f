// cashvw: the payment history enquiry. Its table over the enquiry engine, its menus, its
// match rules and the result records it makes from the payments found.
#pragma once

#include <string_view>
#include <vector>

#include "enquiries/engine/enquiry.h"
#include "frame/popup_menu.h"

namespace cashvw {

frame::MenuTable CashvwMenus();
const enquiry::EnquiryProgram& CashvwProgram();
enquiry::Matcher MakeMatcher(int search_code, std::string_view criterion);

}  // namespace cashvw
