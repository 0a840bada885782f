// The one-line overtype editor through which every value is typed.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"

namespace frame {

// Edits a field of `length` characters at (row, column) and returns the edited text,
// exactly `length` characters, blank-padded on the right. The field is shown in the
// current colours (the screens set 0 on 3); the display width is the length.
//
// The screen has already read the first key and hands it in: a character from the
// blank to "~" replaces the first character of `initial` (padded to the length); the
// Right arrow keeps `initial` as it is. Either way the cursor then stands on the second
// character. Then:
//   Enter              ends the edit (the only way out; Esc beeps);
//   Right / Left       move the cursor within the field (0 to length characters before it);
//   Backspace          only at or after the end of the text: removes the character
//                      before the cursor; anywhere else it does nothing;
//   blank to "~"       replaces the character under the cursor and moves on; at the end
//                      of the field it beeps;
//   any other key      beeps.
// A first key that is neither typed text nor the Right arrow beeps, and the initial
// text is returned padded, with no edit.
// The cursor is shown while editing and hidden afterwards.
std::string EditField(int row, int column, std::string_view initial, platform::Key first_key,
                      int length);

// Waits for the first key of the field at (row, column), which the screen reads before it
// hands it to EditField: the cursor is shown on the field's first character while the
// operator decides, and hidden again when the key comes.
platform::Key WaitFirstKey(int row, int column);

// A key that starts typing into a field when a screen reads it as the first key: the
// characters "!" to "}" (not the blank, not "~").
bool StartsTyping(platform::Key key);

// The text with a to z made A to Z; typed codes and amounts are upper-cased first.
std::string UpperCase(std::string_view text);

// True for an empty or all-blank text (a field left empty).
bool IsBlank(std::string_view text);

}  // namespace frame
