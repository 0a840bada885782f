// The settings files every program reads ("print.ter", "toka.dat"), read through one
// checked reader each, and the box that tells the operator when one cannot be used.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "records/owner_details.h"
#include "records/printer_settings.h"

namespace frame {

// Called when a settings file a program cannot do without is missing, damaged or
// incomplete, with the problem (one of the texts below) and the file's name. It tells
// the operator and ends the program (throws platform::ProgramEnd); should it return,
// the program ends all the same.
using SettingsStop = std::function<void(std::string_view problem, std::string_view file_name)>;

// The problems a SettingsStop is told of.
inline constexpr std::string_view kCannotFindFile = "Cannot Find File:- ";
inline constexpr std::string_view kFileIncomplete = "File Incomplete:- ";
inline constexpr std::string_view kFileDamaged = "File Damaged:- ";

// The box every program shows for a settings file it cannot use: the problem and the
// file's name, `not_saved_line` (what became of the document in hand; empty, and not
// shown, where nothing is in hand), and "Please Press Any Key to Return To Dos!" in 15
// on 4; then a key and the end of the program (throws platform::ProgramEnd).
SettingsStop SettingsStopBox(std::string not_saved_line);

// Tells `stop` of `problem` with `file_name`, and ends the program should it return.
[[noreturn]] void StopFor(const SettingsStop& stop, std::string_view problem,
                          std::string_view file_name);

// The problem text of a settings fault ("" for none).
std::string_view ProblemText(records::SettingsFault fault);

// "print.ter" in the current directory, which must exist, be no larger than a settings
// file is, hold its three items and a page length a document can be printed on; else
// `stop` is told and the program ends. Opened denying writes when `deny_writes`.
records::PrinterSettings ReadCheckedPrinterSettings(const SettingsStop& stop,
                                                    bool deny_writes = false);

// data_dir + "toka.dat", which must exist, be no larger than a settings file is and
// hold its 14 lines; else `stop` is told and the program ends.
records::OwnerDetailsFile ReadCheckedOwnerDetails(const std::string& data_dir,
                                                  const SettingsStop& stop);

}  // namespace frame
