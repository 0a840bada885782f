// The program's one run-error handler. A platform operation that fails reports its
// run-error number here (platform::RaiseRunError), and the handler answers:
//   - printer errors (24, 25, 27, 68): a box and a key, the printer-error flag set to -1,
//     and the operation skipped;
//   - disk full (61) and disk errors (71, 72): a box and a key, then the same operation
//     again;
//   - busy (70): the "Data File Busy" box, a short pause, then the same operation again,
//     for as long as the other terminal holds the file;
//   - in the set-up programs, while a directory probe runs (Session::probing_directory),
//     53, 64, 76 in setbiz and 76 in kemo1: directory_found set to 0 and the operation
//     skipped, with no box (anywhere else they are unforeseen like any other);
//   - anything else ends the program on the unforeseen-error screen; where the error is
//     an open's 53, 64 or 76, or a damaged file (platform::kErrFileDamaged), a box
//     naming the file takes that screen's place.
// The handler saves nothing about the screen: its box and colours stay until the
// program draws over them.
#pragma once

#include <string>
#include <string_view>

#include "frame/session.h"
#include "platform/run_error.h"

namespace frame {

// Whom to contact about an unforeseen error: settings of this installation.
inline constexpr std::string_view kContactLine1 = "Please ring your T.O.K.A. support desk";
inline constexpr std::string_view kContactLine2 = "with this screen in front of you.";
inline constexpr std::string_view kContactLine3 = "Please tell us what you were doing at the time.";

// Exit statuses of a program.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitUnforeseen = 1;  // ended on the unforeseen-error screen
inline constexpr int kExitRefused = 2;     // refused to start

// Answers run error `error` as the handler of `kind` does. kemo1's boxes take their
// colours from the scheme in TheSession().launch.scheme, which its colour-system menu
// updates when the operator chooses another scheme. Ending the program records
// the error in TheSession().unforeseen_error and throws platform::ProgramEnd
// (kExitUnforeseen); the start-up frame draws the screen once every file has closed.
platform::RunErrorAction HandleRunError(HandlerKind kind, int error);

// Installs HandleRunError of `kind` as the program's handler.
void InstallHandleRunError(HandlerKind kind);

// The unforeseen-error screen for `error`, then a key. Returns after the key.
void ShowUnforeseenErrorScreen(int error);
// Instead of that screen, where an open of `path` failed with `error` (53, 64, 76), or
// the file is damaged (platform::kErrFileDamaged: "File Damaged:- " and its name as the
// suite names it, in the box of the damaged settings files; "Journal Of An Earlier
// Build:- " for a journal of an earlier build, `earlier_journal`): a box naming the file
// (or the missing folder) and the problem, then a key.
void ShowFileProblemScreen(int error, const std::string& path, bool earlier_journal = false);

// The pause between two tries of a busy file: the next pause of platform::TheBusyBackoff()
// (about 1 ms at first, doubling to about 50 ms, varied), on the environment's clock.
void PauseBeforeRetry();

}  // namespace frame
