// The owner screen of an installation and of the owner's details, and the message
// screen of the invoice messages, with their saves.
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "frame/activity_log.h"
#include "frame/edit_field.h"
#include "frame/help_box_field.h"
#include "frame/screen_kit.h"
#include "frame/terminal_files.h"
#include "platform/dos_path.h"
#include "platform/env.h"
#include "platform/group_journal.h"
#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "platform/staged_save.h"
#include "records/coding.h"
#include "records/menu_con.h"
#include "records/numeric.h"
#include "records/owner_details.h"
#include "records/printer_settings.h"
#include "records/record_file.h"
#include "records/run_errors.h"
#include "records/setup_files.h"
#include "records/text_file.h"
#include "setup/kit/setup_kit.h"
#include "setup/setbiz/setbiz.h"

namespace setbiz {
namespace {

using frame::FieldExit;
using platform::Access;
using platform::Deny;
using platform::Disposition;

constexpr frame::ColourPair kBoxColours{7, 1};
constexpr frame::ColourPair kValueColours{15, 1};
constexpr std::string_view kRequired = "You have to fill in this choice";
constexpr std::string_view kDefaultDirectory = "c:\\tokadata";

struct OwnerField {
  int row, column, width;
  std::array<std::string_view, 4> help;
  std::string_view help_line;
  int toka_line;  // 1 to 14; 0 for the directory path and the terminal name
};

// In entry order.
const OwnerField kFields[] = {
    {4, 19, 60, {" DIRECTORY PATH. ", "E.g. DATA", "Each Company has diferent PATH NAMES.",
                 "Use SHORT NAMES NO SPACES"}, kRequired, 0},
    {5, 19, 10, {" TERMINAL NAME ", "E.g. FRONT DESK", "Use the full STREET in address", ""},
     kRequired, 0},
    {6, 19, 30, {" BUSINESS NAME ", "E.g. SMITH HIRE PTY LTD", "Use Full Name given",
                 "to Consumer Affairs"}, "You have to fill in this choice ", 2},
    {7, 19, 30, {" TRADING NAME ", "E.g. SMITH EQUIPMENT HIRE", "Use the full Name", ""},
     kRequired, 1},
    {8, 19, 30, {" POSTAL ADDRESS ", "E.g. P.O. Box 4", "Use the full address", ""}, kRequired, 3},
    {9, 19, 30, {" SUBURB ", "E.g. SYDNEY", "Use the full SUBURB in address", ""}, kRequired, 4},
    {10, 19, 8, {" STATE ", "E.g. N.S.W", "Use the full State in address", ""}, kRequired, 5},
    {11, 19, 8, {" POST CODE ", "E.g. 2000", "Use NUMBERS only", ""}, kRequired, 6},
    {12, 19, 30, {" BUSINESS ADDRESS ", "E.g. 12 SMITH STREET", "Use the full STREET in address",
                  ""}, kRequired, 9},
    {13, 19, 30, {" SUBURB ", "E.g. SYDNEY", "Use the full SUBURB in address", ""}, kRequired, 10},
    {14, 19, 8, {" STATE ", "E.g. N.S.W", "Use the full State in address", ""}, kRequired, 11},
    {15, 19, 8, {" POST CODE ", "E.g. 2000", "Use NUMBERS only", ""}, kRequired, 12},
    {5, 57, 20, {" 1ST PHONE NUMBER ", "E.g. (099) 5555555", "Use NUMBERS only", ""}, kRequired, 7},
    {6, 57, 20, {" FAX NUMBER NAME ", "E.g. (20) 123 4567", "Use NUMBERS only", ""}, kRequired, 8},
    {7, 57, 20, {" A.C.N. NUMBER ", "E.g. 123 456 789", "details for invoice", ""}, kRequired, 13},
    {8, 57, 20, {" OWNERS NAME ", "E.g. JOHN SMITH", "Use details given to.", "Consumers Affairs"},
     kRequired, 14},
};
constexpr int kDirectoryField = 0;
constexpr int kTerminalField = 1;
constexpr int kBusinessField = 2;
constexpr int kOwnerField = 15;
constexpr int kFieldCount = 16;

void PrintAt(int row, int col, std::string_view text) {
  frame::Con().Locate(row, col);
  frame::Con().Print(text);
}

void Caption(std::string_view caption, frame::ColourPair colours) {
  frame::SetColours(colours);
  frame::CentreText(2, "\xB4" + std::string(caption) + "\xC3");
}

// The lines of the terminal's "termin.dat"; none when it is missing.
std::vector<std::string> ReadTerminDat() {
  std::string text;
  setup::ReadSettingsFile(records::kTerminDat, frame::kMessageColours, &text);
  return records::SplitLines(text);
}

// The owner's details of the company in `data_dir` into *owner, left as they are when it
// has no "toka.dat". Fewer than 14 lines are read past the file's end (62).
void ReadOwnerDetailsInto(const std::string& data_dir, records::OwnerDetailsFile* owner) {
  std::string text;
  if (!setup::ReadSettingsFile(data_dir + records::kTokaDat, frame::kMessageColours, &text)) {
    return;
  }
  records::OwnerDetailsFile read;
  if (!records::ParseOwnerDetails(text, &read)) platform::RaiseRunError(records::kErrInputPastEnd);
  *owner = read;
}

// The directory path as it is taken: every blank removed.
std::string Compact(std::string_view typed) {
  std::string compact;
  for (char c : typed) {
    if (c != ' ') compact += c;
  }
  return compact;
}

// The data directory as the terminal's files name it, from the directory path typed
// (blanks removed) and the DOS path of the directory it names (`on_drive`): what was
// typed, with "\" for "/" (DOS takes either) and a "\" at its end; a path of this
// machine (a leading "/") by its DOS path, as no other machine may find it so.
std::string DosDirectoryTyped(std::string_view compact, const std::string& on_drive) {
  if (!compact.empty() && compact[0] == '/') return on_drive;
  std::string dos(compact);
  std::replace(dos.begin(), dos.end(), '/', '\\');
  if (dos.empty() || dos.back() != '\\') dos += '\\';
  return dos;
}

// Whether this folder holds what a save of terminal `suffix` left pending for its own
// files (anything at that name: what is no plain file is named when it is looked at).
bool PendingHere(const std::string& suffix) {
  platform::Entry entry;
  return platform::TheEnv().files->Look("tfile." + suffix, &entry) != 0 ||
         entry.kind != platform::EntryKind::kAbsent;
}

class OwnerForm {
 public:
  OwnerForm(frame::Session& session, ScreenMode mode, const std::string& data_dir,
            const std::string& dos_dir)
      : session_(session), mode_(mode), data_dir_(data_dir), dos_dir_(dos_dir) {}

