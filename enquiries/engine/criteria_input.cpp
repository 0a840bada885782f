// The criteria dialogs: a document number, a range of numbers, a code completed through
// a picker, or a person picked at once. Each hands one text, the criterion, to the
// search; Esc hands the empty text.
#include <optional>
#include <string>

#include "enquiries/engine/enquiry.h"
#include "frame/edit_field.h"
#include "frame/handoff.h"
#include "frame/screen_kit.h"
#include "platform/console.h"

namespace enquiry {
namespace {

constexpr frame::ColourPair kSectionColours{0, 3};
constexpr size_t kNumberWidth = 7;
constexpr size_t kCodeWidth = 10;

const SectionDef* FindSection(const EnquiryProgram& program, int code) {
  for (const SectionDef& s : program.sections) {
    if (s.code == code) return &s;
  }
  return nullptr;
}

void OuterBox(const EnquiryProgram& program) {
  frame::SetColours(kSectionColours);
  frame::DrawBox(19, program.criteria_box_left, 23, 61);
}

// The section's four lines (the title over the box's top edge) and its help line.
void SectionTexts(const SectionDef& section) {
  frame::SetColours(kSectionColours);
  frame::CentreText(19, "\xB4 " + std::string(section.title) + " \xC3");
  frame::CentreText(20, section.line20);
  frame::CentreText(21, section.line21);
  frame::CentreText(22, section.line22);
  frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg, section.help);
  frame::SetColours(kSectionColours);
}

void Blanks(int row, int column, size_t width) {
  frame::Con().Locate(row, column);
  frame::Con().Print(std::string(width, ' '));
}

// What a number field gave.
struct NumberResult {
  enum Kind { kNumber, kLeft, kRestart } kind;
  std::string number;  // right-justified to 7 (kNumber)
};

// The number field at (row, column): a digit starts the editor; Esc or Enter as the
// first key leaves the dialog; any other first key, or a field left without digits,
// beeps and waits for a first key again.
NumberResult NumberEntry(int row, int column) {
  platform::Console& con = frame::Con();
  for (;;) {
    const platform::Key key = frame::WaitFirstKey(row, column);
    if (key == platform::kKeyEsc || key == platform::kKeyEnter) return {NumberResult::kLeft, ""};
    if (key.extended() || key.ch < '0' || key.ch > '9') {
      con.Beep();
      continue;
    }
    const std::string text = frame::EditField(row, column, "", key, kNumberWidth);
    const size_t end = text.find_last_not_of(' ');
    if (end == std::string::npos) {
      con.Beep();
      continue;
    }
    const std::string digits = text.substr(0, end + 1);
    if (digits.find_first_not_of("0123456789") != std::string::npos) {
      con.Beep();
      frame::CentreBarredText(23, "      Numbers Only       ", '\xB4', '\xC3');
      return {NumberResult::kRestart, ""};
    }
    return {NumberResult::kNumber, std::string(kNumberWidth - digits.size(), ' ') + digits};
  }
}

// The code field at row 17, column 36: the typed text in upper case (empty when the
// first key types nothing); nullopt for Esc.
std::optional<std::string> CodeEntry() {
  const platform::Key key = frame::WaitFirstKey(17, 36);
  if (frame::StartsTyping(key)) {
    return frame::UpperCase(frame::EditField(17, 36, "", key, kCodeWidth));
  }
  if (key == platform::kKeyEsc) return std::nullopt;
  return std::string();
}

// A 10-character code field of a range: any printable text, upper-cased; Enter first
// leaves it blank; nullopt for Esc.
std::optional<std::string> RangeCodeEntry(int row, int column) {
  for (;;) {
    const platform::Key key = frame::WaitFirstKey(row, column);
    if (key == platform::kKeyEsc) return std::nullopt;
    if (key == platform::kKeyEnter) return std::string(kCodeWidth, ' ');
    if (key.extended() || key.ch < ' ' || key.ch > '~') {
      frame::Con().Beep();
      continue;
    }
    return frame::UpperCase(frame::EditField(row, column, "", key, kCodeWidth));
  }
}

std::string PickerBase(const EnquiryProgram& program, const frame::Session& session) {
  const std::string user = program.pickers_get_zero_user ? "0000" : session.user_no_text;
  return frame::PickerLaunchBase(session, user);
}

std::string PickerLine(const EnquiryProgram& program, const frame::Session& session,
                       std::string_view tail) {
  return PickerBase(program, session) + "3" + std::string(tail);
}

std::string Pick(const frame::Session& session, std::string_view picker, const std::string& line) {
  // An enquiry holds no work for a next start.
  return frame::RunPicker(picker, line, session.WorkFile(frame::kPickerHandOff),
                          /*work_kept=*/false);
}

}  // namespace

