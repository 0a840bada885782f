// `menu`: the launcher of the suite. Its own command line names the terminal suffix
// and the company (the record of "menu.con"): menu [suffix [company]]. Without a suffix
// (or one of blanks alone) it runs as the terminal the folder's installation names, else 001;
// the company is 1 by default.
#include <cstdio>
#include <exception>
#include <string>

#include "frame/edit_field.h"
#include "frame/run_error_handler.h"
#include "frame/screen_kit.h"
#include "frame/session.h"
#include "frame/startup.h"
#include "frame/terminal_files.h"
#include "outside/kit/launch_lines.h"
#include "outside/menu/company_list.h"
#include "outside/menu/installation.h"
#include "outside/menu/launcher.h"
#include "platform/console_headless.h"
#include "platform/env.h"
#include "platform/files.h"
#include "platform/group_journal.h"
#include "platform/run_error.h"
#include "records/coding.h"
#include "records/menu_con.h"
#include "records/record_file.h"

namespace {

// What a save of this terminal cut short left for the terminal's own files, in the
// data directory of the launcher's company (when "menu.con" names one), is made first.
void FinishCompanysTerminalFiles(const outside::LauncherSettings& settings,
                                 frame::Session& session) {
  auto file = records::RecordFile<records::MenuConRecord>::OpenIfExists(
      records::kMenuCon, platform::Access::kRead, platform::Deny::kWrite);
  records::MenuConRecord rec;
  if (!file.Read(settings.company[0] - '0', &rec)) return;
  file.Close();
  const std::string dir = rec.DataDirectory();
  if (dir.empty() || !platform::TheEnv().files->IsDirectory(dir)) return;
  session.data_dir = frame::DirectoryPrefix(dir);
  platform::SetJournalDataDirectory(session.data_dir);
  frame::FinishTerminalFiles(session.data_dir, settings.terminal_suffix);
}

// The launcher's run, ended as the suite's programs end theirs. It holds the terminal's
// claim throughout and hands it down to the programs it starts, so that anything else
// started on the same suffix meanwhile, a second launcher or a program, is refused.
// `given`: the suffix of the command line, empty when none was given.
int RunToTheEnd(outside::LauncherSettings settings, const std::string& given,
                frame::Session& session) {
  int status = frame::kExitNormal;
  try {
    frame::SetJournalPlaces();
    // The folder is run only once its installation is whole, and as the terminal it was
    // installed as: anything else would write another terminal's records.
    outside::RefuseAnInstallationCutShort();
    settings.terminal_suffix = outside::TerminalToRunAs(given, settings.company);
    session.launch.terminal_suffix = settings.terminal_suffix;
    frame::ClaimTerminal(session);
    // A folder installed by set-up gets its company list before anything reads it.
    outside::MakeCompanyListFromInstallation();
    FinishCompanysTerminalFiles(settings, session);
    outside::RunLauncher(settings);
    frame::SetColours(frame::kPlainColours);
    frame::Con().Clear();
  } catch (const platform::ProgramEnd& end) {
    status = end.status;
  }
  status = frame::EndRun(session, status);
  if (status == frame::kExitRefused && !session.refused_because.empty()) {
    // The refusal's box goes with the screen at the key: the shell that started the
    // launcher keeps a line saying why.
    frame::Con().Suspend();
    std::fprintf(stderr, "menu: %s\n", session.refused_because.c_str());
  }
  platform::HandDownClaim(nullptr);
  session.terminal_claim.reset();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  outside::LauncherSettings settings;
  // As a command tail, a suffix of blanks alone is none.
  const std::string given =
      argc > 1 ? std::string(records::TrimRight(frame::NormaliseLaunchLine(argv[1])))
               : std::string();
  if (argc > 2) settings.company = argv[2];
  if (argc > 3 || (!given.empty() && !frame::ValidTerminalSuffix(given)) ||
      !outside::ValidCompanyRecord(settings.company)) {
    std::fprintf(stderr,
                 "usage: menu [terminal-suffix [company]]\n"
                 "  terminal-suffix: three letters or digits (default: the one termin.dat\n"
                 "    names, else 001)\n"
                 "  company: its record in menu.con, 1 to 9 (default 1)\n");
    return 2;
  }

  frame::Session& session = frame::TheSession();
  session.rules.name = "menu";
  session.launch.terminal_suffix = given.empty() ? settings.terminal_suffix : given;
  session.launch.menu_con_record = settings.company;
  frame::InstallHandleRunError(frame::HandlerKind::kReference);
  try {
    return RunToTheEnd(settings, given, session);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "menu: %s\n", e.what());
    return frame::kExitUnforeseen;
  }
}
