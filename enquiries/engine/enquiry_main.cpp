// The main loop of an enquiry program: the main menu, an item's submenu, its criteria
// section, the search and the browse, and back to the main menu.
#include <string>

#include "enquiries/engine/enquiry.h"
#include "frame/pictures.h"
#include "frame/popup_menu.h"
#include "platform/env.h"
#include "records/numeric.h"

namespace enquiry {
namespace {

// The item a main-menu label stands for, by its first two characters: "1." to "9.",
// "10" and up; 0 for a label that is neither.
int ItemOfLabel(std::string_view label) {
  if (label.size() < 2) return 0;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (digit(label[0]) && label[1] == '.') return label[0] - '0';
  if (digit(label[0]) && digit(label[1])) return (label[0] - '0') * 10 + (label[1] - '0');
  return 0;
}

// The row of a main-menu item (the first of its rows when it has a submenu), or of one
// item of its submenu (`submenu_item` from 1).
const DispatchRow* FindRow(const EnquiryProgram& program, int item, int submenu_item = 0) {
  for (const DispatchRow& row : program.dispatch) {
    if (row.item == item && (submenu_item == 0 || row.submenu_item == submenu_item)) return &row;
  }
  return nullptr;
}

std::string CriterionOf(const EnquiryProgram& program, const frame::Session& session,
                        const DispatchRow& row, const std::string& cutoff) {
  switch (row.from) {
    case CriterionFrom::kSection:
      return CriteriaInput(program, session, row.section);
    case CriterionFrom::kText:
      return std::string(row.text);
    case CriterionFrom::kCutoff:
      return cutoff;
    case CriterionFrom::kToday:
      return frame::NumberDigits(frame::TodayDate());
  }
  return "";
}

}  // namespace

std::string MonthAgoCutoff(std::string_view system_date_text) {
  const std::string text(system_date_text);
  int64_t year =
      records::NumericValueRounded(text.size() >= 4 ? text.substr(text.size() - 4) : text);
  const std::string day = text.size() >= 5 ? text.substr(3, 2) : "";
  int64_t month = records::NumericValueRounded(text.substr(0, 2)) - 1;
  if (month < 1) {
    month += 12;
    year -= 1;
  }
  std::string month_text = frame::NumberDigits(month);
  if (month_text.size() == 1) month_text = "0" + month_text;
  return frame::NumberDigits(year) + month_text + day;
}

void EnquiryMain(const EnquiryProgram& program, frame::Session& session) {
  frame::InstallMenuTable(program.menus);
  const std::string cutoff = MonthAgoCutoff(frame::SystemDateText(platform::TheEnv().clock->Now()));
  int main_item = 1;
  for (;;) {
    const std::string choice = frame::PopupMenu(1, main_item);
    if (frame::IsMenuEsc(choice)) return;
    const int item = ItemOfLabel(choice);
    const DispatchRow* row = FindRow(program, item);
    if (row == nullptr) continue;
    if (row->submenu != 0) {
      int sub_item = 1;
      if (frame::IsMenuEsc(frame::PopupMenu(row->submenu, sub_item))) continue;
      row = FindRow(program, item, sub_item);
      if (row == nullptr) continue;
    }
    const std::string criterion = CriterionOf(program, session, *row, cutoff);
    if (criterion.empty() && row->empty_returns) continue;
    RecordSearch(program, session, row->search_code, criterion);
    ResultBrowse(program, session, row->list_mode);
  }
}

}  // namespace enquiry