  Installed Run() {
    if (mode_ == ScreenMode::kOwner) {
      ReadOwnerDetailsInto(data_dir_, &owner_);
      // Shown as the company's files name it, never as this machine reaches it.
      dir_text_ = dos_dir_.empty() ? std::string(records::TrimRight(data_dir_)) : dos_dir_;
      const std::vector<std::string> termin = ReadTerminDat();
      terminal_ = termin.size() >= 3 ? termin[2] : "";
      checked_ = true;
    } else {
      dir_text_ = std::string(kDefaultDirectory);
    }
    Draw();
    int i = kDirectoryField;
    for (;;) {
      if (i == kFieldCount) {
        if (!setup::AcceptBox(frame::kMessageColours, frame::kHelpLineColours)) {
          i = existing_ ? kTerminalField : kOwnerField;
          continue;
        }
        if (mode_ == ScreenMode::kInstall && (!StillOnTheDrive() || !BothDirectoriesWritable())) {
          i = kDirectoryField;
          continue;
        }
        if (Save()) {
          return {std::string(records::TrimRight(owner_.line(1))), data_dir_, dos_dir_,
                  installation_};
        }
        i = kDirectoryField;  // another terminal came first: the directory again
        continue;
      }
      const OwnerField& f = kFields[i];
      frame::HelpBoxFieldSpec spec{.row = f.row,
                                   .column = f.column,
                                   .width = f.width,
                                   .help = {f.help, f.help_line},
                                   .required = true};
      // Every field must be filled in: Enter without typing is refused, Down keeps what
      // the field holds. The directory path alone keeps its value on Enter.
      if (i == kDirectoryField) {
        spec.blank_keeps = true;
        spec.esc_leaves = true;
        spec.upper_case = false;
      }
      const frame::FieldResult r = frame::EnterHelpBoxField(spec, Value(i));
      if (i == kDirectoryField) {
        if (r.exit == FieldExit::kEsc) return {};
        if (r.exit == FieldExit::kUp) continue;
        // Down, or Enter on the path the form already took, goes on with what the other
        // fields hold; only another path reads the company's files again.
        const bool same_path = !r.typed || Compact(r.text) == Compact(dir_text_) ||
                               (mode_ == ScreenMode::kOwner && NamesDataDirectory(r.text));
        if (checked_ && (r.exit == FieldExit::kDown || same_path)) {
          i = AfterDirectory();
          continue;
        }
        if (CheckDirectory(std::string(records::TrimRight(r.text)))) i = AfterDirectory();
        continue;
      }
      if (r.exit == FieldExit::kUp) {
        if (i == kBusinessField) {
          i = (mode_ == ScreenMode::kInstall && terminal_ != "SERVER") ? kTerminalField
                                                                        : kDirectoryField;
        } else {
          --i;
        }
        continue;
      }
      SetValue(i, r.text);
      if (i == kTerminalField && existing_) {
        i = kFieldCount;  // an existing company's details are shown, not entered
      } else {
        ++i;
      }
    }
  }

