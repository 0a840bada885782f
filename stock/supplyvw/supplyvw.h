// supplyvw: the purchase order enquiry. Its table over the enquiry engine, its menus,
// and the match rules its tests reach.
#pragma once

#include <string_view>

#include "enquiries/engine/enquiry.h"
#include "frame/popup_menu.h"

namespace supplyvw {

frame::MenuTable SupplyvwMenus();
const enquiry::EnquiryProgram& SupplyvwProgram();

// The test of a search code on an order line.
enquiry::Matcher MakeMatcher(int search_code, std::string_view criterion);

}  // namespace supplyvw
