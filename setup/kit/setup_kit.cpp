/*
 * Tests whether a directory can be used, draws the set-up boxes, reads the settings files and runs
 * kemo6 for the registration. A bad settings file ends in StopForFile, which throws
 * platform::ProgramEnd after a key, so code after such a check can rely on its data. Two pieces of
 * shared state matter: the session's probing fields, held by ProbeGuard during a probe, and the
 * journal data directory, set by KemoConDataDirectory or UseCompanyDirectory. That directory must
 * be set before RecoverSetupFiles opens anything. RegisterWithKemo6 passes its request in a
 * fixed-column tail and takes the answer from "menunet.dat".
 */
#include "setup/kit/setup_kit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frame/edit_field.h"
#include "frame/handoff.h"
#include "frame/run_error_handler.h"
#include "frame/startup.h"
#include "frame/terminal_files.h"
#include "platform/dos_path.h"
#include "platform/env.h"
#include "platform/group_journal.h"
#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "records/coding.h"
#include "records/numeric.h"
#include "records/record_file.h"
#include "records/setup_files.h"
#include "records/text_file.h"

namespace setup {
namespace {

using platform::Access;
using platform::Deny;

// Ties the session's probing flag to a scope, so that each return from the probe loop, or an
// exception through it, clears the flag. Copying is deleted because a copy's destructor would
// clear it while the probe still ran.
class ProbeGuard {
 public:
  ProbeGuard() {
    frame::TheSession().probing_directory = true;
    // -1 stands for no answer yet; it wipes a 0 left by an earlier probe, which would otherwise
    // end the loop below at its first disk error.
    frame::TheSession().directory_found = -1;
  }
  ~ProbeGuard() { frame::TheSession().probing_directory = false; }
  ProbeGuard(const ProbeGuard&) = delete;
  ProbeGuard& operator=(const ProbeGuard&) = delete;
};

}  // namespace

bool ProbeDirectory(const std::string& dir) {
  return ProbeDirectoryForWriting(dir) == DirectoryProbe::kWritable;
}

DirectoryProbe ProbeDirectoryForWriting(const std::string& dir) {
  ProbeGuard guard;
  if (dir.empty() || !platform::TheEnv().files->IsDirectory(dir)) return DirectoryProbe::kNotFound;
  for (;;) {
    const int error = platform::TheEnv().files->TryMakeFileIn(dir);
    if (error == 0) return DirectoryProbe::kWritable;
    if (error == platform::kErrPathAccess) return DirectoryProbe::kNotWritable;
    // A name the system rejects counts as no directory, the same as a missing path.
    if (error == platform::kErrPathNotFound || error == platform::kErrNotFound ||
        error == platform::kErrBadFileName) {
      return DirectoryProbe::kNotFound;
    }
    // A disk error or a full disk: the handler's box, then another try.
    if (platform::RaiseRunError(error) == platform::RunErrorAction::kSkip ||
        frame::TheSession().directory_found == 0) {
      return DirectoryProbe::kNotFound;
    }
  }
}

void ShowCannotWriteIn(std::string_view shown, frame::ColourPair colours) {
  constexpr std::string_view kCannotWrite = "Cannot Write In:- ";
  // The caption takes 18 characters, leaving 58 for the name: 1 + 18 + 58 + 1 is 78, and the two
  // bars fill an 80-column row. A name of 60 characters loses its first 2, keeping the end that
  // tells directories apart.
  constexpr size_t kRoom = 78 - 2 - kCannotWrite.size();
  if (shown.size() > kRoom) shown = shown.substr(shown.size() - kRoom);
  const std::string line1 = " " + std::string(kCannotWrite) + std::string(shown) + " ";
  constexpr std::string_view kKey = "Press a Key to Continue";
  const size_t width = std::max(line1.size(), kKey.size() + 2);
  // Pads both lines to one width so that the bars stand under each other; an odd blank goes to the
  // right. With a 10-character name the width is 30, and the 23-character key line gets 3 blanks
  // before it and 4 after. The width is never below either text, so the unsigned subtraction
  // cannot wrap.
  const auto centred = [width](std::string_view text) {
    const size_t left = (width - text.size()) / 2;
    return std::string(left, ' ') + std::string(text) + std::string(width - left - text.size(), ' ');
  };
  frame::Con().Beep();
  ShowBarredBox(centred(line1), centred(kKey), colours);
}

std::string CurrentDirectory() {
  std::string dir;
  if (platform::TheEnv().files->CurrentDirectory(&dir) != 0 || dir.empty()) return "/";
  return dir;
}

std::string DosCurrentDirectory() { return platform::DosDirectoryOf(CurrentDirectory()); }

std::string CompanyFolderOnDrive(const std::string& dir) {
  return dir.empty() ? std::string() : platform::DosDirectoryOf(dir);
}

std::string WithSlash(std::string dir) {
  // An empty name becomes "/", so an unset directory turns into the root here.
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

bool IsRootDirectory(const std::string& dir) {
  // Adding the slash first makes a root written with or without it compare alike. An empty `dir`
  // counts as a root too.
  return WithSlash(dir) == "/" || WithSlash(dir) == platform::DriveRoot();
}

void ShowRootRefusal(frame::ColourPair colours) {
  frame::Con().Beep();
  frame::SetColours(colours);
  frame::DrawBox(10, 15, 15, 67);
  frame::CentreText(11, "This Program Cannot be placed in the ROOT DIRECTORY");
  frame::CentreText(12, "Place this Program in a DIRECTORY called KEMO");
  frame::CentreText(13, "Use the Install Program On Disk No.1");
  frame::CentreText(14, frame::kContactLine1);
  frame::WaitForKey();
}

// The lines are not padded here: the bars line up only when the caller passes two texts of equal
// length.
void ShowBarredBox(std::string_view line1, std::string_view line2, frame::ColourPair colours) {
  frame::SetColours(colours);
  frame::CentreText(22, "\xB3" + std::string(line1) + "\xB3");
  frame::CentreText(23, "\xB3" + std::string(line2) + "\xB3");
  frame::WaitForKey();
}

bool AcceptBox(frame::ColourPair colours, frame::ColourPair help_colours) {
  for (;;) {
    frame::SetColours(colours);
    frame::DrawBox(19, 20, 23, 59);
    frame::CentreCaption(19, " DATA ACCEPT ");
    frame::CentreText(21, "Save Data YES or NO ");
    frame::ShowHelpLine(help_colours.fg, help_colours.bg,
                        "Press the <Y> key to Delete or the <N> key to Abort Deletion");
    // Drops keys typed ahead, so that only a key pressed after the box is drawn can accept or
    // refuse the save.
    while (frame::Con().PollKey()) {
    }
    const platform::Key key = frame::Con().WaitKey();
    if (key.ch == 'y' || key.ch == 'Y') return true;
    if (key.ch == 'n' || key.ch == 'N') return false;
    frame::Con().Beep();
  }
}

void StopForFile(std::string_view problem, std::string_view file_name, frame::ColourPair colours) {
  frame::SetColours(colours);
  frame::DrawBox(9, 9, 14, 72);
  frame::CentreText(10, std::string(problem) + std::string(file_name));
  frame::CentreText(13, "Please Press Any Key to Return To Dos!");
  frame::WaitForKey();
  // Callers depend on this throw: ReadCompanyOwnerDetails, for one, goes straight on to parse its
  // text after the call.
  throw platform::ProgramEnd{frame::kExitUnforeseen};
}

namespace {

// The name a box shows for `path`: its file name in capitals.
std::string ShownName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return frame::UpperCase(slash == std::string::npos ? path : path.substr(slash + 1));
}

}  // namespace

void StopOnOversizedSettingsFiles(const std::vector<std::string>& paths,
                                  frame::ColourPair colours) {
  for (const std::string& path : paths) {
    // (A file whose directory is not made yet is missing too.)
    if (!platform::FileExists(path)) continue;
    platform::SharedFile f;
    if (!records::OpenIfExists(path, Access::kRead, Deny::kNone, &f)) continue;
    if (f.Size() > records::kSettingsFileLimit) {
      // Closed before the box, so the file is not held open while the operator takes time to press
      // a key. A file exactly at the limit passes.
      f.Close();
      StopForFile(kFileDamaged, ShownName(path), colours);
    }
  }
}

bool ReadSettingsFile(const std::string& path, frame::ColourPair colours, std::string* text) {
  text->clear();
  platform::SharedFile f;
  if (!records::OpenIfExists(path, Access::kRead, Deny::kWrite, &f)) return false;
  if (!records::ReadWholeFile(f, records::kSettingsFileLimit, text)) {
    // Closing here ends the denial of writes to other terminals before the wait for a key.
    f.Close();
    StopForFile(kFileDamaged, ShownName(path), colours);
  }
  return true;
}

std::string KemoConPath() { return platform::MapDosPath(records::kKemoConDosPath); }

records::OwnerDetailsFile ReadCompanyOwnerDetails(const std::string& data_dir,
                                                  frame::ColourPair colours) {
  std::string text;
  // The name is joined with no separator, so `data_dir` must already end in "/", as WithSlash
  // leaves it.
  if (!ReadSettingsFile(data_dir + records::kTokaDat, colours, &text)) {
    StopForFile(kCannotFindFile, "TOKA.DAT", colours);
  }
  records::OwnerDetailsFile owner;
  if (!records::ParseOwnerDetails(text, &owner)) {
    StopForFile(kFileIncomplete, "TOKA.DAT", colours);
  }
  return owner;
}

std::string KemoConDataDirectory(std::string_view config_record, frame::ColourPair colours,
                                 std::string* as_named) {
  // A missing file, or a missing "\kemo\data" on the way to it, is the same to the
  // operator: the file cannot be found.
  if (!platform::FileExists(KemoConPath())) StopForFile(kCannotFindFile, "KEMO.CON", colours);
  const int64_t n = records::NumericValueRounded(config_record);
  // The company's directory first, as the record stands: no save changes that field,
  // and a save cut short whose journal lies beside "kemo.con" names the company's files
  // by their places in it, which must be known before it can be undone.
  {
    records::RecordFile<records::KemoConRecord> file(
        platform::SharedFile::OpenAsFound(KemoConPath(), Access::kRead, Deny::kNone));
    records::KemoConRecord rec;
    // Records count from 1: of three, 1 to 3 pass and 0 or 4 do not. The range is tested before
    // the cast to 32 bits. A failure is passed over in silence here, as the second reading reports
    // it.
    if (file.is_open() && n >= 1 && n <= file.Count() &&
        file.Read(static_cast<int32_t>(n), &rec)) {
      platform::SetJournalDataDirectory(WithSlash(rec.DataDirectory()));
    }
  }
  records::KemoConRecord rec;
  {
    // The record is read afresh, since this opening may undo a cut-short save; the values returned
    // come from this reading only. The block closes the file before UseCompanyDirectory runs.
    auto file = records::RecordFile<records::KemoConRecord>::OpenIfExists(
        KemoConPath(), Access::kRead, Deny::kWrite);
    if (!file.is_open()) StopForFile(kCannotFindFile, "KEMO.CON", colours);
    if (n < 1 || n > file.Count() || !file.Read(static_cast<int32_t>(n), &rec)) {
      StopForFile(kFileIncomplete, "KEMO.CON", colours);
    }
  }
  if (as_named != nullptr) *as_named = std::string(records::TrimRight(rec.data_directory));
  const std::string dir = WithSlash(rec.DataDirectory());
  UseCompanyDirectory(dir);
  return dir;
}

void UseCompanyDirectory(const std::string& dir) {
  // Set before the terminal's files are finished, because their journals name files by their
  // places in this directory.
  platform::SetJournalDataDirectory(dir);
  frame::FinishTerminalFiles(dir, frame::TheSession().launch.terminal_suffix);
}

void RecoverSetupFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    // A journal alone is enough to go on, as the file itself may be missing after a cut-short
    // save.
    if (!platform::FileExists(path) && !platform::FileExists(path + platform::kJournalSuffix)) {
      continue;
    }
    platform::SharedFile f;
    // The result is ignored: the opening itself does the undoing, and `f` closes at the end of
    // each turn.
    records::OpenIfExists(path, Access::kRead, Deny::kNone, &f);
  }
}

