#include "outside/menu/company_list.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/session.h"
#include "platform/env.h"
#include "platform/group_journal.h"
#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "records/coding.h"
#include "records/menu_con.h"
#include "records/owner_details.h"
#include "records/setup_files.h"
#include "records/text_file.h"

namespace outside {
namespace {

// The whole of the small text file `path` into *text; false when it cannot be had as it
// is (missing, held, no plain file, larger than a settings file). Nothing goes to the
// run-error handler: the launcher runs on without it.
bool ReadSmallFile(const std::string& path, std::string* text) {
  platform::SharedFile file;
  if (platform::SharedFile::TryOpen(path, platform::Access::kRead, platform::Deny::kWrite,
                                    platform::Disposition::kOpenExisting, &file) != 0) {
    return false;
  }
  return records::ReadWholeFile(file, records::kSettingsFileLimit, text);
}

// The data directory of an installation's "termin.dat" as the company list keeps it:
// the DOS path with a "\" at its end; empty when it names nothing a program could use.
std::string DataDirectoryOf(const std::vector<std::string>& termin) {
  if (termin.empty()) return {};
  std::string dir(records::TrimRight(termin[0]));
  if (dir.empty() || dir[0] == '/') return {};  // a path of one machine is no DOS path
  if (std::any_of(dir.begin(), dir.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
    return {};
  }
  if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
  if (dir.size() > records::MenuConRecord::kDataDirectoryWidth) return {};
  return dir;
}

// Nothing at "menu.con" yet, or an empty file there.
bool NoCompanyList() {
  platform::Entry entry;
  if (platform::TheEnv().files->Look(records::kMenuCon, &entry) != 0) return false;
  if (entry.kind == platform::EntryKind::kAbsent) return true;
  if (entry.kind != platform::EntryKind::kFile) return false;
  // Opening it first undoes a write of it cut short, which may take away the file that
  // write made.
  platform::SharedFile file;
  const int err = platform::SharedFile::TryOpen(records::kMenuCon, platform::Access::kRead,
                                                platform::Deny::kNone,
                                                platform::Disposition::kOpenExisting, &file);
  if (err == platform::kErrNotFound) return true;
  return err == 0 && file.Size() == 0;
}

}  // namespace

bool MakeCompanyListFromInstallation() {
  if (!NoCompanyList()) return false;
  std::string text;
  if (!ReadSmallFile(records::kTerminDat, &text)) return false;
  const std::vector<std::string> termin = records::SplitLines(text);

  records::MenuConRecord company;
  company.data_directory = DataDirectoryOf(termin);
  if (company.data_directory.empty()) return false;
  // Found as every program of the terminal will find it.
  const std::string data_dir = company.DataDirectory();
  if (!platform::TheEnv().files->IsDirectory(data_dir)) return false;

  // A save of the company's owner details cut short is undone there before they are read.
  platform::SetJournalDataDirectory(frame::DirectoryPrefix(data_dir));
  records::OwnerDetailsFile owner;
  std::string toka;
  if (ReadSmallFile(frame::DirectoryPrefix(data_dir) + records::kTokaDat, &toka) &&
      records::ParseOwnerDetails(toka, &owner)) {
    company.business_name = owner.trading_name();
  } else if (termin.size() >= 4) {
    company.business_name = termin[3];
  }
  company.business_name = std::string(records::TrimRight(company.business_name));

  uint8_t bytes[records::MenuConRecord::kLength];
  company.EncodeTo(bytes);
  // Taken denying writes, the list is looked at again: of two launchers of this folder
  // starting at once, the second finds the first one's and leaves it.
  platform::Group group = platform::OpenGroup({records::TextFileRequest(records::kMenuCon)});
  if (!group[0].is_open() || group[0].Size() != 0) return false;
  records::ReplaceText(group[0],
                       std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
  group.Release();
  return true;
}

}  // namespace outside
