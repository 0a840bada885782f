// An installation's journal and voucher, and what an installation finds of an earlier one
// cut short: the files it writes, and the record it made in the company's terminal
// register.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/screen_kit.h"
#include "frame/startup.h"
#include "frame/terminal_files.h"
#include "platform/dos_path.h"
#include "platform/env.h"
#include "platform/group_journal.h"
#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "records/coding.h"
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

namespace {

constexpr size_t kKeyLength = 12;

bool IsKey(std::string_view key) {
  return key.size() == kKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
         });
}

// A key no other folder has: 6 random bytes as 12 hexadecimal digits.
std::string NewKey() {
  const std::string secret = platform::NewSecret();
  static const char kHex[] = "0123456789ABCDEF";
  std::string key;
  for (size_t i = 0; i < kKeyLength / 2; ++i) {
    const auto byte = static_cast<uint8_t>(secret[i]);
    key += kHex[byte >> 4];
    key += kHex[byte & 0xF];
  }
  return key;
}

}  // namespace

Installation::Installation(const frame::Session& session, const std::string& data_dir)
    : journal_prefix_(data_dir + "j" + std::string(session.rules.name.substr(0, 7)) + "."),
      voucher_prefix_("v" + std::string(session.rules.name.substr(0, 7)) + "." +
                      session.launch.terminal_suffix + ".") {
  std::vector<std::string> names;
  platform::TheEnv().files->ListDirectory(".", &names);
  std::sort(names.begin(), names.end());
  std::vector<std::string> elsewhere;
  for (const std::string& name : names) {
    if (!name.starts_with(voucher_prefix_) ||
        !IsKey(std::string_view(name).substr(voucher_prefix_.size()))) {
      continue;
    }
    platform::Entry entry;
    if (platform::TheEnv().files->Look(name, &entry) != 0 ||
        entry.kind != platform::EntryKind::kFile) {
      continue;
    }
    const std::string key = name.substr(voucher_prefix_.size());
    (platform::FileExists(journal_prefix_ + key) ? keys_ : elsewhere).push_back(key);
  }
  keys_.insert(keys_.end(), elsewhere.begin(), elsewhere.end());
  Take(NewKey());
}

void Installation::Take(const std::string& key) {
  journal_ = platform::StagedSave(journal_prefix_ + key, voucher_prefix_ + key);
}

Installation::Found Installation::Find() {
  using platform::StagedSave;
  for (const std::string& key : keys_) {
    Take(key);
    switch (journal_.Find()) {
      case StagedSave::Found::kOwn:
        return found_ = Found::kJournal;
      case StagedSave::Found::kEnded:
        return found_ = Found::kEnded;
      case StagedSave::Found::kForeign:
        journal_.Load();  // named in the box
        return found_ = Found::kNone;
      case StagedSave::Found::kNone:
        // Dropped: this company's, cut short as it began its journal (or torn with it).
        // Kept: a voucher of an installation of another company, left for that one.
        if (!platform::FileExists(journal_.voucher())) return found_ = Found::kBegun;
        break;
    }
  }
  keys_.clear();
  Take(NewKey());
  return found_ = Found::kNone;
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

int32_t RecordOfInstallationCutShort(Installation* installation, const std::string& data_dir,
                                     const std::string& on_drive, int32_t terminals) {
  int32_t n = 0;
  switch (installation->Find()) {
    case Installation::Found::kNone:
      return 0;
    case Installation::Found::kJournal: {
      const platform::StagedSave& journal = installation->journal();
      const std::string meant = journal.payload();
      if (!journal.Done(kStageRegistered)) {
        // Its register's group never committed, nor the pending changes written in it for
        // the terminal it meant to install (its suffix is the journal's payload).
        if (frame::ValidTerminalSuffix(meant) && platform::FileExists("tfile." + meant)) {
          platform::RemoveFile("tfile." + meant);
          platform::SyncDirectoryOf("tfile." + meant);
        }
        return 0;
      }
      n = journal.Value(kStageRegistered);
      if (n < 1 || n > terminals) return 0;
      frame::FinishTerminalFiles(data_dir, records::TerminalSuffix(n));
      break;
    }
    case Installation::Found::kEnded:
    case Installation::Found::kBegun: {
      // The voucher without its journal: the installation ended, but for the voucher's
      // removal, or an installation typed again over one whole was cut short as it began
      // its journal. Its record is the one the terminal's own files name.
      std::string text;
      if (!setup::ReadSettingsFile(records::kTerminDat, frame::kMessageColours, &text)) return 0;
      const std::vector<std::string> lines = records::SplitLines(text);
      if (lines.size() < 2 || lines[1].size() != 3 ||
          !std::all_of(lines[1].begin(), lines[1].end(),
                       [](char c) { return c >= '0' && c <= '9'; })) {
        return 0;
      }
      n = (lines[1][0] - '0') * 100 + (lines[1][1] - '0') * 10 + (lines[1][2] - '0');
      break;
    }
  }
  if (n < 1 || n > terminals || !TerminDatNames(data_dir, on_drive, n)) return 0;
  return n;
}

void StopOnEarlierBuildsInstallation(const std::string& data_dir, std::string_view suffix) {
  platform::Entry entry;
  if (platform::TheEnv().files->Look("tfile." + std::string(suffix), &entry) != 0 ||
      entry.kind != platform::EntryKind::kFile) {
    return;
  }
  const std::string journal = data_dir + "jsetbiz." + std::string(suffix);
  platform::SharedFile f;
  if (!records::OpenIfExists(journal, platform::Access::kRead, platform::Deny::kWrite, &f)) return;
  std::vector<uint8_t> magic(8, 0);
  if (f.Size() < magic.size()) return;
  f.ReadAt(0, magic);
  f.Close();
  if (std::string(magic.begin(), magic.end()) != "TOKASAVE") return;
  platform::NoteDamagedFile(journal, platform::Damage::kEarlierBuild);
  platform::RaiseRunError(platform::kErrFileDamaged);
}

}  // namespace setbiz
