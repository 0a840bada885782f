// What a printed document needs before it is made: the printer settings of "print.ter"
// and the page layout (letterhead from "toka.dat", page length), and the spool text.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "counter/documents/pages.h"
#include "frame/settings_files.h"
#include "records/printer_settings.h"

namespace documents {

struct PrintSettings {
  records::PrinterSettings printer;
  PageSetup page;
};

// The settings-file box and its problems, shared with every program.
using frame::kCannotFindFile;
using frame::kFileDamaged;
using frame::kFileIncomplete;
using frame::SettingsStop;
using frame::SettingsStopBox;

// At the start of a run that finishes a save a killed run left, before its documents go
// to the printer chooser: the program's own screen, drawn whole by `draw_screen` on a
// cleared screen, a box over it saying which document is printed again ("Printing
// Again:- Docket 12") in 15 on 4 on rows 10 to 12, and an empty help line until the
// chooser's menus put theirs.
void ShowPrintingAgain(const std::function<void()>& draw_screen, std::string_view document,
                       int32_t number);

// Reads "print.ter" and "toka.dat" from `data_dir` through their checked readers (each
// must exist, be no larger than a settings file and be complete). The page heading is the
// letterhead when the printer settings ask for it, else BlankHeading().
PrintSettings ReadPrintSettings(const std::string& data_dir, const SettingsStop& stop);

// A number index from which the next number could not be taken: one whose last
// record does not hold a number (kFileDamaged), or one at 9999999 (numbering is never
// restarted).
inline constexpr std::string_view kNoNumbersLeft = "No Numbers Left In:- ";
// Checks "docket.idx", "returns.idx" or "invoice.idx" in `data_dir` (nothing written)
// and, when no number could be taken from it, tells `stop` (kFileDamaged or
// kNoNumbersLeft and the file's name), which ends the program. Called before anything
// of the document is written, and before a number is shown.
void StopOnNumberIndexFault(const std::string& data_dir, const char* index_file,
                            const SettingsStop& stop);

// Appends `lines` to `spool`, each ended by CR LF.
void AppendToSpool(std::string* spool, const std::vector<std::string>& lines);

}  // namespace documents
