// setbiz: installs a company on this terminal (the data directory, the terminal's
// record in the company's terminal register, the owner's details of a new company) and
// keeps the owner's details and the invoice messages.
#pragma once

#include <string>

#include "frame/session.h"

namespace setbiz {

enum class ScreenMode {
  kInstall = 1,   // modes "1" and "2": a new terminal, of a new or existing company
  kOwner = 2,     // mode "5": the owner's details
  kMessages = 3,  // mode "6": the invoice messages
};

// Start-up done: the job of the set-up mode, then the end.
void SetupMain(frame::Session& session);

// What an installation leaves for the steps after it.
struct Installed {
  std::string trading_name;  // empty: left without saving
  std::string data_dir;      // mapped, ending in "/"
  std::string dos_dir;       // as the terminal's files name it: a DOS path ending in "\"
};

// The owner screen (install and owner modes) or the message screen, with its saves.
// `data_dir` is the company's data directory in the owner and message modes, and
// `dos_dir` the same as the set-up's files name it (its DOS path), which the owner mode
// shows at the directory path.
Installed OwnerScreen(frame::Session& session, ScreenMode mode, const std::string& data_dir = {},
                      const std::string& dos_dir = {});

}  // namespace setbiz
