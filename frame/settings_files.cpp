/*
 * Reads the settings files a program cannot do without, and ends the run when one is unusable.
 * Each checked reader turns a fault into its problem text and gives it to StopFor, which calls the
 * caller's stop and then throws, so a reader returns only when there was no fault. SettingsStopBox
 * builds a stop that shows a box and waits for a key.
 */
#include "frame/settings_files.h"

#include "frame/run_error_handler.h"
#include "frame/screen_kit.h"
#include "platform/run_error.h"

namespace frame {

SettingsStop SettingsStopBox(std::string not_saved_line) {
  // The closure owns its line, because it may run long after SettingsStopBox has returned.
  return [line = std::move(not_saved_line)](std::string_view problem, std::string_view file_name) {
    SetColours(kMessageColours);
    DrawBox(9, 9, 14, 72);
    CentreText(10, std::string(problem) + std::string(file_name));
    if (!line.empty()) CentreText(11, line);
    CentreText(13, "Please Press Any Key to Return To Dos!");
    WaitForKey();
    throw platform::ProgramEnd{kExitUnforeseen};
  };
}

void StopFor(const SettingsStop& stop, std::string_view problem, std::string_view file_name) {
  stop(problem, file_name);
  // Reached only when stop returns; it keeps the [[noreturn]] promise the readers rely on.
  throw platform::ProgramEnd{kExitUnforeseen};
}

std::string_view ProblemText(records::SettingsFault fault) {
  switch (fault) {
    case records::SettingsFault::kNone:
      return {};
    case records::SettingsFault::kMissing:
      return kCannotFindFile;
    case records::SettingsFault::kDamaged:
      return kFileDamaged;
    case records::SettingsFault::kIncomplete:
      return kFileIncomplete;
  }
  // A value outside the enum counts as damage, so the operator still sees a problem named.
  return kFileDamaged;
}

records::PrinterSettings ReadCheckedPrinterSettings(const SettingsStop& stop, bool deny_writes) {
  records::PrinterSettings settings;
  const records::SettingsFault fault =
      records::TryReadPrinterSettings(records::kPrintTer, deny_writes, &settings);
  if (fault != records::SettingsFault::kNone) {
    StopFor(stop, ProblemText(fault), records::kPrintTer);
  }
  return settings;
}

records::OwnerDetailsFile ReadCheckedOwnerDetails(const std::string& data_dir,
                                                  const SettingsStop& stop) {
  records::OwnerDetailsFile owner;
  const records::SettingsFault fault = records::TryReadOwnerDetails(data_dir, &owner);
  if (fault != records::SettingsFault::kNone) {
    StopFor(stop, ProblemText(fault), records::kTokaDat);
  }
  return owner;
}

}  // namespace frame
