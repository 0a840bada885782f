/*
 * Checks the field entry with scripted keys: a table of first keys and field settings for the
 * result and the beeps, then one run for what is on the screen. Both tests use the same field on
 * row 9, clear of the help box. A console is installed before each call, since the field code
 * reads its keys and draws through the program's console.
 */
#include "frame/help_box_field.h"

#include <gtest/gtest.h>

#include "frame/kit_test_console.h"

namespace frame {
namespace {

constexpr HelpBox kHelp{{" STATE ", "Use the full STATE in address", "E.g. N.S.W", ""},
                        "You have to fill in this choice"};

// The flags keep their defaults: an optional field, upper-cased, in which Esc accepts. Width 8 is
// why each expected text has eight characters, such as "NSW" and five blanks.
HelpBoxFieldSpec Spec() { return {.row = 9, .column = 20, .width = 8, .help = kHelp}; }

TEST(HelpBoxFieldTest, FirstKeyAndEndings) {
  struct Case {
    const char* name;
    const char* script;
    const char* current;
    HelpBoxFieldSpec spec;
    FieldExit exit;
    std::string text;
    bool typed;
    // Refusals and the editor's own beeps count together. The required case has five: Enter, three
    // blanks and Enter again are each refused before "v" starts the editor.
    int beeps;
  };
  HelpBoxFieldSpec required = Spec();
  required.required = true;
  HelpBoxFieldSpec keeps = Spec();
  keeps.blank_keeps = true;
  // Copied from keeps, so both flags are set: the stored value is put back first, and only a field
  // with nothing stored can be refused.
  HelpBoxFieldSpec keeps_required = keeps;
  keeps_required.required = true;
  HelpBoxFieldSpec esc = Spec();
  esc.esc_leaves = true;
  HelpBoxFieldSpec as_typed = Spec();
  as_typed.upper_case = false;
  const Case cases[] = {
      {"typing upper-cases and pads", "nsw<Enter>", "", Spec(), FieldExit::kAccepted,
       "NSW     ", true, 0},
      {"typing overwrites from the first character", "V<Enter>", "NSW", Spec(),
       FieldExit::kAccepted, "VSW     ", true, 0},
      {"Right edits a value", "<Right><End><Enter>", "NSW", Spec(), FieldExit::kAccepted,
       "NSW     ", true, 1},
      {"Right on an empty field types nothing", "<Right>", "", Spec(), FieldExit::kAccepted,
       "        ", false, 0},
      {"Enter alone gives an empty text", "<Enter>", "NSW", Spec(), FieldExit::kAccepted,
       "        ", false, 0},
      {"Up keeps the value", "<Up>", "NSW", Spec(), FieldExit::kUp, "NSW     ", false, 0},
      {"Down keeps a value", "<Down>", "NSW", Spec(), FieldExit::kDown, "NSW     ", false, 0},
      {"Down on an empty field accepts it", "<Down>", "", Spec(), FieldExit::kAccepted,
       "        ", false, 0},
      {"Esc leaves where asked", "<Esc>", "NSW", esc, FieldExit::kEsc, "NSW     ", false, 0},
      {"elsewhere Esc accepts nothing typed", "<Esc>", "NSW", Spec(), FieldExit::kAccepted,
       "        ", false, 0},
      // The blank is no first key that types: each one accepts nothing, and beeps.
      {"a required field refuses blanks", "<Enter>   <Enter>vic<Enter>", "NSW", required,
       FieldExit::kAccepted, "VIC     ", true, 5},
      {"blank keeps the stored value", "<Enter>", "NSW", keeps, FieldExit::kAccepted,
       "NSW     ", false, 0},
      {"blank keeps an empty value when optional", "<Enter>", "", keeps, FieldExit::kAccepted,
       "        ", false, 0},
      {"blank over nothing is refused when required", "<Enter>x<Enter>", "", keeps_required,
       FieldExit::kAccepted, "X       ", true, 1},
      {"file names keep their case", "Data<Enter>", "", as_typed, FieldExit::kAccepted,
       "Data    ", true, 0},
  };
  for (const Case& c : cases) {
    // A new console for each case starts the beep count at 0 and leaves no unread keys from the
    // case before.
    KitTestConsole& con = UseKitTestConsole(c.script);
    const FieldResult r = EnterHelpBoxField(c.spec, c.current);
    EXPECT_EQ(r.exit, c.exit) << c.name;
    EXPECT_EQ(r.text, c.text) << c.name;
    EXPECT_EQ(r.typed, c.typed) << c.name;
    EXPECT_EQ(con.beeps, c.beeps) << c.name;
  }
}

TEST(HelpBoxFieldTest, DrawsTheHelpBoxFieldAndValueInTheColoursGiven) {
  KitTestConsole& con = UseKitTestConsole("<Enter>");
  // Three different pairs, in the order box, help line, value, so an attribute shows which of them
  // was used.
  const HelpBoxColours colours{{0, 7}, {0, 15}, {15, 0}};
  EnterHelpBoxField(Spec(), "NSW", colours);
  // The screen as kept just before Enter was read, while the field still shows its old value.
  const auto& at_key = con.screens_at_wait.front();
  EXPECT_EQ(KitTestConsole::TextIn(at_key, 19, 20, 1), "\xDA");
  EXPECT_EQ(KitTestConsole::TextIn(at_key, 23, 59, 1), "\xD9");
  // The caption sits in the top edge between the frame joints.
  EXPECT_EQ(KitTestConsole::TextIn(at_key, 19, 36, 9), "\xB4 STATE \xC3");
  EXPECT_EQ(KitTestConsole::TextIn(at_key, 20, 26, 29), "Use the full STATE in address");
  EXPECT_EQ(KitTestConsole::TextIn(at_key, 21, 36, 10), "E.g. N.S.W");
  EXPECT_EQ(KitTestConsole::TextIn(at_key, 25, 26, 31), "You have to fill in this choice");
  EXPECT_EQ(KitTestConsole::CellIn(at_key, 19, 20).attr, platform::MakeAttribute(0, 7));
  EXPECT_EQ(KitTestConsole::CellIn(at_key, 9, 20).attr, platform::MakeAttribute(0, 7));
  EXPECT_EQ(KitTestConsole::TextIn(at_key, 9, 20, 8), "NSW     ");
  // Column 1 is left of the text, which starts in column 26, so this checks that the help line's
  // colours reach the start of the row.
  EXPECT_EQ(KitTestConsole::CellIn(at_key, 25, 1).attr, platform::MakeAttribute(0, 15));
  // Afterwards the field shows its new value in the value colours.
  EXPECT_EQ(con.At(9, 20).attr, platform::MakeAttribute(15, 0));
}

}  // namespace
}  // namespace frame
