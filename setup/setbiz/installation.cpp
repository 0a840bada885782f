// What an installation finds of an earlier one cut short: the files it writes, and the
// record it made in the company's terminal register.
#include <string>
#include <vector>

#include "frame/screen_kit.h"
#include "platform/dos_path.h"
#include "platform/shared_file.h"
#include "records/coding.h"
#include "records/numeric.h"
#include "records/printer_settings.h"
#include "records/record_file.h"
#include "records/setup_files.h"
#include "records/text_file.h"
#include "setup/kit/setup_kit.h"
#include "setup/setbiz/setbiz.h"

namespace setbiz {

std::vector<std::string> CompanyFilesOfInstallation(const std::string& data_dir) {
  std::vector<std::string> paths;
  for (const char* name : {records::kTerminalDat, records::kTokaDat, records::kDateInvDat,
                           records::kDateMainDat, records::kMenuNetDat}) {
    paths.push_back(data_dir + name);
  }
  return paths;
}

std::vector<std::string> TerminalFilesOfInstallation() {
  return {records::kTerminDat, records::kTokaBac, records::kKemo1Tmp, records::kPrintTer};
}

std::string InstallationJournal(const frame::Session& session, const std::string& data_dir) {
  return data_dir + "j" + std::string(session.rules.name.substr(0, 7)) + "." +
         session.launch.terminal_suffix;
}

namespace {

// Whether this terminal's "termin.dat" names the company in `data_dir` (its DOS path from
// the drive root `on_drive`) as terminal `n`, whose record holds its name and number.
bool TerminDatNames(const std::string& data_dir, const std::string& on_drive, int32_t n) {
  std::string text;
  if (!setup::ReadSettingsFile(records::kTerminDat, frame::kMessageColours, &text)) return false;
  const std::vector<std::string> lines = records::SplitLines(text);
  if (lines.size() < 3 || lines[0].empty() || on_drive.empty()) return false;
  // The directory as this terminal's files name it, found as any DOS path is.
  if (platform::DosDirectoryOf(setup::WithSlash(platform::MapDosPath(lines[0]))) != on_drive) {
    return false;
  }
  if (lines[1] != records::TerminalSuffix(n)) return false;
  auto file = records::RecordFile<records::TerminalRecord>::OpenIfExists(
      data_dir + records::kTerminalDat, platform::Access::kRead, platform::Deny::kWrite);
  records::TerminalRecord rec;
  return file.is_open() && file.Read(n, &rec) && rec.node_number == n &&
         records::TrimRight(rec.terminal_name) == lines[2];
}

}  // namespace

int32_t RecordOfInstallationCutShort(platform::StagedSave* journal, const std::string& data_dir,
                                     const std::string& on_drive, int32_t terminals) {
  const bool own = journal->Load();
  int32_t n = 0;
  if (journal->found() == platform::StagedSave::Found::kEnded) {
    // The installation ended, all but its voucher's removal: its record is the one this
    // terminal's own files name.
    std::string text;
    if (!setup::ReadSettingsFile(records::kTerminDat, frame::kMessageColours, &text)) return 0;
    const std::vector<std::string> lines = records::SplitLines(text);
    if (lines.size() < 2) return 0;
    n = static_cast<int32_t>(records::NumericValueRounded(lines[1]));
  } else if (own && journal->Done(kStageRegistered)) {
    n = journal->Value(kStageRegistered);
  }
  if (n < 1 || n > terminals || !TerminDatNames(data_dir, on_drive, n)) return 0;
  return n;
}

}  // namespace setbiz
