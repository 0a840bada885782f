#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "frame/activity_log.h"
#include "frame/edit_field.h"
#include "frame/help_box_field.h"
#include "frame/popup_menu.h"
#include "frame/screen_kit.h"
#include "platform/dos_path.h"
#include "platform/env.h"
#include "platform/group_journal.h"
#include "platform/shared_file.h"
#include "platform/staged_save.h"
#include "records/coding.h"
#include "records/numeric.h"
#include "records/record_file.h"
#include "records/setup_files.h"
#include "records/text_file.h"
#include "setup/kemo1/kemo1.h"
#include "setup/kit/setup_kit.h"

namespace kemo1 {
namespace {

using frame::FieldExit;
using platform::Access;
using platform::Deny;

constexpr char kOwnerFile[] = "kemo1.dat";
constexpr char kSaveMarks[] = "kemo1-1.dat";
constexpr size_t kOwnerLines = 20;
// An installation makes the terminal settings file of the first terminal.
constexpr std::string_view kTerminalDefaultsSuffix = "001";
constexpr std::string_view kRequired = "You have to fill in this choice";

frame::ColourPair Pair(const frame::Session& s, int pair) {
  return frame::KemoColours(s.launch.scheme, pair);
}

void PrintAt(int row, int col, std::string_view text) {
  frame::Con().Locate(row, col);
  frame::Con().Print(text);
}

enum class Rule { kAnyText, kPostcode, kBookNumber, kDirectory };

struct Field {
  int row, column, width;
  std::string_view caption;
  std::array<std::string_view, 3> texts;
  std::string_view help_line;
  Rule rule;
  int line;  // line of "kemo1.dat" (1 to 14); 0 for the directory name
};

const Field kFields[] = {
    {5, 22, 30, " BUSINESS NAME ", {"Use Full Name given", "to Consumer Affairs", ""}, kRequired,
     Rule::kAnyText, 3},
    {6, 22, 30, " TRADING NAME ", {"Use the full Name", "", ""}, kRequired, Rule::kAnyText, 4},
    {7, 22, 30, " STREET ADDRESS ", {"Use the full STREET in address", "", ""}, kRequired,
     Rule::kAnyText, 5},
    {8, 22, 30, " SUBURB ", {"E.g. SYDNEY", "Use the full SUBURB in address", ""}, kRequired,
     Rule::kAnyText, 6},
    {9, 22, 8, " STATE ", {"E.g. N.S.W", "Use the full State in address", ""}, kRequired,
     Rule::kAnyText, 7},
    {10, 22, 4, " POST CODE ", {"E.g. 2000", "Use NUMBERS only", ""}, kRequired, Rule::kPostcode,
     8},
    {11, 22, 20, " 1ST PHONE NUMBER ", {"E.g. (099) 5555555", "Use NUMBERS only", ""}, kRequired,
     Rule::kAnyText, 9},
    {12, 22, 20, " 2ND PHONE NUMBER ", {"E.g. (099) 5555555", "Use NUMBERS only", ""},
     "You don't have to fill in this choice (optional)", Rule::kAnyText, 10},
    {13, 22, 20, " FAX NUMBER NAME ", {"E.g. (20) 123 4567", "Use NUMBERS only", ""}, kRequired,
     Rule::kAnyText, 11},
    {14, 22, 20, " A.C.N. NUMBER ", {"E.g. 123 456 789", "details for invoice", ""}, kRequired,
     Rule::kAnyText, 12},
    {15, 22, 30, " OWNERS NAME ", {"Use details given to.", "Consumers Affairs", ""}, kRequired,
     Rule::kAnyText, 13},
    {16, 22, 20, " DEALERS LICENCE NUMBER ", {"E.g. 12345", "", ""}, kRequired, Rule::kAnyText,
     14},
    {7, 74, 6, " FULL VEHICLE No. ",
     {"E.g. 123456", "Use numbers not letters.", "Last Number in your Full Vehicle Book"},
     kRequired, Rule::kBookNumber, 1},
    {9, 74, 6, " SINGLE PARTS No. ",
     {"E.g. 123456", "Use numbers not letters.", "Last Number in your Single Parts Book"},
     kRequired, Rule::kBookNumber, 2},
    {11, 72, 8, " DIRECTORY PATH. ", {"E.g. DATA", "Use SHORT NAMES NO SPACES", ""}, kRequired,
     Rule::kDirectory, 0},
};
constexpr int kDealerField = 11;
constexpr int kFullVehicleField = 12;
constexpr int kDirectoryField = 14;

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string Compact(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

bool ValidDirectoryName(std::string_view name) {
  if (name.empty() || name.size() > 8) return false;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// The 20 lines of the company's "kemo1.dat", empty where it has fewer (or none).
std::vector<std::string> ReadOwnerFile(const std::string& data_dir, frame::ColourPair colours) {
  std::string text;
  setup::ReadSettingsFile(data_dir + kOwnerFile, colours, &text);
  std::vector<std::string> lines = records::SplitLines(text);
  lines.resize(kOwnerLines);
  return lines;
}

// The terminal settings file of `suffix`: "kemo1." + suffix.
std::string TerminalDefaultsName(std::string_view suffix) {
  return "kemo1." + std::string(suffix);
}

std::string OwnerFileText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += setup::TextLines({line});
  return text;
}

// The files an installation writes in the company's directory `data_dir`.
std::vector<std::string> CompanyFiles(const std::string& data_dir) {
  return {data_dir + kOwnerFile, data_dir + kSaveMarks, data_dir + records::kMenuNetDat,
          data_dir + TerminalDefaultsName(kTerminalDefaultsSuffix)};
}

// An installation is a save of several steps (the owner file with its line in
// "kemo1-1.dat", the registration through kemo6, the terminal settings file), tied
// together by a journal of the terminal in the company's directory: made before the
// first step, marked as the owner file's group commits, and deleted as the last thing
// the installation does. Typed again, an installation cut short finds it and adds no
// second line.
constexpr int kStageOwnerFile = 1;

// The length of `path`; 0 when there is no such file.
uint64_t LengthOf(const std::string& path) {
  platform::SharedFile f;
  return records::OpenIfExists(path, Access::kRead, Deny::kNone, &f) ? f.Size() : 0;
}

// Whether the folder `dir` holds what a new company's installation makes there and
// nothing else: its empty "backup" folder, and none but the installation's own files, its
// journal `journal_name` and journal names beside them. Whatever else a folder holds is
// not the installation's to take over.
bool MadeByAnInstallation(const std::string& dir, const std::string& journal_name) {
  platform::FileSystem& files = *platform::TheEnv().files;
  std::vector<std::string> names;
  if (files.ListDirectory(dir, &names) != 0) return false;
  std::vector<std::string> own = CompanyFiles("");
  own.push_back(journal_name);
  bool backup = false;
  for (const std::string& name : names) {
    platform::Entry entry;
    if (files.Look(dir + name, &entry) != 0) return false;
    if (name == "backup") {
      std::vector<std::string> inside;
      if (entry.kind != platform::EntryKind::kDirectory ||
          files.ListDirectory(dir + name, &inside) != 0 || !inside.empty()) {
        return false;
      }
      backup = true;
      continue;
    }
    const bool known = std::any_of(own.begin(), own.end(), [&](const std::string& file) {
      return name == file || name == file + platform::kJournalSuffix;
    });
    if (!known || entry.kind != platform::EntryKind::kFile) return false;
  }
  return backup;
}

// Whether anything stands at `path`, a link (dangling or not) among them.
bool SomethingAt(const std::string& path) {
  platform::Entry entry;
  return platform::TheEnv().files->Look(path, &entry) != 0 ||
         entry.kind != platform::EntryKind::kAbsent;
}

// One empty line more in "kemo1-1.dat", through `marks` (a member of the save's group).
void MarkSave(platform::SharedFile& marks) {
  if (!marks.is_open()) return;
  const std::string line = "\r\n";
  marks.WriteAt(marks.Size(), std::span<const uint8_t>(
                                  reinterpret_cast<const uint8_t*>(line.data()), 2));
}

class Kemo1 {
 public:
  explicit Kemo1(frame::Session& session) : s_(session) {}

  void Run() {
    const std::string& mode = s_.launch.setup_mode;
    if (mode == "1" || mode == "2") {
      const std::string here = setup::CurrentDirectory();
      if (mode == "1" && setup::IsRootDirectory(here)) {
        setup::ShowRootRefusal(Pair(s_, 5));
        return;
      }
      // The data directory is named from the current directory as DOS shows it: one off
      // the drive has no such name, and no data directory is made or found from it.
      here_dos_ = setup::DosCurrentDirectory();
      if (here_dos_.empty()) {
        NotFound();
        return;
      }
      // What an earlier installation on this terminal left cut short.
      setup::RecoverSetupFiles({records::kKemo1Tmp});
      if (mode == "1") {
        // "DATA" as DOS finds it: a "data" directory is the same one.
        data_dir_ = setup::WithSlash(here) + platform::MapDosPath("DATA\\");
        dos_dir_ = here_dos_ + "DATA\\";
        // Not there, or a link leading off the drive: nothing of it is read or undone.
        if (setup::CompanyFolderOnDrive(data_dir_).empty()) {
          NotFound();
          return;
        }
        setup::UseCompanyDirectory(data_dir_);
        LoadInstallation();
        ChooseColours();
      }
      screen_mode_ = 1;
      lines_.assign(kOwnerLines, "");
      if (!OwnerScreen()) return;
      setup::RegisterWithKemo6(s_, lines_[3], data_dir_, dos_dir_,
                               static_cast<char>('0' + s_.launch.scheme), mode == "1" ? '1' : '0',
                               Pair(s_, 5));
      WriteTerminalDefaults(data_dir_, kTerminalDefaultsSuffix, s_.launch.scheme);
      installation_.End(true);
    } else if (mode == "5" || mode == "6") {
      data_dir_ = setup::KemoConDataDirectory(s_.launch.menu_con_record, Pair(s_, 5));
      lines_ = ReadOwnerFile(data_dir_, Pair(s_, 5));
      if (mode == "5") {
        screen_mode_ = 2;
        OwnerScreen();
      } else {
        MessageScreen();
      }
    }
  }

 private:
  void NotFound() {
    frame::Con().Beep();
    setup::ShowBarredBox(" This Directory Was Not Found  ", "   Press a Key to Continue     ",
                         Pair(s_, 5));
  }

  void ChooseColours() {
    static constexpr frame::MenuItem kItems[] = {
        {13, 28, "1.Colour System for MONO  ",
         "Colours for Mono & LCD screens using Black & White Only"},
        {14, 28, "2.Colour System for COLOUR",
         "Colours System using Blue, Green, White, Red, Magenta etc"},
    };
    static constexpr frame::MenuDef kMenus[] = {{1, kItems, {12, 27, 15, 54}}};
    int item = s_.launch.scheme == 1 ? 1 : 2;
    for (;;) {
      frame::MenuOptions options;
      options.box = Pair(s_, 1);
      options.current = Pair(s_, 2);
      options.help_line = Pair(s_, 3);
      frame::SetColours(frame::kPlainColours);
      frame::Con().Clear();
      const std::string choice = frame::PopupMenu(kMenus, 1, item, options);
      if (!frame::IsMenuEsc(choice)) break;
    }
    s_.launch.scheme = static_cast<int16_t>(item);
  }

  void DrawOwnerScreen() {
    frame::SetColours(frame::kPlainColours);
    frame::Con().Clear();
    const frame::ColourPair title = Pair(s_, 3);
    frame::SetColours(title);
    PrintAt(1, 1, std::string(80, ' '));
    frame::CentreText(1, "Owners Information Section");
    PrintAt(1, 2, "K.E.M.O.");
    PrintAt(1, 69, s_.launch.date_text);
    frame::SetColours(Pair(s_, 6));
    frame::DrawBox(2, 1, 17, 80);
    frame::DrawBox(18, 1, 24, 80);
    frame::CentreText(2, screen_mode_ == 2 ? "\xB4 MODIFY OWNERS DETAILS \xC3"
                                           : "\xB4 ADD NEW OWNERS DETAILS \xC3");
    const char* left[] = {"Business Name",     "Trading Name",      "Street Address",
                          "Suburb",            "State",             "Postcode",
                          "Phone Number No.1", "Phone Number No.2", "Fax Number",
                          "A.C.N Number",      "Owners Name",       "Dealer Lic No."};
    for (int k = 0; k < 12; ++k) PrintAt(5 + k, 3, left[k]);
    const std::pair<int, const char*> right[] = {
        {3, "Use the last No.s"},   {4, "You Used In Your Book"}, {6, "(Full Car No.)"},
        {7, "Ful Vehicle No."},     {8, "(Parts bought)"},        {9, "Single Parts No."},
        {11, "Directory Path"}};
    for (const auto& [row, text] : right) PrintAt(row, 54, text);
    for (int row = 3; row <= 16; ++row) {
      PrintAt(row, 20, "\xB3");
      PrintAt(row, 53, "\xB3");
    }
    frame::SetColours(Pair(s_, 1));
    for (int i = 0; i < kDirectoryField; ++i) {
      const Field& f = kFields[i];
      PrintAt(f.row, f.column, records::PadTo(lines_[static_cast<size_t>(f.line - 1)],
                                              static_cast<size_t>(f.width)));
    }
    if (s_.launch.setup_mode == "2") PrintAt(11, 72, records::PadTo(dir_name_, 8));
  }

  bool Enterable(int i) const {
    if (i >= kFullVehicleField && i < kDirectoryField) return screen_mode_ != 2;
    if (i == kDirectoryField) return s_.launch.setup_mode == "2";
    return true;
  }

  // The owner screen; false when left with Esc at the business name.
  bool OwnerScreen() {
    DrawOwnerScreen();
    const int last = kDirectoryField;
    int i = 0;
    for (;;) {
      if (i > last) {
        if (setup::AcceptBox(Pair(s_, 5), Pair(s_, 3))) {
          if (Save()) return true;
          DrawOwnerScreen();
          i = kDirectoryField;
          continue;
        }
        if (screen_mode_ == 2) {
          i = kDealerField;
        } else if (s_.launch.setup_mode == "2") {
          i = kDirectoryField;
        } else {
          i = last + 1;  // the accept box again
        }
        continue;
      }
      if (!Enterable(i)) {
        ++i;
        continue;
      }
      const Field& f = kFields[i];
      const std::string current =
          f.line > 0 ? lines_[static_cast<size_t>(f.line - 1)] : dir_name_;
      const frame::FieldResult r = frame::EnterHelpBoxField(
          {.row = f.row,
           .column = f.column,
           .width = f.width,
           .help = {{f.caption, f.texts[0], f.texts[1], f.texts[2]}, f.help_line},
           // Every field must be filled in: Enter without typing is refused, Down keeps
           // what the field holds. The directory path alone keeps its value on Enter.
           .required = true,
           .blank_keeps = i == kDirectoryField,
           .esc_leaves = i == 0},
          current, {Pair(s_, 4), Pair(s_, 3), Pair(s_, 1)});
      if (r.exit == FieldExit::kEsc) return false;
      if (r.exit == FieldExit::kUp) {
        do {
          i = i == 0 ? 0 : i - 1;
        } while (i > 0 && !Enterable(i));
        continue;
      }
      const std::string text(records::TrimRight(r.text));
      if (!Accepts(f, text)) {
        DrawOwnerScreen();
        continue;
      }
      if (f.rule == Rule::kBookNumber) {
        // Shown as it is kept: six digits with leading zeros.
        frame::SetColours(Pair(s_, 1));
        PrintAt(f.row, f.column, lines_[static_cast<size_t>(f.line - 1)]);
      }
      ++i;
    }
  }

  bool Accepts(const Field& f, const std::string& text) {
    switch (f.rule) {
      case Rule::kAnyText:
        lines_[static_cast<size_t>(f.line - 1)] = text;
        return true;
      case Rule::kPostcode:
        if (text.size() != 4 || !AllDigits(text)) {
          Refuse(" Postcode Needs 4 Numbers ", " Press a key to continue  ");
          return false;
        }
        lines_[static_cast<size_t>(f.line - 1)] = text;
        return true;
      case Rule::kBookNumber:
        if (!AllDigits(text)) {
          Refuse("      Numbers Only       ", " Press a Key to Continue ");
          return false;
        }
        lines_[static_cast<size_t>(f.line - 1)] = std::string(6 - text.size(), '0') + text;
        return true;
      case Rule::kDirectory: {
        const std::string name = frame::UpperCase(Compact(text));
        if (!ValidDirectoryName(name)) {
          frame::Con().Beep();
          return false;
        }
        const std::string here = setup::WithSlash(setup::CurrentDirectory());
        // The company's directory is made in the current one at the save: a current
        // directory this user cannot write in is named now, before the form is saved.
        if (setup::ProbeDirectoryForWriting(here) != setup::DirectoryProbe::kWritable) {
          setup::ShowCannotWriteIn(setup::CurrentDirectory(), Pair(s_, 5));
          return false;
        }
        // The name as DOS finds it, whatever the case of the entry on the disk.
        const std::string existing = here + platform::MapDosPath(name);
        // A folder on the drive that an installation of this name made and was cut short
        // in is taken, to be finished; anything else of that name exists already: another
        // folder, a file, or a link (one leading off the drive is never followed).
        const bool half_made = platform::TheEnv().files->IsDirectory(existing) &&
                               !setup::CompanyFolderOnDrive(existing).empty() &&
                               MadeByAnInstallation(existing + "/", JournalName()) &&
                               CutShortIn(existing + "/");
        if (!half_made && SomethingAt(existing)) {
          AlreadyExists();
          return false;
        }
        dir_name_ = name;
        data_dir_ = half_made ? existing + "/" : here + name + "/";
        dos_dir_ = here_dos_ + name + "\\";
        setup::UseCompanyDirectory(data_dir_);
        LoadInstallation();
        return true;
      }
    }
    return false;
  }

  // The installation's journal in a company directory: "j" + the program's name + "." +
  // the terminal suffix (as frame::Session::SaveJournalFile names one).
  std::string JournalName() const {
    return "j" + std::string(s_.rules.name.substr(0, 7)) + "." + s_.launch.terminal_suffix;
  }

  // What an earlier installation of this terminal left in the company directory, once
  // it is known (data_dir_): the journals beside its files seen to, and its own journal
  // read (installation_ says which of its steps are done).
  void LoadInstallation() {
    setup::RecoverSetupFiles(CompanyFiles(data_dir_));
    installation_ = platform::StagedSave(data_dir_ + JournalName(), s_.SaveVoucherFile());
    resumed_ = installation_.Load();
    ended_ = installation_.found() == platform::StagedSave::Found::kEnded;
  }

  // Whether the folder `dir`, made by an installation (MadeByAnInstallation), holds no
  // finished company: this terminal's installation there is not finished (its journal is
  // there), or none put an owner file there (a save cut short before it, or none at all).
  bool CutShortIn(const std::string& dir) {
    setup::UseCompanyDirectory(dir);
    setup::RecoverSetupFiles(CompanyFiles(dir));
    platform::StagedSave journal(dir + JournalName(), s_.SaveVoucherFile());
    const platform::StagedSave::Found found = journal.Find();
    return found == platform::StagedSave::Found::kOwn || found == platform::StagedSave::Found::kEnded ||
           LengthOf(dir + kOwnerFile) == 0;
  }

  void AlreadyExists() {
    frame::Con().Beep();
    setup::ShowBarredBox(" This Directory Already Exists ", "   Press a Key to Continue     ",
                         Pair(s_, 5));
  }

  void Refuse(std::string_view line1, std::string_view line2) {
    frame::Con().Beep();
    setup::ShowBarredBox(line1, line2, Pair(s_, 5));
  }

  // False, with the box shown, when the company's directory (mode 2) cannot be made:
  // nothing is written and the form goes back to the directory name.
  bool Save() {
    StopOnOversizedFiles();
    if (s_.launch.setup_mode == "2") {
      // (Both there already where an installation cut short made them.)
      platform::FileSystem& files = *platform::TheEnv().files;
      const std::string dir = data_dir_.substr(0, data_dir_.size() - 1);
      if (!files.IsDirectory(dir)) files.MakeDirectory(dir);
      // Made now or taken when its name was typed, it must be the folder on the drive: a
      // link put at the name since, leading off the drive, is not written through.
      if (files.IsDirectory(dir) && setup::CompanyFolderOnDrive(data_dir_).empty()) {
        AlreadyExists();
        return false;
      }
      if (setup::ProbeDirectoryForWriting(data_dir_) != setup::DirectoryProbe::kWritable) {
        setup::ShowCannotWriteIn(dir, Pair(s_, 5));
        return false;
      }
      if (!files.IsDirectory(data_dir_ + "backup")) files.MakeDirectory(data_dir_ + "backup");
    }
    if (screen_mode_ == 2) {
      SaveOwnerFile(true, "Changed Owners Details");
    } else {
      SaveInstallation();
    }
    return true;
  }

  // The installation's first step, begun in its journal: "kemo1.dat" whole and a line
  // more in "kemo1-1.dat", in one group that marks the step done. Where an earlier run's
  // step is done already, "kemo1.dat" alone is written again, as typed now.
  void SaveInstallation() {
    // An installation that ended but for its voucher's removal has its step done too.
    const bool done = ended_ || (resumed_ && installation_.Done(kStageOwnerFile));
    if (!resumed_) installation_.Begin({});
    std::vector<platform::OpenRequest> requests = {
        records::TextFileRequest(data_dir_ + kOwnerFile)};
    if (!done) {
      requests.push_back({data_dir_ + kSaveMarks, Access::kReadWrite, Deny::kWrite,
                          platform::Disposition::kOpenOrCreate});
    }
    platform::Group group = platform::OpenStage(installation_, requests);
    records::ReplaceText(group[0], OwnerFileText(lines_));
    if (!done) MarkSave(group[1]);
    installation_.MarkDone(group, kStageOwnerFile);
    group.Release();
  }

  // The files this run's save replaces whole, each named in the damaged-file box before
  // anything is written when it is longer than any valid one: "kemo1.dat", and after an
  // installation the hand-off files with kemo6 and the terminal settings file. (The line
  // a save adds to "kemo1-1.dat" goes at its end, whatever its length: its group keeps
  // only that length to undo it.)
  void StopOnOversizedFiles() {
    std::vector<std::string> replaced = {data_dir_ + kOwnerFile};
    if (screen_mode_ == 1) {
      replaced.push_back(data_dir_ + records::kMenuNetDat);
      replaced.push_back(records::kKemo1Tmp);
      replaced.push_back(data_dir_ + TerminalDefaultsName(kTerminalDefaultsSuffix));
    }
    setup::StopOnOversizedSettingsFiles(replaced, Pair(s_, 5));
  }

  // One group: "kemo1.dat" whole; the business name in "kemo.con" (`rename`) or a line
  // more in "kemo1-1.dat"; and the log record when there is one.
  void SaveOwnerFile(bool rename, const char* log_text) {
    frame::SaveLog log(data_dir_, s_.launch.user_no);
    std::vector<platform::OpenRequest> requests = {
        records::TextFileRequest(data_dir_ + kOwnerFile)};
    if (rename) {
      requests.push_back({setup::KemoConPath(), Access::kReadWrite, Deny::kWrite});
    } else {
      requests.push_back({data_dir_ + kSaveMarks, Access::kReadWrite, Deny::kWrite,
                          platform::Disposition::kOpenOrCreate});
    }
    if (log_text != nullptr) log.AddTo(&requests);
    platform::Group group = platform::OpenGroup(requests);
    records::ReplaceText(group[0], OwnerFileText(lines_));
    if (!rename) {
      MarkSave(group[1]);
    } else if (group[1].is_open()) {
      const int32_t n =
          static_cast<int32_t>(records::NumericValueRounded(s_.launch.menu_con_record));
      records::KemoConRecord rec;
      if (records::ReadRecord(group[1], n, &rec)) {
        rec.business_name = lines_[3];
        records::WriteRecord(group[1], n, rec);
      }
    }
    if (log_text != nullptr) log.Write(group, log_text);
    group.Release();
  }

  void MessageScreen() {
    screen_mode_ = 3;
    frame::SetColours(frame::kPlainColours);
    frame::Con().Clear();
    frame::SetColours(Pair(s_, 3));
    PrintAt(1, 1, std::string(80, ' '));
    frame::CentreText(1, "Invoice Message Section");
    PrintAt(1, 2, "K.E.M.O.");
    PrintAt(1, 69, s_.launch.date_text);
    frame::SetColours(Pair(s_, 6));
    frame::DrawBox(2, 1, 17, 80);
    frame::SetColours(Pair(s_, 4));
    frame::CentreText(2, "\xB4 ADD & CHANGE MESSAGES \xC3");
    frame::SetColours(Pair(s_, 6));
    for (int k = 1; k <= 6; ++k) PrintAt(5 + k, 3, "Message Line " + std::to_string(k));
    for (int row = 3; row <= 16; ++row) PrintAt(row, 20, "\xB3");
    frame::SetColours(Pair(s_, 1));
    for (int k = 0; k < 6; ++k) PrintAt(6 + k, 22, records::PadTo(lines_[14 + k], 45));
    const frame::HelpBox help{{" INVOICE MESSAGE SECTION ", "E.g. Pay With In 7 Days",
                               "Type Anything in space Provided", "Press [ENTER] To Bypass"},
                              "You Don't have to fill in this choice"};
    int k = 0;
    for (;;) {
      if (k == 6) {
        if (setup::AcceptBox(Pair(s_, 5), Pair(s_, 3))) break;
        k = 5;
        continue;
      }
      const frame::FieldResult r = frame::EnterHelpBoxField(
          {.row = 6 + k, .column = 22, .width = 45, .help = help, .blank_keeps = true,
           .esc_leaves = k == 0, .upper_case = false},
          lines_[static_cast<size_t>(14 + k)], {Pair(s_, 4), Pair(s_, 3), Pair(s_, 1)});
      if (r.exit == FieldExit::kEsc) return;
      if (r.exit == FieldExit::kUp) {
        if (k == 0) {
          frame::Con().Beep();
        } else {
          --k;
        }
        continue;
      }
      lines_[static_cast<size_t>(14 + k)] = std::string(records::TrimRight(r.text));
      ++k;
    }
    StopOnOversizedFiles();
    SaveOwnerFile(false, "Changed Details at Bottom of the Invoice");
  }

  frame::Session& s_;
  int screen_mode_ = 1;
  std::string data_dir_;
  // The current directory and the data directory as DOS names them, each ending in "\":
  // what the other edition's files and kemo6 are given.
  std::string here_dos_;
  std::string dos_dir_;
  std::string dir_name_;
  std::vector<std::string> lines_;
  // The installation's journal, and whether an earlier run of this terminal left one.
  platform::StagedSave installation_{"", ""};
  bool resumed_ = false;
  bool ended_ = false;
};

}  // namespace

void WriteTerminalDefaults(const std::string& data_dir, std::string_view suffix, int scheme) {
  std::string settings = "Y0N";
  for (int k = 0; k < 25; ++k) settings += "Y0";
  records::WriteTextFile(data_dir + TerminalDefaultsName(suffix),
                         "Y\r\n" + records::NumberAsWritten(scheme) + "\r\n" +
                             records::NumberAsWritten(66) + "\r\n" + settings + "\r\n");
}

void SiblingSetupMain(frame::Session& session) {
  Kemo1(session).Run();
}

}  // namespace kemo1
