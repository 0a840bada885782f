// What a program knows for its whole run: the launch line's fields, the user number,
// the data directory, and the two program-wide flags of the run-error handler.
// Set once by the start-up frame; read by every screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/files.h"

namespace frame {

// The launch line after the start-up's two changes (leading blanks dropped, a-z upper-
// cased). Positions count from 1; a field beyond the end of a shorter line is empty.
struct LaunchLine {
  std::string text;             // the whole line
  int16_t user_no = 0;          // 1-4, numeric value
  int16_t scheme = 0;           // 5, numeric value
  std::string menu_con_record;  // 6
  std::string date_text;        // 7-17
  std::string terminal_suffix;  // 18-20
  std::string tail;             // 21 to the end (mode character and codes)
  // The set-up launch line of setbiz and kemo1 (22 characters) puts the scheme digit at
  // 6, the record number of "menu.con" at 8, the date at 9-19 and the suffix at 20-22;
  // tail stays empty and these two hold positions 5 and 7.
  std::string setup_mode;         // 5
  std::string pass_through_char;  // 7
};

// Which run-error handler a program carries.
enum class HandlerKind {
  kReference,  // dockets and most programs
  kReduced,    // sitenr, enquiry: printer errors are unforeseen
  kKemo1,
  kSetbiz,
};

// How one program starts.
struct ProgramRules {
  std::string_view name;
  int accepted_lengths[2];  // a second length of 0 means none
  HandlerKind handler = HandlerKind::kReference;
  bool refuses_as_kemo = false;    // "...the KEMO.EXE" (debtvw, kemo1)
  bool forms_user_no_text = true;  // not payment, sitenr, enquiry, setbiz, kemo1
  bool has_scroll_list = true;     // not reprint, setbiz, kemo1
  bool reads_menu_con = true;      // not setbiz, kemo1
  bool setup_launch_line = false;  // setbiz, kemo1: scheme digit at position 6
  // The program keeps work files of its own per terminal in the current directory
  // ("invoi." + suffix, result lists, spools): a second run of it on the same terminal
  // suffix in the same directory is refused at start (Session::ClaimFile).
  bool claims_terminal = false;
};

// A directory as the prefix of the names of the files in it: `dir` with "/" added at its
// end where it has none there ("../data" gives "../data/", "../data/" stays). An empty
// `dir`, the current directory, stays empty. Every directory and file name is joined
// through this, so that a data directory written without its separator names files in
// that directory, never beside it.
std::string DirectoryPrefix(std::string_view dir);
// The file `name` in directory `dir`: DirectoryPrefix(dir) + name.
std::string PathIn(std::string_view dir, std::string_view name);

struct Session {
  ProgramRules rules;
  LaunchLine launch;
  std::string user_no_text;      // "0007"
  // The prefix of every shared file name, always ending in "/" (DirectoryPrefix): the
  // data directory of "menu.con", a separator added where it lacks one.
  std::string data_dir;
  int16_t printer_error = 0;     // set to -1 by the handler on a printer error
  int16_t directory_found = -1;  // set-up programs' directory probe
  // True only while a set-up program probes a typed directory (DirectoryProbe): then
  // and only then its handler takes "not found" errors as the directory's answer.
  bool probing_directory = false;
  // The run error that is ending the program on the unforeseen-error screen (0: none).
  // The handler sets it and unwinds, so that every file is closed before the screen
  // is drawn and the key is waited for.
  int unforeseen_error = 0;
  // The file whose open raised it, when that says more than the number: a file that is
  // not there (53), a folder or a bad name where the file should be (64), a folder that
  // is not there (76). Empty otherwise.
  std::string unforeseen_path;
  // That file, named by recovery, is a journal of an earlier build (or its pointer).
  bool unforeseen_earlier_journal = false;
  // This run's hold on TerminalClaimFile(), kept open for the whole run and handed down
  // to every program it starts; the kernel drops it once this run and those it started
  // have ended. Null when the claim could not be made (a folder this user may not write).
  std::shared_ptr<platform::File> terminal_claim;
  // This run's hold on ClaimFile() (rules.claims_terminal), the same way; never handed
  // down.
  std::shared_ptr<platform::File> program_claim;
  // Why the start was refused, as its box said it (empty: not refused).
  std::string refused_because;

  // "invoi." + terminal suffix: a work file in the current directory.
  std::string WorkFile(std::string_view prefix) const {
    return std::string(prefix) + launch.terminal_suffix;
  }
  // The journal of this program's multi-stage saves on this terminal
  // (platform/staged_save.h): "j" + the program's name (up to 7 letters) + "." +
  // terminal suffix, in the company's data directory, where every terminal that meets
  // one of its groups reaches it; "jdockets.001".
  std::string SaveJournalFile() const {
    return data_dir + "j" + std::string(rules.name.substr(0, 7)) + "." + launch.terminal_suffix;
  }
  // What vouches for that journal: "v" + the same, in the current directory, the
  // terminal's own; "vdockets.001".
  std::string SaveVoucherFile() const {
    return "v" + std::string(rules.name.substr(0, 7)) + "." + launch.terminal_suffix;
  }
  // The file whose exclusive open marks this program as running on this terminal:
  // "t" + the program's name (up to 7 letters) + "." + terminal suffix, in the
  // current directory; "tdockets.001". Empty, never read or written; a plain file of
  // that one name, never reached through a link (TakeClaim).
  std::string ClaimFile() const {
    return "t" + std::string(rules.name.substr(0, 7)) + "." + launch.terminal_suffix;
  }
  // The file whose open marks the terminal as in use: "tmenu." + terminal suffix, named
  // after the launcher that takes it at a counter (no program is called menu, so the
  // programs' own claims stand beside it). Whatever starts first on the suffix takes
  // it, the launcher or a program started by hand, and hands it down to what it starts
  // (ClaimTerminal); anything else started on the suffix meanwhile is refused.
  std::string TerminalClaimFile() const { return "tmenu." + launch.terminal_suffix; }
  // A shared file in the data directory.
  std::string DataFile(std::string_view name) const { return PathIn(data_dir, name); }
};

// The running program's session and console.
Session& TheSession();
platform::Console& Con();

}  // namespace frame