 private:
  std::string Value(int i) const {
    if (i == kDirectoryField) return dir_text_;
    if (i == kTerminalField) return terminal_;
    return owner_.line(static_cast<size_t>(kFields[i].toka_line));
  }
  void SetValue(int i, const std::string& text) {
    const std::string value(records::TrimRight(text));
    if (i == kTerminalField) {
      terminal_ = value;
    } else if (i > kTerminalField) {
      owner_.lines[static_cast<size_t>(kFields[i].toka_line - 1)] = value;
    }
  }
  // Whether a typed directory path is another name of the data directory the form took
  // (another spelling or case of its DOS path, a path from the drive root for one from
  // the terminal's directory, this machine's path of it): the file system resolves both
  // to the same directory.
  bool NamesDataDirectory(std::string_view typed) const {
    const std::string compact = Compact(typed);
    if (compact.empty() || data_dir_.empty()) return false;
    const std::string dir = setup::WithSlash(platform::MapDosPath(compact));
    if (dir == data_dir_) return true;
    const auto resolved = [](std::string path, std::string* out) {
      if (path.size() > 1) path.pop_back();  // the "/" at its end
      return platform::TheEnv().files->Resolve(path, out) == 0;
    };
    std::string typed_dir, taken_dir;
    return resolved(dir, &typed_dir) && resolved(data_dir_, &taken_dir) && typed_dir == taken_dir;
  }

  int AfterDirectory() const {
    if (mode_ != ScreenMode::kInstall) return kBusinessField;
    return terminal_ == "SERVER" && !existing_ ? kBusinessField : kTerminalField;
  }

  void Draw() {
    frame::SetColours(frame::kPlainColours);
    frame::Con().Clear();
    frame::TitleBar("Owners Information Section", session_.launch.date_text);
    frame::SetColours(kBoxColours);
    frame::DrawBox(2, 1, 17, 80);
    frame::DrawBox(18, 1, 24, 80);
    const char* left[] = {"Directory Path", "Terminal Name", "Business Name", "Trading Name",
                          "Postal Address", "Suburb",        "State",         "Postcode",
                          "Bus/ Address",   "Suburb",        "State",         "Postcode"};
    for (int k = 0; k < 12; ++k) PrintAt(4 + k, 3, left[k]);
    const char* right[] = {"Phone", "Fax", "A.C.N", "Owner"};
    for (int k = 0; k < 4; ++k) PrintAt(5 + k, 50, right[k]);
    for (int row = 3; row <= 16; ++row) PrintAt(row, 18, "\xB3");
    for (int row = 5; row <= 16; ++row) {
      PrintAt(row, 49, "\xB3");
      PrintAt(row, 56, "\xB3");
    }
    for (int col : {18, 49, 56}) PrintAt(17, col, "\xC1");
    Caption(mode_ == ScreenMode::kOwner ? " MODIFY OWNERS DETAILS " : " ADD NEW OWNERS DETAILS ",
            kValueColours);
    ShowValues();
  }

