// How the outside pickers start: the suite's own start-up (run-error handler, launch
// line, data directory from "menu.con"), taking any launch line from the 20-character
// base up to the base, a mode character and a 10-character code.
#pragma once

#include <string>
#include <string_view>

#include "frame/session.h"

namespace outside {

// Runs `main_loop` for the picker `name` after the start-up. `reads_menu_con` false:
// the picker needs no data directory. Returns main's exit status.
int RunOutsideProgram(std::string_view name, bool reads_menu_con, int argc, char** argv,
                      void (*main_loop)(frame::Session&));

// The code the caller typed: the launch line after its mode character (position 21).
std::string TypedText(const frame::Session& session);

// Writes `answer` as the one line of the hand-off file `path` (created or replaced).
void WriteAnswer(const std::string& path, std::string_view answer);

}  // namespace outside
