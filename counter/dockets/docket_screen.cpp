// The docket entry screen: the screen loop with menu 1, the product-code entry through
// the product picker, and the category search through the part search.
#include "counter/dockets/docket_screen.h"

#include <algorithm>
#include <string>

#include "frame/edit_field.h"
#include "frame/handoff.h"
#include "frame/popup_menu.h"
#include "frame/screen_kit.h"
#include "records/coding.h"

namespace dockets {

namespace {

using platform::Key;

enum EntryItem { kProductCode = 1, kCategorySearch = 2, kEditEntry = 3, kFinishDocket = 4 };

// The screen, its list (the list position stays), the current row and the product
// panel, drawn again over what a picker left on the terminal.
void RedrawForLineEntry(EntryScreen& screen) {
  RedrawScreenAndList(screen);
  ShowCurrentRow(screen);
  DrawProductPanel();
}

// "   Product Code    ": a part of a code typed, the product picker started at it, and
// the line entry for the code picked.
void ProductCodeEntry(EntryScreen& screen) {
  auto& con = frame::Con();
  std::string typed;
  for (;;) {
    DrawProductPanel();
    frame::SetColours(frame::kInputColours);
    con.Locate(17, 35);
    con.Print(std::string(kCodeLength, ' '));
    ShowHelp("Type in a Part of the Product Part Code & press ENTER to Search");
    const Key key = frame::WaitFirstKey(17, 35);
    if (key == platform::kKeyEsc) return;
    if (!frame::StartsTyping(key)) {
      con.Beep();
      continue;
    }
    // The help line left its colours current: the code is typed in the field's own.
    frame::SetColours(frame::kInputColours);
    typed = frame::UpperCase(frame::EditField(17, 35, "", key, kCodeLength));
    if (frame::IsBlank(typed)) {
      con.Beep();
      continue;
    }
    break;
  }
  const std::string code = PickProduct(screen, typed);
  if (code.empty()) return;
  RedrawForLineEntry(screen);
  EnterProductLine(screen, code, 0);
}

// "  Catagory Search  ": the part search started as a picker; its answer is the code.
void CategorySearch(EntryScreen& screen) {
  const frame::Session& s = screen.session;
  const std::string code =
      frame::RunPicker("enquiry", frame::PickerLaunchBase(s, s.user_no_text) + "2",
                       s.WorkFile(frame::kEnquiryHandOff));
  if (code.empty()) return;
  RedrawForLineEntry(screen);
  EnterProductLine(screen, code, 0);
}

void DisplayOnly(EntryScreen& screen, int* sale_line_flag) {
  screen.line_count = CountWorkLines(screen.work);
  screen.top = std::max<int32_t>(1, screen.line_count - 9);
  DrawDocketScreen(screen.session);
  ShowListRows(screen);
  if (sale_line_flag == nullptr) return;
  for (int r = 1; r <= frame::kListLines; ++r) {
    const int32_t n = screen.top + r - 1;
    if (n > screen.line_count) break;
    if (ReadWorkLine(screen.work, n).line_type() == 'S') *sale_line_flag = 1;
  }
}

}  // namespace

std::string PickProduct(EntryScreen& screen, std::string_view typed) {
  const frame::Session& s = screen.session;
  const std::string answer = frame::RunPicker(
      "products",
      frame::PickerLaunchBase(s, s.user_no_text) + " " + records::PadTo(typed, kCodeLength),
      s.WorkFile(frame::kPickerHandOff));
  return frame::AnswerFirst(answer, 13);
}

void DocketScreen(DocketState& state, int mode, int* sale_line_flag) {
  frame::Session& session = frame::TheSession();
  const std::string work_file = session.WorkFile(kWorkFilePrefix);
  EntryScreen screen{.state = state, .session = session, .work = {}};
  if (mode == 1) {
    // The acceptance shows the docket in hand; nothing is written.
    if (platform::FileExists(work_file)) {
      screen.work =
          platform::SharedFile::Open(work_file, platform::Access::kRead, platform::Deny::kNone);
    }
    DisplayOnly(screen, sale_line_flag);
    return;
  }
  // Opened, never emptied: lines left by an earlier run are the docket in hand.
  screen.work =
      platform::SharedFile::Open(work_file, platform::Access::kReadWrite, platform::Deny::kNone,
                                 platform::Disposition::kOpenOrCreate);
  bool last_choice_edit = false;
  for (;;) {
    screen.line_count = CountWorkLines(screen.work);
    if (!last_choice_edit) screen.top = std::max<int32_t>(1, screen.line_count - 9);
    screen.cursor_row = 1;
    RedrawScreenAndList(screen);
    if (!state.start_product_code.empty()) {
      const std::string code = state.start_product_code;
      state.start_product_code.clear();
      DrawProductPanel();
      EnterProductLine(screen, code, 0);
      last_choice_edit = false;
      continue;
    }
    int item = 1;
    for (;;) {
      const std::string result = frame::PopupMenu(kEntryMenu, item);
      if (frame::IsMenuEsc(result) || item == kFinishDocket) return;  // closes the work file
      if (item == kEditEntry && screen.line_count == 0) {
        frame::Con().Beep();
        continue;  // the menu again, with item 3 current
      }
      break;
    }
    last_choice_edit = item == kEditEntry;
    switch (item) {
      case kProductCode:
        ProductCodeEntry(screen);
        break;
      case kCategorySearch:
        CategorySearch(screen);
        break;
      case kEditEntry:
        LineList(screen);
        break;
      default:
        break;
    }
  }
}

}  // namespace dockets