std::string Kemo6Tail(char scheme_digit, char first_install_digit, std::string_view pass_through,
                      std::string_view date_text, std::string_view directory) {
  // Columns count from 1: the blanks fill 2 to 14, the pass-through character is at 17, the date
  // at 18 to 28 and the directory at 29 to 58. The caller makes sure the directory fits.
  std::string tail = "1" + std::string(13, ' ');
  tail += scheme_digit;
  tail += first_install_digit;
  tail += records::PadTo(pass_through, 1);
  tail += records::PadTo(date_text, 11);
  tail += records::PadTo(directory, 30);
  return tail;
}

std::string TextLines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += records::TrimRight(line);
    // An empty line still gets its CR LF, so later lines keep their position for the reader.
    text += "\r\n";
  }
  return text;
}

std::optional<std::string> RegisterWithKemo6(const frame::Session& session,
                                             std::string_view trading_name,
                                             const std::string& data_dir,
                                             const std::string& dos_dir, char scheme_digit,
                                             char first_install_digit, frame::ColourPair colours) {
  // The tail holds 30 characters of directory: a longer one is passed relative to the
  // current directory when it lies below it.
  std::string dir = dos_dir;
  if (dir.size() > 30) {
    const std::string here = DosCurrentDirectory();
    const std::string there = platform::DosDirectoryOf(data_dir);
    // `here` ends in "\", so "\KEMO\" does not match "\KEMO2\". For
    // "\KEMO\BRANCHES\NORTHERN\ACCOUNTS\", 33 characters, the 6 of "\KEMO\" are cut and the
    // remaining 27 fit.
    if (!here.empty() && there.size() > here.size() && there.compare(0, here.size(), here) == 0) {
      dir = there.substr(here.size());
    }
  }
  std::optional<std::string> suffix;
  if (dir.size() <= 30) {
    const std::string menunet = data_dir + records::kMenuNetDat;
    {
      // For output, denying everything; a former answer is kept by the group's journal.
      platform::Group group = platform::OpenGroup(
          {{menunet, Access::kWrite, Deny::kReadWrite, platform::Disposition::kOpenOrCreate}});
      // Blanks out a former answer, so that an old suffix is not taken for a new one. The block
      // ends before kemo6 starts, because this opening shuts out every other user of the file.
      records::ReplaceText(group[0], "\r\n\r\n");
      group.Release();
    }
    const std::string tail = Kemo6Tail(scheme_digit, first_install_digit,
                                       session.launch.pass_through_char, session.launch.date_text,
                                       dir);
    if (frame::StartAndWait("kemo6", tail)) {
      std::vector<std::string> lines;
      {
        platform::SharedFile f;
        std::string text;
        if (records::OpenIfExists(menunet, Access::kRead, Deny::kReadWrite, &f) &&
            records::ReadWholeFile(f, records::kSettingsFileLimit, &text)) {
          lines = records::SplitLines(text);
        }
      }
      if (!lines.empty() && frame::ValidTerminalSuffix(lines[0])) {
        suffix = lines[0];
        // The second answer line may be absent; it is then written empty, and "kemo1.tmp" still
        // has four lines. It gets the full `dos_dir`, not the shortened `dir`, which holds only
        // from the current directory.
        const std::string second = lines.size() > 1 ? lines[1] : "";
        records::WriteTextFile(records::kKemo1Tmp,
                               TextLines({trading_name, dos_dir, *suffix, second}));
      }
    }
  }
  // Each failed step above simply leaves `suffix` unset and meets here, so there is one message
  // for all of them.
  if (!suffix) {
    frame::SetColours(colours);
    frame::DrawBox(20, 25, 24, 56);
    frame::CentreText(21, "Terminal Not Registered");
    frame::CentreText(22, "Press a Key to Continue");
    frame::WaitForKey();
  }
  return suffix;
}

}  // namespace setup
