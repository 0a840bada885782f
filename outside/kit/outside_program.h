// How the outside pickers start and hand back: the suite's own start-up (run-error
// handler, launch line, data directory from "menu.con"), taking any launch line from the
// 20-character base up to the base, a mode character and a 10-character code; and the
// answer left in "cust8-1." + the terminal suffix.
#pragma once

#include <string_view>
#include <vector>

#include "frame/session.h"
#include "outside/kit/pick_entries.h"
#include "outside/kit/pick_list.h"

namespace outside {

// Runs `main_loop` for the picker `name` after the start-up. `reads_menu_con` false:
// the picker needs no data directory. Returns main's exit status.
int RunOutsideProgram(std::string_view name, bool reads_menu_con, int argc, char** argv,
                      void (*main_loop)(frame::Session&));

// Writes `answer` as the one line of "cust8-1." + the terminal suffix (created or
// replaced).
void HandBack(const frame::Session& session, std::string_view answer);

// The pick list of a customer or product picker: `entries` under `screen` (its date
// text is the launch line's), opened at the code the caller typed after its mode
// character; the code picked is handed back, Esc leaves the caller's empty line.
void PickCode(const frame::Session& session, PickScreen screen,
              const std::vector<PickEntry>& entries);
void PickCode(const frame::Session& session, PickScreen screen, IndexPickList& entries);

}  // namespace outside
