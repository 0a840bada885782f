// The two sections of credits: a return against a delivery docket, and a money credit
// to a customer. Each pass starts with an empty work file and the section's screen.
#include <string>
#include <string_view>

#include "counter/credits/credits.h"
#include "counter/credits/menus.h"
#include "frame/edit_field.h"
#include "frame/handoff.h"
#include "frame/popup_menu.h"
#include "frame/screen_kit.h"
#include "records/coding.h"
#include "records/number_index.h"

namespace credits {

void DrawSectionFrame(const frame::Session& session, std::string_view title) {
  frame::TitleBar(title, session.launch.date_text);
  frame::SetColours(frame::kPanelColours);
  frame::DrawBox(2, 1, 24, 80);
}

namespace {

using platform::Key;

struct SectionText {
  std::string_view title;
  std::string_view lines[3];
  std::string_view help;
  frame::MenuBox entry_box;
};

const SectionText kDocketText{
    kDocketTitle,
    {"\xB4 DELIVERY DOCKET NUMBER SECTION \xC3", "E.g. 253 for 25399",
     "Press [ENTER] after Docket Number"},
    "Type in the numbers then press [ENTER]   [ESC] to Quit",
    {16, 36, 18, 44}};

const SectionText kMoneyText{
    kMoneyTitle,
    {"\xB4 CUSTOMER'S DELIVERY DOCKETS SECTION \xC3", "E.g. SMIB for SMITH BUILDERS",
     "Press [ENTER] after Customer Code"},
    "Type in the Customer's Code then press [ENTER]   [ESC] to Quit",
    {16, 35, 18, 46}};

// The frame of every pass: the work file emptied, title bar, frame, instruction box,
// help line and entry box.
void DrawSection(frame::Session& session, const SectionText& text) {
  platform::RemoveFile(session.WorkFile(kWorkFilePrefix));
  DrawSectionFrame(session, text.title);
  frame::SetColours(frame::kInputColours);
  frame::DrawBox(19, 20, 23, 60);
  for (int i = 0; i < 3; ++i) frame::CentreText(19 + i, text.lines[i]);
  frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg, text.help);
  frame::SetColours(frame::kInputColours);
  const frame::MenuBox& b = text.entry_box;
  frame::DrawBox(b.top, b.left, b.bottom, b.right);
}

// Blanks at the entry field in 0 on 3, then the first key.
Key FirstKey(int row, int col, int width) {
  frame::SetColours(frame::kInputColours);
  frame::Con().Locate(row, col);
  frame::Con().Print(std::string(static_cast<size_t>(width), ' '));
  return frame::WaitFirstKey(row, col);
}

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// After a pass: the marked lines of the work file go on to be processed.
void ProcessMarkedLines(frame::Session& session) {
  for (const records::DocketLineRecord& line : ReadWorkFile(session.WorkFile(kWorkFilePrefix))) {
    if (IsMarked(line)) {
      ProcessReturn(session, line);
      return;
    }
  }
}

}  // namespace

void DocketReturnSection(frame::Session& session) {
  for (;;) {
    DrawSection(session, kDocketText);
    std::string number;
    for (;;) {
      const Key key = FirstKey(17, 37, 7);
      if (key == platform::kKeyEsc) return;
      if (key.extended() || !IsDigit(key.ch)) break;
      const std::string typed(
          records::TrimRight(frame::EditField(17, 37, "", key, 7)));
      bool digits = !typed.empty();
      for (char c : typed) digits = digits && IsDigit(static_cast<uint8_t>(c));
      const std::optional<int32_t> value = records::ParseDocNumber(typed);
      if (digits && value) {
        number = records::FormatDocNumber(*value);
        break;
      }
      frame::Con().Beep();
      frame::SetColours(frame::kMessageColours);
      frame::CentreText(23, "\xB4      Numbers Only       \xC3");
    }
    if (number.empty()) continue;  // a first key that is not a digit: the section again
    const std::string work_path = session.WorkFile(kWorkFilePrefix);
    CopyOutstandingLines(number, session.data_dir, work_path);
    ReturnPickScreen(false, session);
    ProcessMarkedLines(session);
  }
}

void DollarCreditSection(frame::Session& session) {
  for (;;) {
    DrawSection(session, kMoneyText);
    const Key key = FirstKey(17, 36, 10);
    if (key == platform::kKeyEsc) return;
    if (!frame::StartsTyping(key)) continue;
    const std::string typed =
        records::PadTo(frame::UpperCase(frame::EditField(17, 36, "", key, 10)), 10);
    // The picker is started even for a whole code: what was typed is where it starts.
    const std::string answer =
        frame::RunPicker("customer", frame::PickerLaunchBase(session, "0000") + "3" + typed,
                         session.WorkFile(frame::kPickerHandOff));
    if (frame::IsBlank(answer)) continue;
    MoneyCreditLine(session, frame::AnswerPadded(answer, 10));
    ProcessMarkedLines(session);
  }
}

void CreditsMain(frame::Session& session) {
  FinishLeftReturn(session);
  int item = 1;
  for (;;) {
    const std::string choice = frame::PopupMenu(kMainMenu, item);
    if (frame::IsMenuEsc(choice)) return;
    if (item == 1) {
      DocketReturnSection(session);
    } else {
      DollarCreditSection(session);
    }
  }
}

}  // namespace credits
