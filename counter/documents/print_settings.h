// What a printed document needs before it is made: the printer settings of "print.ter"
// and the page layout (letterhead from "toka.dat", page length), and the spool text.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "counter/documents/pages.h"
#include "records/printer_settings.h"

namespace documents {

struct PrintSettings {
  records::PrinterSettings printer;
  PageSetup page;
};

// Called when a settings file the documents cannot do without is missing or
// incomplete, with the problem ("Cannot Find File:- ", "File Incomplete:- ") and the
// file's name. It tells the operator and ends the program (throws
// platform::ProgramEnd); should it return, the program ends all the same.
using SettingsStop = std::function<void(std::string_view problem, std::string_view file_name)>;

// The problems a SettingsStop is told of.
inline constexpr std::string_view kCannotFindFile = "Cannot Find File:- ";
inline constexpr std::string_view kFileIncomplete = "File Incomplete:- ";

// The box every counter program shows for a missing or incomplete settings file: the
// problem and the file's name, `not_saved_line` (what became of the document in hand;
// empty, and not shown, where nothing is in hand), and "Please Press Any Key to Return To Dos!" in 15 on 4; then a key and the end of the
// program (throws platform::ProgramEnd).
SettingsStop SettingsStopBox(std::string not_saved_line);

// At the start of a run that finishes a save a killed run left, before its documents go
// to the printer chooser: a box saying which document is printed again ("Printing
// Again:- Docket 12"), in 15 on 4 on rows 10 to 12 of a cleared screen.
void ShowPrintingAgain(std::string_view document, int32_t number);

// Reads "print.ter" (it must exist) and "toka.dat" (read once, reading and denying
// writes; it must exist and hold its 14 lines) from `data_dir`. The page heading is the
// letterhead when the printer settings ask for it, else BlankHeading().
PrintSettings ReadPrintSettings(const std::string& data_dir, const SettingsStop& stop);

// A number index from which the next number could not be taken: one whose last
// record does not hold a number, or one at 9999999 (numbering is never restarted).
inline constexpr std::string_view kFileDamaged = "File Damaged:- ";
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