  void ShowValues() {
    frame::SetColours(kValueColours);
    for (int i = 0; i < kFieldCount; ++i) {
      PrintAt(kFields[i].row, kFields[i].column,
              records::PadTo(Value(i), static_cast<size_t>(kFields[i].width)));
    }
  }

  // The directory path accepted: it must be a directory a file can be made in; then the
  // company's terminals are counted.
  bool CheckDirectory(const std::string& typed) {
    const std::string compact = Compact(typed);
    const std::string dir = setup::WithSlash(platform::MapDosPath(compact));
    // An installation names the data directory in the terminal's files by its DOS path,
    // so it must lie on the drive: one off it (a path of this machine elsewhere, a
    // relative one from a terminal directory elsewhere, a link leading away) is not
    // found.
    const std::string on_drive = setup::CompanyFolderOnDrive(compact.empty() ? "" : dir);
    const bool off_drive = mode_ == ScreenMode::kInstall && on_drive.empty();
    const setup::DirectoryProbe probe = compact.empty() || off_drive
                                            ? setup::DirectoryProbe::kNotFound
                                            : setup::ProbeDirectoryForWriting(dir);
    if (probe == setup::DirectoryProbe::kNotWritable) {
      setup::ShowCannotWriteIn(compact, frame::kMessageColours);
      // The directory is there: what was typed stays, to be taken again once it can be
      // written.
      dir_text_ = compact;
      checked_ = false;
      Draw();
      return false;
    }
    if (probe != setup::DirectoryProbe::kWritable) {
      NotFound();
      return false;
    }
    dir_text_ = compact;
    data_dir_ = dir;
    dos_dir_ = DosDirectoryTyped(compact, on_drive);
    checked_ = true;
    if (mode_ == ScreenMode::kOwner) {
      setup::UseCompanyDirectory(data_dir_);
      ReadOwnerDetailsInto(data_dir_, &owner_);
      Draw();
      return true;
    }
    // An installation acts as the terminal it installs, not as the one whose suffix it
    // runs under (by hand, 001 in a folder not installed yet): it makes what a save of
    // that suffix left pending only where this folder holds it.
    platform::SetJournalDataDirectory(data_dir_);
    const std::string& suffix = session_.launch.terminal_suffix;
    StopOnEarlierBuildsInstallation(data_dir_, suffix);
    if (PendingHere(suffix)) frame::FinishTerminalFiles(data_dir_, suffix);
    // An installation of this folder cut short is seen whole or not at all.
    setup::RecoverSetupFiles(CompanyFilesOfInstallation(data_dir_));
    terminals_ = CountTerminals();
    installation_ = Installation(session_, data_dir_);
    own_record_ = RecordOfInstallationCutShort(&installation_, data_dir_, on_drive, terminals_);
    journal_found_ = installation_.found() == Installation::Found::kJournal;
    if (own_record_ == 0 && terminals_ >= records::TerminalRecord::kMaxTerminals) {
      TooManyTerminals();
      return false;
    }
    // A company made by the installation cut short, which no other terminal has joined
    // since, is installed as new again: its owner's details are entered and saved once
    // more.
    existing_ = terminals_ > 0 && !(own_record_ == 1 && terminals_ == 1);
    if (existing_) {
      owner_ = setup::ReadCompanyOwnerDetails(data_dir_, frame::kMessageColours);
      if (own_record_ == 1) {
        terminal_ = "SERVER";
      } else if (terminal_ == "SERVER") {
        terminal_.clear();
      }
    } else {
      terminal_ = "SERVER";
    }
    Draw();
    return true;
  }

