// chitvw: the delivery docket enquiry. Its table over the enquiry engine, its menus,
// and the pieces its tests reach: the match rules and the outstanding summaries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "enquiries/engine/enquiry.h"
#include "frame/popup_menu.h"

namespace chitvw {

frame::MenuTable ChitvwMenus();
const enquiry::EnquiryProgram& ChitvwProgram();

// The test of a search code (plain searches and the summaries' line test).
enquiry::Matcher MakeMatcher(int search_code, std::string_view criterion);
// The outstanding summaries by customer, part and job.
extern const enquiry::SummaryRule kOutstandingSummaries;

}  // namespace chitvw