std::string CriteriaInput(const EnquiryProgram& program, const frame::Session& session,
                          int section_code) {
  const SectionDef* section = FindSection(program, section_code);
  if (section == nullptr) return "";
  for (;;) {  // from the outer box
    OuterBox(program);
    switch (section->kind) {
      case SectionKind::kPickAtOnce:
        return frame::RunPicker(section->picker,
                                PickerBase(program, session) + std::string(section->tail),
                                session.WorkFile(section->handoff), /*work_kept=*/false);

      case SectionKind::kPerson:
        return frame::AnswerFirst(Pick(session, "users", PickerLine(program, session, "")), 13);

      case SectionKind::kNumber: {
        SectionTexts(*section);
        frame::DrawBox(16, 35, 18, 43);
        Blanks(17, 36, kNumberWidth);
        const NumberResult r = NumberEntry(17, 36);
        if (r.kind == NumberResult::kRestart) continue;
        return r.number;
      }

      case SectionKind::kRange: {
        SectionTexts(*section);
        frame::DrawBox(15, 28, 18, 36);
        frame::DrawBox(15, 44, 18, 52);
        frame::Con().Locate(17, 31);
        frame::Con().Print("From");
        frame::Con().Locate(17, 48);
        frame::Con().Print("To");
        Blanks(16, 29, kNumberWidth);
        Blanks(16, 45, kNumberWidth);
        const NumberResult from = NumberEntry(16, 29);
        if (from.kind == NumberResult::kRestart) continue;
        if (from.kind == NumberResult::kLeft) return "";
        frame::SetColours(kSectionColours);
        const NumberResult to = NumberEntry(16, 45);
        if (to.kind == NumberResult::kRestart) continue;
        if (to.kind == NumberResult::kLeft) return "";
        return from.number + to.number;
      }

      case SectionKind::kCodeRange: {
        SectionTexts(*section);
        frame::DrawBox(15, 26, 18, 37);
        frame::DrawBox(15, 44, 18, 55);
        frame::Con().Locate(17, 30);
        frame::Con().Print("From");
        frame::Con().Locate(17, 48);
        frame::Con().Print("To");
        Blanks(16, 27, kCodeWidth);
        Blanks(16, 45, kCodeWidth);
        const std::optional<std::string> from = RangeCodeEntry(16, 27);
        if (!from) return "";
        frame::SetColours(kSectionColours);
        const std::optional<std::string> to = RangeCodeEntry(16, 45);
        if (!to) return "";
        return *from + *to;
      }

      case SectionKind::kCustomer:
      case SectionKind::kProduct:
      case SectionKind::kJob: {
        std::optional<std::string> typed;
        for (;;) {  // the section again after nothing typed
          SectionTexts(*section);
          frame::DrawBox(16, 35, 18, 46);
          Blanks(17, 36, kCodeWidth);
          typed = CodeEntry();
          if (!typed) return "";
          if (!frame::IsBlank(*typed)) break;
          frame::Con().Beep();
        }
        std::string criterion;
        if (section->kind == SectionKind::kCustomer) {
          criterion = frame::AnswerPadded(
              Pick(session, "customer", PickerLine(program, session, *typed)), kCodeWidth);
        } else if (section->kind == SectionKind::kProduct) {
          criterion = frame::AnswerFirst(
              Pick(session, "products", PickerLine(program, session, *typed)), kCodeWidth);
        } else {
          criterion = frame::AnswerFirst(
              Pick(session, "sitenr",
                   PickerLine(program, session, std::string(kCodeWidth, ' ') + *typed)),
              2 * kCodeWidth);
        }
        if (frame::IsBlank(criterion)) continue;
        return criterion;
      }
    }
    return "";
  }
}

}  // namespace enquiry
