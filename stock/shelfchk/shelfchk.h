// shelfchk: the stocktake enquiry. Its table over the enquiry engine, its menus, and the
// match rules its tests reach.
#pragma once

#include <string_view>

#include "enquiries/engine/enquiry.h"
#include "frame/popup_menu.h"

namespace shelfchk {

frame::MenuTable ShelfchkMenus();
const enquiry::EnquiryProgram& ShelfchkProgram();

// The test of a search code on a product, and on a product index entry's key.
enquiry::Matcher MakeMatcher(int search_code, std::string_view criterion);
enquiry::Matcher MakeIndexMatcher(int search_code, std::string_view criterion);

}  // namespace shelfchk
