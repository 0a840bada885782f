#include "outside/menu/installation.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/edit_field.h"
#include "frame/startup.h"
#include "frame/terminal_files.h"
#include "outside/menu/company_list.h"
#include "platform/dos_path.h"
#include "platform/env.h"
#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "records/coding.h"
#include "records/menu_con.h"
#include "records/printer_settings.h"
#include "records/record_file.h"
#include "records/setup_files.h"
#include "records/text_file.h"

namespace outside {
namespace {

// The data directory of an installation's line 1 as the company list keeps it.
std::string DataDirectoryOf(std::string_view line) {
  std::string dir(records::TrimRight(line));
  if (dir.empty() || dir[0] == '/') return {};  // a path of one machine is no DOS path
  if (std::any_of(dir.begin(), dir.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
    return {};
  }
  if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
  if (dir.size() > records::MenuConRecord::kDataDirectoryWidth) return {};
  return dir;
}

// The suffix of a name made of `prefix` and a terminal suffix; empty when it is none.
std::string SuffixOf(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + 3 || !name.starts_with(prefix)) return {};
  const std::string_view suffix = name.substr(prefix.size());
  return frame::ValidTerminalSuffix(suffix) ? std::string(suffix) : std::string();
}

// Whether `name` is setbiz's voucher of an installation: "vsetbiz.", the suffix it runs
// under, ".", and its journal's key of 12 hexadecimal digits ("vsetbiz.001.0123456789AB").
bool SetbizVoucher(std::string_view name) {
  constexpr std::string_view kPrefix = "vsetbiz.";
  constexpr size_t kKeyLength = 12;
  if (name.size() != kPrefix.size() + 4 + kKeyLength || !name.starts_with(kPrefix) ||
      !frame::ValidTerminalSuffix(name.substr(kPrefix.size(), 3)) ||
      name[kPrefix.size() + 3] != '.') {
    return false;
  }
  const std::string_view key = name.substr(kPrefix.size() + 4);
  return std::all_of(key.begin(), key.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// Whether the terminal's file `name` is there with something in it, as nothing writes
// it now (a write of it cut short is undone first).
bool WrittenThere(const std::string& name) {
  platform::SharedFile file;
  return platform::SharedFile::TryOpen(name, platform::Access::kRead, platform::Deny::kWrite,
                                       platform::Disposition::kOpenExisting, &file) == 0 &&
         file.Size() > 0;
}

std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// Whether two data directories (paths of this machine) are one: spelt alike, or found
// as one directory on the drive.
bool SameDirectory(const std::string& a, const std::string& b) {
  if (WithSlash(a) == WithSlash(b)) return true;
  const std::string on_drive = platform::DosDirectoryOf(WithSlash(a));
  return !on_drive.empty() && on_drive == platform::DosDirectoryOf(WithSlash(b));
}

// Whether the launcher's `company` is the one the installation names.
bool CompanyOfInstallation(const InstalledTerminal& installed, std::string_view company) {
  if (installed.data_directory.empty()) return false;
  auto file = records::RecordFile<records::MenuConRecord>::OpenIfExists(
      records::kMenuCon, platform::Access::kRead, platform::Deny::kWrite);
  records::MenuConRecord rec;
  if (!file.Read(company[0] - '0', &rec)) return company == "1";
  return SameDirectory(rec.DataDirectory(), platform::MapDosPath(installed.data_directory));
}

}  // namespace

bool ReadSmallTextFile(const std::string& path, std::string* text) {
  text->clear();
  platform::SharedFile file;
  int err = 0;
  platform::RunOpenThroughHandler(path, [&] {
    err = platform::SharedFile::TryOpen(path, platform::Access::kRead, platform::Deny::kWrite,
                                        platform::Disposition::kOpenExisting, &file);
    return err == platform::kErrBusy ? err : 0;
  });
  return err == 0 && records::ReadWholeFile(file, records::kSettingsFileLimit, text);
}

InstalledTerminal ReadInstalledTerminal() {
  InstalledTerminal installed;
  std::string text;
  if (!ReadSmallTextFile(records::kTerminDat, &text)) return installed;
  const std::vector<std::string> lines = records::SplitLines(text);
  if (!lines.empty()) installed.data_directory = DataDirectoryOf(lines[0]);
  if (lines.size() >= 2) {
    const std::string suffix = frame::UpperCase(records::TrimRight(lines[1]));
    if (frame::ValidTerminalSuffix(suffix)) installed.suffix = suffix;
  }
  if (lines.size() >= 4) installed.trading_name = lines[3];
  return installed;
}

std::string InstallationCutShort() {
  std::vector<std::string> names;
  if (platform::TheEnv().files->ListDirectory("", &names) == 0) {
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      if (SetbizVoucher(name)) return "setbiz";
      if (!SuffixOf(name, "vkemo1.").empty()) return "kemo1";
      const std::string suffix = SuffixOf(name, "tfile.");
      if (suffix.empty()) continue;
      const std::vector<std::string> changed = frame::PendingChangeNames(suffix);
      if (std::find(changed.begin(), changed.end(), records::kTokaBac) != changed.end()) {
        return "setbiz";
      }
    }
  }
  if (!NoCompanyList() || !ReadInstalledTerminal().Names()) return {};
  if (WrittenThere(records::kTokaBac) && WrittenThere(records::kPrintTer)) return {};
  return "setbiz";
}

void RefuseAnInstallationCutShort() {
  const std::string program = InstallationCutShort();
  if (program.empty()) return;
  frame::RefuseStart("The installation of this terminal is not finished",
                     "Start " + program + " again with the same line, then menu");
}

std::string TerminalToRunAs(std::string_view given, std::string_view company) {
  const InstalledTerminal installed = ReadInstalledTerminal();
  if (given.empty()) return installed.suffix.empty() ? "001" : installed.suffix;
  if (installed.suffix.empty() || installed.suffix == given ||
      !CompanyOfInstallation(installed, company)) {
    return std::string(given);
  }
  frame::RefuseStart("This folder is installed as Terminal " + installed.suffix,
                     "Start menu without a terminal number, or menu " + installed.suffix);
}

}  // namespace outside
