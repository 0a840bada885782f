// The user number screen of the launcher and of the `users` picker.
#pragma once

#include <optional>
#include <string_view>

namespace outside {

// Asks for a user number (up to four digits) under the title bar `title`. Returns
// the number, or nothing when the operator leaves with Esc. Enter on an empty field
// beeps; a key that is not a digit beeps.
std::optional<int> AskUserNumber(std::string_view title, std::string_view date_text);

}  // namespace outside
