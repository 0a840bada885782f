// The field entry of the maintenance and set-up screens: a help box under the form
// explains the field, the first key decides whether the field editor starts, and Up
// and Down move between the fields of the form.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "frame/screen_kit.h"
#include "platform/console.h"

namespace frame {

// The help box: a frame from (19,20) to (23,59) with four texts centred on rows 19 to
// 22 (the caption on the frame's top edge, between characters 180 and 195; an
// instruction, an example and a fourth line; an empty text leaves its row blank), and
// the help line on row 25.
struct HelpBox {
  std::array<std::string_view, 4> lines;
  std::string_view help_line;
};

struct HelpBoxColours {
  ColourPair box = kInputColours;            // the help box and the field being entered
  ColourPair help_line = kHelpLineColours;   // row 25
  ColourPair value = kHeadingColours;        // the field's value once entered
};

struct HelpBoxFieldSpec {
  int row = 0;
  int column = 0;
  int width = 0;
  HelpBox help;
  // An accepted blank text is refused with a beep and the field is asked again.
  bool required = false;
  // An accepted blank text keeps the field's current value (checked before `required`).
  bool blank_keeps = false;
  // Esc as the first key leaves the field (kEsc) instead of accepting it.
  bool esc_leaves = false;
  // What is typed is upper-cased (file names on this machine are not).
  bool upper_case = true;
};

enum class FieldExit {
  kAccepted,  // Enter after typing, or a first key that does not start the editor
  kUp,        // Up as the first key: the previous field, the value kept
  kDown,      // Down as the first key while the field held a value: the next field
  kEsc,       // Esc as the first key, where the field leaves on Esc
};

struct FieldResult {
  FieldExit exit = FieldExit::kAccepted;
  std::string text;    // the field's value afterwards, `width` characters
  bool typed = false;  // the field editor ran
};

// Enters one field. The help box and help line are drawn, the field is shown in the
// box colours with `current` (blank-padded to the width), and the first key is read:
//   - a key from "!" to "}" starts the field editor with that key on the current
//     value; so does the Right arrow when the field holds a value (not blank);
//   - Up gives kUp and Down (field not blank) kDown, keeping the current value;
//   - Esc gives kEsc where `esc_leaves`;
//   - any other first key accepts the field with nothing typed: an empty text.
// An accepted text is then checked by `blank_keeps` and `required`; a refusal beeps
// and asks for the field again. On return the field is shown in the value colours.
FieldResult EnterHelpBoxField(const HelpBoxFieldSpec& spec, std::string_view current,
                              const HelpBoxColours& colours = {});

// Draws the help box and help line alone (the accept boxes and menus draw over them).
void DrawHelpBox(const HelpBox& help, const HelpBoxColours& colours = {});

}  // namespace frame
