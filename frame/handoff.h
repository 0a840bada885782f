// The picker hand-off: a screen that needs the operator to pick something another
// program owns (a customer, a product, a job site, a user) starts that program, the
// picker, waits for it, and reads the answer it left in a one-line hand-off file in the
// current directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/session.h"

namespace frame {

// Hand-off file prefixes; the file is the prefix followed by the terminal suffix.
// The answer of customer, products, users and sitenr:
inline constexpr std::string_view kPickerHandOff = "cust8-1.";
// The answer of enquiry to a program of the suite, and to the launcher:
inline constexpr std::string_view kEnquiryHandOff = "enqu14-1.";
inline constexpr std::string_view kLauncherHandOff = "menu1-5.";

// The most a hand-off file may hold. It is one line: the longest answer a picker gives
// is 20 characters (a job number and its customer's code) and its CR LF; an outside
// picker's code is at most 13 characters read. 256 bytes leave room for whatever an
// outside picker adds after its line (trailing blanks, a second line) while any larger
// file is damaged, not an answer, and is not read.
inline constexpr uint64_t kHandOffLimit = 256;

// The first 20 positions of a picker's launch line, rebuilt from the caller's own:
// `user_text` ("0007", or "0000" in credits, payment, chrgvw and cashvw), the scheme
// digit "2", then the caller's menu.con record, date text and terminal suffix.
std::string PickerLaunchBase(const Session& session, std::string_view user_text);

// Gives the terminal to `program`, started with `launch_line` as its one argument,
// until it ends; the screen is repainted afterwards. False when it could not be started.
bool StartAndWait(std::string_view program, std::string_view launch_line);

// Runs one exchange and returns the answer, the first line of the hand-off file without
// its line end (CR, LF); trailing blanks are kept. An empty answer means nothing was
// picked.
//   1. The hand-off file is created (an existing one overwritten) holding one empty line,
//      as a work file of the terminal's own: no journal, no flush (it lives for this
//      exchange alone; after a power cut the next exchange makes it anew).
//   2. The console gives the terminal to the picker, which is started directly with the
//      launch line as its one argument (every blank kept) and waited for; then the
//      console takes the terminal back with a full repaint.
//   3. The first line is read and the file deleted.
// A picker that cannot be started (missing from PATH, not executable) is no answer at
// all: a box names it ("Cannot Start Program:- " + program), and after a key the program
// ends (platform::ProgramEnd, kExitUnforeseen) with the work in hand kept. A picker that
// runs and picks nothing, or deletes or garbles the hand-off file, reads as nothing
// picked. A hand-off file larger than kHandOffLimit, or anything but a plain file at its
// name (a symbolic link), is damaged: it is not read, and the "File Damaged:- " box names it (`handoff_file` as given) and ends the program the same
// way, leaving the file where it is for a person to look at.
// `work_kept` says whether the program holds work that its next start takes up (a docket,
// a return, a payment); where it holds none (the enquiry programs) the boxes say only
// what went wrong.
// The caller redraws its own screen afterwards.
std::string RunPicker(std::string_view program, std::string_view launch_line,
                      std::string_view handoff_file, bool work_kept = true);

// The picker's side: writes `answer` as the one line (ended by CR LF) of the hand-off
// file `path`, over the caller's empty line. A work file, as the caller's: no journal,
// no flush. A kill half way leaves no line or the whole one; nothing picked or the
// answer.
void WriteHandOffAnswer(const std::string& path, std::string_view answer);

// Shaping of answers, as each caller keeps them:
// padded with blanks (or cut) to `width`: a customer code (10), a job site (20).
std::string AnswerPadded(std::string_view answer, size_t width);
// its first `count` characters (fewer when shorter): a product code (13 or 10), a user
// (13), a job site picked from an enquiry (20). The whole line is the answer itself.
std::string AnswerFirst(std::string_view answer, size_t count);

}  // namespace frame
