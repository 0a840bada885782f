// The terminal back end of the console (ncursesw). Internal to the platform layer:
// programs reach it through TheConsole().
#pragma once

#include <memory>

#include "platform/console.h"

namespace platform {

// The exit status of a program refused because TERM names no terminal type curses knows.
inline constexpr int kUnknownTerminalStatus = 2;

// Takes the terminal (raw mode, no signals from the keyboard) until the console is
// destroyed or the program exits, whichever comes first. When TERM is unset or names a
// type this machine does not know, says so on standard error (which variable, and what
// to set) and throws ProgramEnd(kUnknownTerminalStatus), then and at every later call.
std::unique_ptr<Console> MakeTerminalConsole();

}  // namespace platform