  void NotFound() {
    frame::Con().Beep();
    setup::ShowBarredBox(" This Directory Was Not Found  ", "   Press a Key to Continue     ",
                         frame::kMessageColours);
    Draw();
  }

  // The data directory still lies on the drive, as the installation is about to write
  // there: a link put at its place since its path was typed, leading off the drive, is
  // not found, and the path is asked for again.
  bool StillOnTheDrive() {
    if (!setup::CompanyFolderOnDrive(data_dir_).empty()) return true;
    checked_ = false;
    NotFound();
    return false;
  }

  // An installation writes in the data directory and in the terminal's own directory (the
  // current one): both are tried with a probe file before the first write, so that a
  // terminal is never registered without its files. A refusal names the directory and
  // leaves what was typed.
  bool BothDirectoriesWritable() {
    const std::pair<std::string, std::string> dirs[] = {{data_dir_, dir_text_},
                                                         {".", setup::CurrentDirectory()}};
    for (const auto& [dir, shown] : dirs) {
      if (setup::ProbeDirectoryForWriting(dir) == setup::DirectoryProbe::kWritable) continue;
      checked_ = false;
      setup::ShowCannotWriteIn(shown, frame::kMessageColours);
      Draw();
      return false;
    }
    return true;
  }

  int32_t CountTerminals() {
    auto file = records::RecordFile<records::TerminalRecord>::OpenIfExists(
        data_dir_ + records::kTerminalDat, Access::kRead, Deny::kWrite);
    return file.Count();
  }

  void TooManyTerminals() {
    checked_ = false;
    frame::Con().Beep();
    setup::ShowBarredBox("This Company has 999 Terminals", "Press a Key to Continue",
                         frame::kMessageColours);
    Draw();
  }

  bool Save() {
    switch (mode_) {
      case ScreenMode::kInstall:
        return SaveInstallation();
      case ScreenMode::kOwner:
        SaveOwner();
        return true;
      case ScreenMode::kMessages:
        return true;
    }
    return true;
  }

