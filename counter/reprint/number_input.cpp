// The number entry of a reprint: a box naming the document, a seven-character field,
// and the typed number handed back right-justified with blanks.
#include <algorithm>
#include <string>
#include <string_view>

#include "counter/reprint/reprint.h"
#include "frame/edit_field.h"
#include "frame/screen_kit.h"

namespace reprint {

namespace {

// The length of the number handed back; the box drawn at columns 35 to 43 leaves exactly these
// seven columns free.
constexpr int kWidth = 7;

struct EntryTexts {
  std::string_view caption;
  std::string_view after;
};

EntryTexts TextsOf(Kind kind) {
  switch (kind) {
    case Kind::kDocket:
      return {"\xB4 SINGLE DOCKET NUMBER SECTION \xC3", "Press [ENTER] after Delivery Docket Number"};
    case Kind::kReturn:
      return {"\xB4 SINGLE RETURN NUMBER SECTION \xC3", "Press [ENTER] after Return Docket Number"};
    case Kind::kInvoice:
      return {"\xB4 SINGLE INVOICE NUMBER SECTION \xC3", "Press [ENTER] after Invoice Number"};
    case Kind::kOrder:
      break;
  }
  // Orders leave the switch and end here, so a value outside the enumerators gets usable texts
  // too.
  return {"\xB4 SINGLE PURCHASE ORDER NUMBER SECTION \xC3",
          "Press [ENTER] after Purchase Order Number"};
}

void DrawEntry(const EntryTexts& texts) {
  frame::SetColours(frame::kInputColours);
  frame::DrawBox(19, 19, 23, 62);
  frame::CentreText(19, texts.caption);
  frame::CentreText(20, "E.g. 1234 for 0001234");
  frame::CentreText(21, texts.after);
  frame::CentreText(22, "Press [ESC] to Return");
  frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg,
                      "Type in the numbers then press [ENTER]   [ESC] to Quit");
  frame::DrawBox(16, 35, 18, 43);
  frame::SetColours(frame::kInputColours);
  frame::Con().Locate(17, 36);
  frame::Con().Print(std::string(kWidth, ' '));
}

// Run before each wait, so that keys struck ahead or held down are not taken as the start of a
// number.
void DropWaitingKeys() {
  while (frame::Con().PollKey()) {
  }
}

}  // namespace

// Returns seven characters, or an empty string when Enter or Esc is the first key. The outer loop
// redraws the box after a refusal; the inner one just waits again.
std::string DocumentNumberInput(Kind kind) {
  const EntryTexts texts = TextsOf(kind);
  platform::Console& con = frame::Con();
  bool refused = false;
  for (;;) {
    DrawEntry(texts);
    if (refused) {
      // Shown over the box's lower edge until the next key, so that it is seen.
      frame::CentreBarredText(23, "      Numbers Only       ", '\xB4', '\xC3');
      refused = false;
    }
    for (;;) {
      DropWaitingKeys();
      const platform::Key key = frame::WaitFirstKey(17, 36);
      if (key == platform::kKeyEnter || key == platform::kKeyEsc) return {};
      // The first key must be a digit, as it is passed on to open the field.
      if (key.extended() || key.ch < '0' || key.ch > '9') {
        con.Beep();
        continue;
      }
      frame::SetColours(frame::kInputColours);
      std::string typed = frame::EditField(17, 36, "", key, kWidth);
      // For an all-blank field find_last_not_of gives npos, and npos + 1 is 0, so everything is
      // erased. Blanks inside the number stay and are refused below.
      typed.erase(typed.find_last_not_of(' ') + 1);
      if (!std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        con.Beep();
        refused = true;
        break;
      }
      // all_of is true for an empty string, so this needs its own test.
      if (typed.empty()) {
        con.Beep();
        continue;
      }
      // "1234" comes back with three blanks in front.
      return std::string(kWidth - typed.size(), ' ') + typed;
    }
  }
}

}  // namespace reprint
