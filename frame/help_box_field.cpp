/*
 * Draws a form's help box and runs the entry of one field as a loop that ends only with an answer
 * that may stand. Each pass redraws the box and the old value, waits for the first key and turns
 * it into an exit and a text. A refused blank starts the next pass from the same old value, so
 * nothing of a failed try carries over.
 */
#include "frame/help_box_field.h"

#include "frame/edit_field.h"
#include "frame/session.h"
#include "records/coding.h"

namespace frame {
namespace {

constexpr int kBoxTop = 19;
constexpr int kBoxLeft = 20;
constexpr int kBoxBottom = 23;
constexpr int kBoxRight = 59;

void ShowField(const HelpBoxFieldSpec& spec, std::string_view text, ColourPair colours) {
  SetColours(colours);
  Con().Locate(spec.row, spec.column);
  Con().Print(records::PadTo(text, static_cast<size_t>(spec.width)));
}

}  // namespace

void DrawHelpBox(const HelpBox& help, const HelpBoxColours& colours) {
  SetColours(colours.box);
  DrawBox(kBoxTop, kBoxLeft, kBoxBottom, kBoxRight);
  // The caption sits on the frame's top edge, so it has to come after DrawBox, which would draw
  // over it.
  if (!help.lines[0].empty()) CentreCaption(kBoxTop, help.lines[0]);
  for (size_t i = 1; i < help.lines.size(); ++i) {
    if (!help.lines[i].empty()) CentreText(kBoxTop + static_cast<int>(i), help.lines[i]);
  }
  ShowHelpLine(colours.help_line.fg, colours.help_line.bg, help.help_line);
}

FieldResult EnterHelpBoxField(const HelpBoxFieldSpec& spec, std::string_view current,
                              const HelpBoxColours& colours) {
  const size_t width = static_cast<size_t>(spec.width);
  const std::string value = records::PadTo(current, width);
  const bool holds_value = !IsBlank(value);
  platform::Console& con = Con();
  for (;;) {
    DrawHelpBox(spec.help, colours);
    ShowField(spec, value, colours.box);
    const platform::Key key = WaitFirstKey(spec.row, spec.column);

    FieldResult result;
    if (StartsTyping(key) || (holds_value && key == platform::kKeyRight)) {
      SetColours(colours.box);
      result.text = EditField(spec.row, spec.column, value, key, spec.width);
      if (spec.upper_case) result.text = UpperCase(result.text);
      result.typed = true;
    } else if (key == platform::kKeyUp) {
      result.exit = FieldExit::kUp;
      result.text = value;
    } else if (key == platform::kKeyDown && holds_value) {
      result.exit = FieldExit::kDown;
      result.text = value;
    } else if (key == platform::kKeyEsc && spec.esc_leaves) {
      result.exit = FieldExit::kEsc;
      result.text = value;
    } else {
      // Down on a blank field and Esc without esc_leaves also end here, so blank_keeps and
      // required apply to them.
      result.text = std::string(width, ' ');
    }

    // Up, Down and Esc skip these checks, so even a required field can be left blank with Up.
    if (result.exit == FieldExit::kAccepted && IsBlank(result.text)) {
      if (spec.blank_keeps) result.text = value;
      if (spec.required && IsBlank(result.text)) {
        con.Beep();
        continue;
      }
    }
    ShowField(spec, result.text, colours.value);
    return result;
  }
}

}  // namespace frame