  // One group: the terminal register, for a new company its owner's details and month
  // markers, and the terminal's own "termin.dat" and "toka.bac"; the installation's
  // journal, a member too, says that it is done and which record it made.
  bool SaveInstallation() {
    // Each is named before anything is written when it is longer than any valid one.
    std::vector<std::string> replaced = {records::kTerminDat, records::kTokaBac};
    if (!existing_) {
      for (const char* name : {records::kTokaDat, records::kDateInvDat, records::kDateMainDat}) {
        replaced.push_back(data_dir_ + name);
      }
    }
    // Written once the save is done: the other edition's hand-off files (mode "2"), then
    // the printer settings.
    if (session_.launch.setup_mode == "2") {
      replaced.push_back(data_dir_ + records::kMenuNetDat);
      replaced.push_back(records::kKemo1Tmp);
    }
    replaced.push_back(records::kPrintTer);
    setup::StopOnOversizedSettingsFiles(replaced, frame::kMessageColours);
    // This terminal's record, where its installation made one already; else the next,
    // which the register's group below finds still free or the save is given up.
    const int32_t node = own_record_ > 0 ? own_record_ : terminals_ + 1;
    const std::string suffix = records::TerminalSuffix(node);
    // The terminal's "termin.dat" and "toka.bac" follow the company's files by way of the
    // record of the terminal it installs, written in their group (frame/terminal_files.h).
    frame::TerminalFiles later(data_dir_, suffix);
    // A new installation begins its journal, naming the terminal it means to install; one
    // cut short goes on with its own, or, where it was cut short as its journal ended or
    // began, with a new one that holds the record it made from the start.
    platform::StagedSave& journal = installation_.journal();
    if (own_record_ == 0 || !journal_found_) installation_.Begin(suffix);
    if (own_record_ > 0 && !journal_found_) journal.MarkDone(kStageRegistered, own_record_);
    {
      std::vector<platform::OpenRequest> requests = {
          {data_dir_ + records::kTerminalDat, Access::kReadWrite, Deny::kWrite,
           Disposition::kOpenOrCreate}};
      if (!existing_) {
        for (const char* name : {records::kTokaDat, records::kDateInvDat, records::kDateMainDat}) {
          requests.push_back({data_dir_ + name, Access::kWrite, Deny::kWrite,
                              Disposition::kOpenOrCreate});
        }
      }
      const size_t record = requests.size();
      requests.push_back(later.Request());
      platform::Group group = platform::OpenStage(journal, requests);
      const int32_t n = records::CountRecords(group[0], records::TerminalRecord::kLength);
      // Saved nothing: a journal begun for this save goes with it.
      const auto save_nothing = [&] {
        group.Release();
        later.Finish();
        if (own_record_ == 0) installation_.End();
      };
      if (n != terminals_) {
        save_nothing();
        checked_ = false;
        frame::Con().Beep();
        setup::ShowBarredBox("Another Terminal Installed this Company", "Press a Key to Continue",
                             frame::kMessageColours);
        Draw();
        return false;
      }
      if (own_record_ == 0 && n >= records::TerminalRecord::kMaxTerminals) {
        save_nothing();
        TooManyTerminals();
        return false;
      }
      if (!existing_) {
        const platform::DateTime now = platform::TheEnv().clock->Now();
        const std::string month = records::NumberAsWritten(now.month) + "\r\n";
        records::ReplaceText(group[1], records::OwnerDetailsText(owner_));
        records::ReplaceText(group[2], month);
        records::ReplaceText(group[3], month);
      }
      records::TerminalRecord first;
      if (node > 1) records::ReadRecord(group[0], 1, &first);
      const records::TerminalRecord mine = records::TerminalRecord::ForNode(
          node, terminal_, node > 1 ? first.carried_1 : 0, node > 1 ? first.carried_2 : 0);
      records::WriteRecord(group[0], node, mine);
      later.Replace(records::kTerminDat,
                    setup::TextLines({dos_dir_, suffix, terminal_, owner_.line(1), "", "", "",
                                      "", "", ""}));
      later.Replace(records::kTokaBac, "       0\r\n    0\r\n");
      later.Write(group, record);
      journal.MarkDone(group, kStageRegistered, node);
      group.Release();
    }
    later.Finish();
    // A "BACKUP" directory is the same one to DOS.
    if (!platform::TheEnv().files->IsDirectory(platform::MapDosPath("backup"))) {
      platform::TheEnv().files->MakeDirectory("backup");
    }
    return true;
  }

  // The owner's details and the log record in one group; the business name in the
  // terminal's "menu.con" follows them by way of the terminal's record.
  void SaveOwner() {
    setup::StopOnOversizedSettingsFiles({data_dir_ + records::kTokaDat, records::kMenuCon},
                                        frame::kMessageColours);
    frame::TerminalFiles later(data_dir_, session_.launch.terminal_suffix);
    std::string menu_con;
    if (RenamedMenuCon(&menu_con)) later.Replace(records::kMenuCon, menu_con);
    frame::SaveLog log(data_dir_, session_.launch.user_no);
    std::vector<platform::OpenRequest> requests = {
        records::TextFileRequest(data_dir_ + records::kTokaDat), later.Request()};
    log.AddTo(&requests);
    platform::Group group = platform::OpenGroup(requests);
    records::ReplaceText(group[0], records::OwnerDetailsText(owner_));
    later.Write(group, 1);
    log.Write(group, "Changed Owners Details");
    group.Release();
    later.Finish();
  }

  // The whole of "menu.con" with the business name of the company's record set to the
  // trading name; false when it holds no such record (nothing to rename).
  bool RenamedMenuCon(std::string* bytes) {
    const int32_t n =
        static_cast<int32_t>(records::NumericValueRounded(session_.launch.menu_con_record));
    platform::SharedFile file;
    if (!records::OpenIfExists(records::kMenuCon, Access::kRead, Deny::kWrite, &file) ||
        !records::ReadWholeFile(file, records::kSettingsFileLimit, bytes)) {
      return false;
    }
    records::MenuConRecord rec;
    if (!records::ReadRecord(file, n, &rec)) return false;
    rec.business_name = owner_.line(1);
    uint8_t encoded[records::MenuConRecord::kLength];
    rec.EncodeTo(encoded);
    bytes->replace(static_cast<size_t>(n - 1) * records::MenuConRecord::kLength,
                   records::MenuConRecord::kLength, reinterpret_cast<const char*>(encoded),
                   records::MenuConRecord::kLength);
    return true;
  }

