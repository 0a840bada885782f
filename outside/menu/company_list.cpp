#include "outside/menu/company_list.h"

#include <cstdint>
#include <string>

#include "frame/session.h"
#include "outside/menu/installation.h"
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

// A name for the company list's business name: a control character (which no name typed
// at set-up holds) becomes a blank, trailing blanks go. The record's field is fixed, so
// nothing else in a name can reach past it.
std::string BusinessNameFrom(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = ' ';
  }
  return std::string(records::TrimRight(out));
}

}  // namespace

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

bool MakeCompanyListFromInstallation() {
  if (!NoCompanyList()) return false;
  const InstalledTerminal installed = ReadInstalledTerminal();
  if (!installed.Names() || !InstallationCutShort().empty()) return false;

  records::MenuConRecord company;
  company.data_directory = installed.data_directory;
  // Found as every program of the terminal will find it.
  const std::string data_dir = company.DataDirectory();
  if (!platform::TheEnv().files->IsDirectory(data_dir)) return false;

  // A save of the company's owner details cut short is undone there before they are read.
  platform::SetJournalDataDirectory(frame::DirectoryPrefix(data_dir));
  records::OwnerDetailsFile owner;
  std::string toka;
  if (ReadSmallTextFile(frame::DirectoryPrefix(data_dir) + records::kTokaDat, &toka) &&
      records::ParseOwnerDetails(toka, &owner)) {
    company.business_name = BusinessNameFrom(owner.trading_name());
  } else {
    company.business_name = BusinessNameFrom(installed.trading_name);
  }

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
