// setbiz: installs a company on this terminal (the data directory, the terminal's
// record in the company's terminal register, the owner's details of a new company) and
// keeps the owner's details and the invoice messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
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

// An installation is a save of several steps (the terminal's record in the company's
// register, with a new company's owner's details and month markers; the terminal's own
// files; in mode "2" the registration through kemo6; the printer settings), tied together
// by a journal in the company's data directory (platform/staged_save.h): begun before the
// first step, marked with the terminal's record number as the register's group commits,
// and deleted as the installation's last act (its voucher marked as ending before, and
// removed after).
//
// The journal belongs to the folder being installed, never to the suffix the installation
// runs under (by hand, every new terminal runs it on 001, which may be another
// terminal's): it is named by a random key of the folder's own, "j" + the program's name
// + "." + the key (12 hexadecimal digits), and its voucher lies in the folder, "v" + the
// program's name + "." + the suffix it runs under + "." + the key, written before the
// journal and removed after it. Only a journal the folder vouches for is looked at: no
// other folder, another installed on the same suffix or a terminal of the company running
// its own set-up, ever finds or takes it, nor does an installation run at the same time
// from the same folder on another suffix, and no journal put in the data directory by
// anyone else is read (one at the name of the folder's own key that the voucher does not
// vouch for is named in the damaged-file box and left).
class Installation {
 public:
  enum class Found {
    kNone,     // nothing of an installation of this company cut short in this folder
    kJournal,  // its journal, vouched for: journal() holds what it recorded
    kEnded,    // its voucher marked as ending, its journal gone: ended but for the voucher
    kBegun,    // its voucher alone (dropped now): cut short as it began its journal
  };

  Installation() = default;
  // This folder's installation in the company whose data directory is `data_dir`, on the
  // session's suffix. Nothing is read yet but the names of the folder's vouchers.
  Installation(const frame::Session& session, const std::string& data_dir);

  // What the folder holds of an installation of this company cut short: each of its
  // vouchers on this suffix is read with its journal (platform::StagedSave::Find), those
  // whose journal lies in the company's directory first. A voucher of another company is
  // left for an installation of that one. Where none is this company's, the
  // installation takes a new key.
  Found Find();
  Found found() const { return found_; }
  const platform::StagedSave& journal() const { return journal_; }
  platform::StagedSave& journal() { return journal_; }

  // The voucher, then the journal, holding `payload`, each flushed with its folder.
  void Begin(std::string payload) { journal_.Begin(std::move(payload)); }
  // The installation's end (platform::StagedSave::End(true)): the voucher marked as
  // ending, then the journal removed, durably, its last act, then the voucher.
  void End() { journal_.End(true); }

 private:
  void Take(const std::string& key);

  std::string journal_prefix_;
  std::string voucher_prefix_;
  std::vector<std::string> keys_;  // of the folder's vouchers, to be read
  platform::StagedSave journal_{"", ""};
  Found found_ = Found::kNone;
};

// What an installation leaves for the steps after it.
struct Installed {
  std::string trading_name;  // empty: left without saving
  std::string data_dir;      // mapped, ending in "/"
  std::string dos_dir;       // as the terminal's files name it: a DOS path ending in "\"
  Installation installation = {};  // to end
};

// The files an installation writes in the company's data directory `data_dir`, and in
// the terminal's own directory: what an earlier run cut short left beside them is undone
// (setup::RecoverSetupFiles) before the installation reads what decides its form.
std::vector<std::string> CompanyFilesOfInstallation(const std::string& data_dir);
std::vector<std::string> TerminalFilesOfInstallation();

inline constexpr int kStageRegistered = 1;

// The record of "terminal.dat" in `data_dir` (a company of `terminals` records, whose
// data directory's DOS path from the drive root is `on_drive`) that this folder's
// installation made before it was cut short, or 0. `installation` is found here
// (Installation::Find): its journal holds that record's number, and the changes the
// installation left pending for the terminal's own files, those of the terminal it
// installs ("tfile." + its suffix), are made first; or its voucher without the journal
// says it ended, or was typed again and cut short as it began its journal. Either way
// the terminal's own "termin.dat" must vouch for the record (it names that directory,
// and the record's suffix, name and number). Typed again, the installation reuses that
// record rather than add another. A journal whose registration never committed has its
// pending changes dropped: they were never the terminal's.
int32_t RecordOfInstallationCutShort(Installation* installation, const std::string& data_dir,
                                     const std::string& on_drive, int32_t terminals);

// An installation by an earlier build on suffix `suffix`, cut short, whose marker or
// pending changes (a file "tfile." + suffix) this folder holds: its journal in the data
// directory `data_dir` ("jsetbiz." + suffix, header "TOKASAVE"), which only that build
// finishes. Typed again in this build, the installation stops with the journal named in
// the box as an earlier build's, rather than register the terminal a second time. (Its
// record, "tfile." + suffix there, is named alike as the folder's "tfile." is finished:
// frame/terminal_files.h.)
void StopOnEarlierBuildsInstallation(const std::string& data_dir, std::string_view suffix);

// The owner screen (install and owner modes) or the message screen, with its saves.
// `data_dir` is the company's data directory in the owner and message modes, and
// `dos_dir` the same as the set-up's files name it (its DOS path), which the owner mode
// shows at the directory path.
Installed OwnerScreen(frame::Session& session, ScreenMode mode, const std::string& data_dir = {},
                      const std::string& dos_dir = {});

}  // namespace setbiz
