// The terminal back end of the console (ncursesw). Internal to the platform layer:
// programs reach it through TheConsole().
#pragma once

#include <memory>

#include "platform/console.h"

namespace platform {

// Takes the terminal (raw mode, no signals from the keyboard) until the console is
// destroyed or the program exits, whichever comes first.
std::unique_ptr<Console> MakeTerminalConsole();

}  // namespace platform
