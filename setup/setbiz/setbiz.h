// setbiz: installs a company on this terminal (the data directory, the terminal's
// record in the company's terminal register, the owner's details of a new company) and
// keeps the owner's details and the invoice messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/session.h"
#include "platform/staged_save.h"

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
  std::string journal = {};  // the installation's journal (InstallationJournal), to end
};

// The files an installation writes in the company's data directory `data_dir`, and in
// the terminal's own directory: what an earlier run cut short left beside them is undone
// (setup::RecoverSetupFiles) before the installation reads what decides its form.
std::vector<std::string> CompanyFilesOfInstallation(const std::string& data_dir);
std::vector<std::string> TerminalFilesOfInstallation();

// An installation is a save of several steps (the terminal's record in the company's
// register, with a new company's owner's details and month markers; the terminal's own
// files; in mode "2" the registration through kemo6; the printer settings), tied together
// by a journal of the terminal in the company's data directory (platform/staged_save.h):
// begun before the first step, marked with the terminal's record number as the register's
// group commits, and deleted as the installation's last act. This is its path: "j" + the
// program's name + "." + the terminal suffix the installation runs under.
std::string InstallationJournal(const frame::Session& session, const std::string& data_dir);
inline constexpr int kStageRegistered = 1;

// The record of "terminal.dat" in `data_dir` (a company of `terminals` records, whose
// data directory's DOS path from the drive root is `on_drive`) that an installation of
// this terminal made before it was cut short, or 0: `journal` (loaded here) holds that
// record's number, and the terminal's own "termin.dat" vouches for it (it names that
// directory, and the record's suffix, name and number). Typed again, the installation
// reuses that record rather than add another.
int32_t RecordOfInstallationCutShort(platform::StagedSave* journal, const std::string& data_dir,
                                     const std::string& on_drive, int32_t terminals);

// The owner screen (install and owner modes) or the message screen, with its saves.
// `data_dir` is the company's data directory in the owner and message modes, and
// `dos_dir` the same as the set-up's files name it (its DOS path), which the owner mode
// shows at the directory path.
Installed OwnerScreen(frame::Session& session, ScreenMode mode, const std::string& data_dir = {},
                      const std::string& dos_dir = {});

}  // namespace setbiz