  frame::Session& session_;
  ScreenMode mode_;
  std::string data_dir_;
  std::string dos_dir_;  // the data directory's DOS path, as the terminal's files keep it
  std::string dir_text_;
  std::string terminal_;
  records::OwnerDetailsFile owner_;
  bool checked_ = false;
  bool existing_ = false;
  int32_t terminals_ = 0;
  // This folder's installation, whether its journal is there, and the record an
  // installation of this folder cut short made in the company's register (0: none).
  Installation installation_;
  bool journal_found_ = false;
  int32_t own_record_ = 0;
};

// The invoice messages: lines 5 to 10 of "termin.dat", lines 1 to 4 kept.
Installed MessageScreen(frame::Session& session, const std::string& data_dir) {
  std::vector<std::string> lines = ReadTerminDat();
  lines.resize(10);
  frame::SetColours(frame::kPlainColours);
  frame::Con().Clear();
  frame::TitleBar("Invoice Message Section", session.launch.date_text);
  frame::SetColours(kBoxColours);
  frame::DrawBox(2, 1, 17, 80);
  for (int k = 1; k <= 6; ++k) PrintAt(5 + k, 3, "Message Line " + std::to_string(k));
  for (int row = 3; row <= 16; ++row) PrintAt(row, 20, "\xB3");
  PrintAt(17, 20, "\xC1");
  Caption(" ADD & CHANGE MESSAGES ", frame::kInputColours);
  frame::SetColours(kValueColours);
  for (int k = 0; k < 6; ++k) PrintAt(6 + k, 22, records::PadTo(lines[4 + k], 45));

  const frame::HelpBox help{{" INVOICE MESSAGE SECTION ", "E.g. Pay With In 7 Days",
                             "Type Anything in space Provided", "Press [ENTER] To Bypass"},
                            "You Don't have to fill in this choice"};
  int k = 0;
  for (;;) {
    if (k == 6) {
      if (setup::AcceptBox(frame::kMessageColours, frame::kHelpLineColours)) break;
      k = 5;
      continue;
    }
    const frame::FieldResult r = frame::EnterHelpBoxField(
        {.row = 6 + k, .column = 22, .width = 45, .help = help, .blank_keeps = true,
         .esc_leaves = k == 0, .upper_case = false},
        lines[static_cast<size_t>(4 + k)]);
    if (r.exit == FieldExit::kEsc) return {};
    if (r.exit == FieldExit::kUp) {
      if (k == 0) {
        frame::Con().Beep();
      } else {
        --k;
      }
      continue;
    }
    lines[static_cast<size_t>(4 + k)] = std::string(records::TrimRight(r.text));
    ++k;
  }
  std::string text;
  for (const std::string& line : lines) text += setup::TextLines({line});
  // The log record in its group; "termin.dat" follows by way of the terminal's record.
  frame::TerminalFiles later(data_dir, session.launch.terminal_suffix);
  later.Replace(records::kTerminDat, text);
  frame::SaveLog log(data_dir, session.launch.user_no);
  std::vector<platform::OpenRequest> requests = {later.Request()};
  log.AddTo(&requests);
  platform::Group group = platform::OpenGroup(requests);
  later.Write(group, 0);
  log.Write(group, "Changed Details at Bottom of the Invoice");
  group.Release();
  later.Finish();
  return {"saved", data_dir, {}};
}

}  // namespace

Installed OwnerScreen(frame::Session& session, ScreenMode mode, const std::string& data_dir,
                      const std::string& dos_dir) {
  if (mode == ScreenMode::kMessages) return MessageScreen(session, data_dir);
  return OwnerForm(session, mode, data_dir, dos_dir).Run();
}

}  // namespace setbiz
