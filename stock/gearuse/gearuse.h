// gearuse: the part usage enquiry. Its table over the enquiry engine, its menus, the
// hire list's build and the match rules its tests reach.
#pragma once

#include <string>
#include <string_view>

#include "enquiries/engine/enquiry.h"
#include "frame/popup_menu.h"
#include "frame/session.h"

namespace gearuse {

frame::MenuTable GearuseMenus();
const enquiry::EnquiryProgram& GearuseProgram();

// The test of a search code on a product, and on a product index entry's key.
enquiry::Matcher MakeMatcher(int search_code, std::string_view criterion);
enquiry::Matcher MakeIndexMatcher(int search_code, std::string_view criterion);

// Rebuilds "backvw1." + suffix: the product's open hire lines of "docket.dat", oldest
// first, each with the quantity still out and its customer's name.
void HireLineSearch(const frame::Session& session, std::string_view product_code);

}  // namespace gearuse
