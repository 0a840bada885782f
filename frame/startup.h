// The start-up every program makes before its main loop: the run-error handler, the
// launch line (refusing to run without the launcher), and the company's data directory
// from "menu.con".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "frame/session.h"

namespace frame {

// The command tail as the launcher gave it: the arguments joined by single blanks (a
// program started by another gets its line as one argument, so every blank is kept).
std::string CommandTail(int argc, char** argv);
// The launch line made from a command tail: leading blanks dropped, a-z upper-cased;
// every other character, trailing blanks included, stays.
std::string NormaliseLaunchLine(std::string_view tail);

enum class LaunchCheck {
  kAccepted,
  kBadLength,  // not one of the program's accepted lengths
  kBadScheme,  // scheme value below 1 or above 2
  kBadSuffix,  // terminal suffix not three letters or digits (it names files)
};

// Checks `line` (already normalised) against the program's accepted lengths and splits
// it into its fields. Only kAccepted fills *out.
LaunchCheck ParseLaunchLine(const ProgramRules& rules, std::string_view line, LaunchLine* out);

// A terminal suffix names files: three letters (A to Z) or digits.
bool ValidTerminalSuffix(std::string_view suffix);

// The user number as four characters with leading zeros (7 gives "0007").
std::string UserNoText(int16_t user_no);

// The refusal screen for a line the program does not accept: 7 on 0, the screen
// cleared, the two lines at row 10 and 11, column 16; then a key and the end
// (throws platform::ProgramEnd with kExitRefused).
[[noreturn]] void RefuseWithoutLauncher(const ProgramRules& rules);

// A start the launch line allowed but the terminal's set-up does not: on a cleared
// screen a box with `problem` and `detail` below it, then a key and the end (throws
// platform::ProgramEnd with kExitRefused); session.refused_because keeps both lines.
// Nothing may have been written.
[[noreturn]] void RefuseStart(std::string_view problem, std::string_view detail);

// Takes the claim `claim_file` (platform::FileSystem::OpenClaim), which says that this
// run holds the terminal (or, for a program, its work files on the terminal) until it
// ends. Another run holding it refuses the start: a box with `in_use` and "Start a
// Second Window with Another Terminal Number". Anything at its name that cannot be a
// claim (a link, a directory, a FIFO, a file of another name) refuses the start too:
// "File Damaged:- " and the name, left where it is; and so does a claim file this user
// may not open (another user's), on a box saying so. The refusals wait for a key and
// end the run (throw platform::ProgramEnd with kExitRefused) before anything is
// written. A claim that cannot be made at all (a folder this user may not write) is
// not held: null is returned and the run goes on, to meet that problem where its work
// files are written.
std::shared_ptr<platform::File> TakeClaim(const std::string& claim_file,
                                          const std::string& in_use);

// Takes the terminal's claim, session.TerminalClaimFile(): the one handed down by the
// program that started this run (a program the launcher chose, a picker), else this
// run's own through TakeClaim, refused while anything else holds the terminal
// ("Terminal 001 is in use"). Either way it is handed down to the programs this run
// starts.
void ClaimTerminal(Session& session);

// Sets the places this terminal's journals name files in (platform/group_journal.h):
// its own directory (the current one), the drive root and the set-up's own file on the
// drive ("\kemo\data\kemo.con"). Called at the start, before any file that may have to
// be recovered is opened; the data directory is set once "menu.con" has named it.
void SetJournalPlaces();

// Record `menu_con_record` (its numeric value) of "menu.con" in the current directory,
// opened for reading and denying writes (a terminal rewriting it makes this one wait
// behind the busy box): the data directory, trailing blanks removed, backslashes read
// as '/'. A record number of 0 or a non-digit is run error 63. A missing "menu.con", a
// record past its end, and a data directory that is empty or not an existing directory
// each end the program on a box naming the problem, after a key, with nothing written.
std::string ReadDataDirectory(std::string_view menu_con_record);

// Steps of the start-up in order, leaving `session` set for the whole run. Refusals and
// errors end the program by throwing platform::ProgramEnd.
void StartUpFrame(Session& session, std::string_view launch_line);

// The whole life of a program: installs its run-error handler, makes the launch line
// from argv, runs the start-up and then `main_loop`, and catches the end of the program
// (drawing the unforeseen-error screen when a run error ended it, once every file is
// closed). Writes the final screen of a headless run. Returns main's exit status.
int RunProgram(const ProgramRules& rules, int argc, char** argv, void (*main_loop)(Session&));

// How a run ends, once its main loop has returned or thrown ProgramEnd with `status`
// (and every file has closed): the unforeseen-error screen when the handler ended the
// run, then the final screen of a headless run. Returns the exit status for main.
int EndRun(const Session& session, int status);


}  // namespace frame
