// The headless console: keys come from a key script, the screen can be written out.
//
// Key script (a text file): ordinary characters are typed as themselves; line ends
// in the script are ignored; names in angle brackets are keys or commands:
//   <Enter> <Esc> <BS> <Tab> <Up> <Down> <Left> <Right> <PgUp> <PgDn> <Home> <End>
//   <Ins> <Del> <F1>..<F10> <lt> (a '<') <#nnn> (the byte nnn, decimal)
//   <Ahead> ... </Ahead>  the keys between are typed all at once, before the program
//                         asks for its next key (so a "discard waiting keys" drops them)
//   <Snap>                writes the screen to the screen file (see below)
//   <Idle>                a timed key wait (WaitKeyFor) runs out with no key
// A key is otherwise typed only when the program waits for one (WaitKey, WaitKeyFor),
// so discarding waiting keys (PollKey until nothing) drops nothing from a script.
// When the script runs out, a key wait ends the program (ProgramEnd, status 3).
//
// Names are matched without regard to case; a name not listed (or a '<' with no '>')
// refuses the script: the program ends with status 4. <Idle> met by an untimed wait
// (WaitKey) is passed over. Characters beyond ASCII in a UTF-8 script are typed as
// their code page 437 bytes.
//
// Environment: TOKA_KEYS names the script; the position reached is kept in the file
// TOKA_KEYS + ".pos", so that a program started by this one reads on from the same
// script, and its caller reads on after it. A headless console sets TOKA_KEYS_CONTINUE=1
// in its own environment, which its started programs inherit: a console that finds it
// set reads on from the .pos file, one that does not starts the script from the top.
// TOKA_SCREEN names a file to which <Snap> and the end of the program append the screen
// text (25 lines); with TOKA_SCREEN_ATTRS=1 the 25 attribute lines follow; then a line
// "----" ends the snapshot. TOKA_BEEPS names a file to which each beep appends a line
// holding the number of script bytes read when it sounded.
#pragma once

#include <memory>
#include <string>

#include "platform/console.h"

namespace platform {

std::unique_ptr<Console> MakeHeadlessConsole(const std::string& key_script_path,
                                             const std::string& screen_path);
// A headless console over a script held in memory (unit tests); no files.
std::unique_ptr<Console> MakeScriptConsole(const std::string& script);

// Writes the current screen to the screen file (if any); called at the end of a program.
void WriteFinalScreen(Console& console);

}  // namespace platform
