#include "frame/startup.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "frame/edit_field.h"
#include "frame/program_rules.h"
#include "frame/run_error_handler.h"
#include "frame/screen_kit.h"
#include "frame/settings_files.h"
#include "frame/terminal_files.h"
#include "platform/console_headless.h"
#include "platform/dos_path.h"
#include "platform/env.h"
#include "platform/group_journal.h"
#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "records/menu_con.h"
#include "records/numeric.h"
#include "records/record_file.h"
#include "records/setup_files.h"

namespace frame {
namespace {

std::string Field(std::string_view line, size_t from, size_t width) {
  // `from` counts from 1; a field beyond the end of a shorter line is empty.
  if (from - 1 >= line.size()) return {};
  return std::string(line.substr(from - 1, width));
}

int16_t NumericInt16(std::string_view text) {
  const int64_t v = records::NumericValueRounded(text);
  if (v > INT16_MAX) return INT16_MAX;
  if (v < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(v);
}

bool IsLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

void RefuseStart(std::string_view problem, std::string_view detail) {
  SetColours(kPlainColours);
  Con().Clear();
  SetColours(kMessageColours);
  DrawBox(9, 9, 14, 72);
  CentreText(10, problem);
  CentreText(11, detail);
  CentreText(13, "Please Press Any Key to Return To Dos!");
  SetColours(kPlainColours);
  TheSession().refused_because =
      std::string(problem) + (detail.empty() ? "" : ": " + std::string(detail));
  WaitForKey();
  throw platform::ProgramEnd{kExitRefused};
}

namespace {

// Takes this terminal's claim for the program (Session::ClaimFile).
void ClaimProgram(Session& session) {
  session.program_claim =
      TakeClaim(session.ClaimFile(), "Terminal " + session.launch.terminal_suffix +
                                         " is in use by " + std::string(session.rules.name));
}

}  // namespace

std::string CommandTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

std::string NormaliseLaunchLine(std::string_view tail) {
  size_t first = 0;
  while (first < tail.size() && tail[first] == ' ') ++first;
  return UpperCase(tail.substr(first));
}

LaunchCheck ParseLaunchLine(const ProgramRules& rules, std::string_view line, LaunchLine* out) {
  if (!AcceptsLength(rules, line.size())) return LaunchCheck::kBadLength;
  LaunchLine l;
  l.text = std::string(line);
  l.user_no = NumericInt16(Field(line, 1, 4));
  if (rules.setup_launch_line) {
    l.setup_mode = Field(line, 5, 1);
    l.scheme = NumericInt16(Field(line, 6, 1));
    l.pass_through_char = Field(line, 7, 1);
    l.menu_con_record = Field(line, 8, 1);
    l.date_text = Field(line, 9, 11);
    l.terminal_suffix = Field(line, 20, 3);
  } else {
    l.scheme = NumericInt16(Field(line, 5, 1));
    l.menu_con_record = Field(line, 6, 1);
    l.date_text = Field(line, 7, 11);
    l.terminal_suffix = Field(line, 18, 3);
    l.tail = Field(line, 21, line.size());
  }
  if (l.scheme < 1 || l.scheme > 2) return LaunchCheck::kBadScheme;
  if (!ValidTerminalSuffix(l.terminal_suffix)) return LaunchCheck::kBadSuffix;
  *out = std::move(l);
  return LaunchCheck::kAccepted;
}

bool ValidTerminalSuffix(std::string_view suffix) {
  if (suffix.size() != 3) return false;
  for (char c : suffix) {
    if (!IsLetterOrDigit(c)) return false;
  }
  return true;
}

std::string UserNoText(int16_t user_no) {
  const bool negative = user_no < 0;
  std::string digits = std::to_string(negative ? -static_cast<int>(user_no) : user_no);
  const size_t width = negative ? 3 : 4;
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

std::shared_ptr<platform::File> TakeClaim(const std::string& claim_file,
                                          const std::string& in_use) {
  std::unique_ptr<platform::File> claim;
  const int err = platform::TheEnv().files->OpenClaim(claim_file, &claim);
  if (err == platform::kErrBusy) {
    RefuseStart(in_use, "Start a Second Window with Another Terminal Number");
  }
  if (err == platform::kErrBadFileName) {
    // A link, a folder, a FIFO...: left as found for a person to look at.
    RefuseStart(std::string(kFileDamaged) + claim_file,
                "Use Another Terminal Number Until It Is Removed");
  }
  platform::Entry stands;
  if (err == platform::kErrPathAccess &&
      platform::TheEnv().files->Look(claim_file, &stands) == 0 &&
      stands.kind == platform::EntryKind::kFile) {
    // A claim file left by another user: whoever may remove it must, or the terminal
    // runs under another number meanwhile.
    RefuseStart("No Permission to Open the Claim File " + claim_file,
                "Have It Removed, or Start with Another Terminal Number");
  }
  return claim;
}

void ClaimTerminal(Session& session) {
  std::unique_ptr<platform::File> handed_down;
  if (platform::TheEnv().files->InheritClaim(session.TerminalClaimFile(), &handed_down) == 0) {
    session.terminal_claim = std::move(handed_down);
  } else {
    session.terminal_claim = TakeClaim(session.TerminalClaimFile(),
                                       "Terminal " + session.launch.terminal_suffix + " is in use");
  }
  platform::HandDownClaim(session.terminal_claim.get());
}

void RefuseWithoutLauncher(const ProgramRules& rules) {
  SetColours(kPlainColours);
  Con().Clear();
  Con().Locate(10, 16);
  Con().Print(rules.refuses_as_kemo ? "This Will only run under the KEMO.EXE"
                                    : "This Will only run under the MENU.EXE");
  Con().Locate(11, 16);
  Con().Print("Please Press Any Key to Return To Dos!");
  WaitForKey();
  throw platform::ProgramEnd{kExitRefused};
}

std::string ReadDataDirectory(std::string_view menu_con_record) {
  platform::SharedFile file;
  if (!records::OpenIfExists(records::kMenuCon, platform::Access::kRead, platform::Deny::kWrite,
                             &file)) {
    RefuseStart("The company list MENU.CON was not found", "in this terminal's directory");
  }

  const int64_t record = records::NumericValueRounded(menu_con_record);
  if (record < 1) {
    platform::RaiseRunError(platform::kErrBadRecordNumber);
    RefuseStart("The company number of the launch line is not valid", "");
  }
  const std::string company = "Company " + std::to_string(record);
  records::MenuConRecord entry;
  // The record number is one character of the launch line: at most 9.
  if (!records::ReadRecord(file, static_cast<int32_t>(record), &entry)) {
    RefuseStart(company + " is not set up in MENU.CON", "");
  }
  file.Close();

  const std::string dir = entry.DataDirectory();
  const bool plain = std::none_of(dir.begin(), dir.end(),
                                  [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  if (dir.empty()) RefuseStart(company + " has no data directory in MENU.CON", "");
  if (!plain || !platform::TheEnv().files->IsDirectory(dir)) {
    // The path is shown through the screen's glyph table, so any byte is safe to show.
    RefuseStart("The data directory of " + company + " was not found:", dir);
  }
  return dir;
}

void SetJournalPlaces() {
  platform::JournalRoots roots;
  platform::TheEnv().files->CurrentDirectory(&roots.terminal_dir);
  roots.drive_root = platform::DriveRoot();
  roots.drive_files = {platform::MapDosPath(records::kKemoConDosPath)};
  platform::SetJournalRoots(std::move(roots));
}

void StartUpFrame(Session& session, std::string_view launch_line) {
  InstallHandleRunError(session.rules.handler);
  SetColours(kPlainColours);  // the 80 x 25 text screen, all of it the text area

  if (ParseLaunchLine(session.rules, launch_line, &session.launch) != LaunchCheck::kAccepted) {
    RefuseWithoutLauncher(session.rules);
  }
  if (session.rules.forms_user_no_text) session.user_no_text = UserNoText(session.launch.user_no);
  // The list window scrolls through the console; it needs no preparing.
  // The places this terminal's journals name files in, before any file that may have to
  // be recovered ("menu.con" among them) is opened; the data directory once known.
  SetJournalPlaces();
  if (session.rules.reads_menu_con) {
    session.data_dir = DirectoryPrefix(ReadDataDirectory(session.launch.menu_con_record));
    platform::SetJournalDataDirectory(session.data_dir);
  }
  // Before any work file of the terminal or file of the company is touched: two runs on
  // one terminal, or of one program on it, would share its work files.
  ClaimTerminal(session);
  if (session.rules.claims_terminal) ClaimProgram(session);
  // What a save of this terminal cut short left for its own files is made first.
  if (session.rules.reads_menu_con) {
    FinishTerminalFiles(session.data_dir, session.launch.terminal_suffix);
  }
}

int RunProgram(const ProgramRules& rules, int argc, char** argv, void (*main_loop)(Session&)) {
  Session& session = TheSession();
  session.rules = rules;
  int status = kExitNormal;
  try {
    StartUpFrame(session, NormaliseLaunchLine(CommandTail(argc, argv)));
    main_loop(session);
  } catch (const platform::ProgramEnd& end) {
    status = end.status;
  }
  status = EndRun(session, status);
  platform::HandDownClaim(nullptr);
  session.program_claim.reset();
  session.terminal_claim.reset();
  return status;
}

int EndRun(const Session& session, int status) {
  // Every file the run opened has closed while unwinding.
  try {
    if (session.unforeseen_error != 0) {
      status = kExitUnforeseen;
      if (session.unforeseen_path.empty()) {
        ShowUnforeseenErrorScreen(session.unforeseen_error);
      } else {
        ShowFileProblemScreen(session.unforeseen_error, session.unforeseen_path,
                              session.unforeseen_earlier_journal);
      }
    }
  } catch (const platform::ProgramEnd&) {
    // A headless run whose key script ran out on the last key wait.
  }
  try {
    platform::WriteFinalScreen(Con());
  } catch (const platform::ProgramEnd& end) {
    // No console could be made (a bad key script): nothing to write.
    if (status == kExitNormal) status = end.status;
  }
  return status;
}

}  // namespace frame
