// The launcher: asks who is at the terminal, shows the suite's seventeen programs and
// starts the one chosen with its launch line, then shows its menu again.
#pragma once

#include <string>

namespace outside {

struct LauncherSettings {
  std::string terminal_suffix = "001";
  std::string company = "1";  // record of "menu.con" in the current directory
};

// Runs until the operator leaves the user number screen with Esc.
void RunLauncher(const LauncherSettings& settings);

}  // namespace outside
