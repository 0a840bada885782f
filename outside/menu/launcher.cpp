#include "outside/menu/launcher.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frame/edit_field.h"
#include "frame/handoff.h"
#include "frame/popup_menu.h"
#include "frame/screen_kit.h"
#include "frame/session.h"
#include "frame/startup.h"
#include "outside/kit/launch_lines.h"
#include "outside/kit/user_number.h"
#include "outside/menu/company_list.h"
#include "outside/menu/installation.h"
#include "platform/env.h"
#include "platform/run_error.h"
#include "records/coding.h"
#include "records/menu_con.h"
#include "records/record_file.h"

namespace outside {
namespace {

constexpr std::string_view kTitle = "Main Menu";
constexpr int kProgramMenu = 1;
constexpr int kSetupMenu = 2;

// The programs' menu, one item per program in the order of SuitePrograms().
struct ProgramMenuTable {
  std::vector<std::string> labels;
  std::vector<frame::MenuItem> items;
  std::array<frame::MenuDef, 1> defs;
};

const ProgramMenuTable& ProgramMenu() {
  static const ProgramMenuTable table = [] {
    ProgramMenuTable t;
    const auto programs = SuitePrograms();
    for (const SuiteProgram& p : programs) {
      t.labels.push_back(" " + records::PadTo(p.name, 9) + " " + records::PadTo(p.description, 24));
    }
    for (size_t i = 0; i < programs.size(); ++i) {
      t.items.push_back({5 + static_cast<int>(i), 23, t.labels[i], programs[i].help});
    }
    const int bottom = 5 + static_cast<int>(programs.size());
    t.defs[0] = {kProgramMenu, t.items, {4, 21, bottom, 60}};
    return t;
  }();
  return table;
}

// The jobs of the set-up programs; the last one also registers the terminal with the
// other edition through `kemo6`.
constexpr frame::MenuItem kSetupItems[] = {
    {11, 27, " Install Company on this Terminal ",
     "Register this terminal with the company and write its printer settings"},
    {12, 27, " Owner's Details                  ", "Change the owner's details"},
    {13, 27, " Invoice Messages                 ", "Change the messages printed on invoices"},
    {14, 27, " Install and Register with KEMO6  ",
     "Install the company, then register this terminal with the other edition"},
};
constexpr char kSetupModes[] = {'1', '5', '6', '2'};
constexpr frame::MenuDef kSetupMenuDefs[] = {{kSetupMenu, kSetupItems, {10, 25, 15, 62}}};

std::string BusinessName(const std::string& company) {
  auto file = records::RecordFile<records::MenuConRecord>::OpenIfExists(
      records::kMenuCon, platform::Access::kRead, platform::Deny::kWrite);
  records::MenuConRecord rec;
  const int32_t n = company.empty() ? 0 : company[0] - '0';
  if (!file.Read(n, &rec)) return {};
  return std::string(records::TrimRight(rec.business_name));
}

void DrawMenuScreen(const std::string& date_text, const std::string& business,
                    const std::string& user_text, const LauncherSettings& settings) {
  frame::SetColours(frame::kPlainColours);
  frame::Con().Clear();
  frame::TitleBar(kTitle, date_text);
  frame::SetColours(frame::kPanelColours);
  frame::DrawBox(2, 1, 24, 80);
  frame::SetColours(frame::kHeadingColours);
  const std::string company =
      business.empty() ? "Company " + settings.company + " is not set up in MENU.CON" : business;
  frame::CentreText(
      3, " " + company + "   User " + user_text + "   Terminal " + settings.terminal_suffix + " ");
}

// A line at the foot of the screen that stays until the next key.
void ShowProblem(const std::string& text) {
  frame::SetColours(frame::kMessageColours);
  frame::DrawBox(21, 10, 23, 71);
  frame::CentreText(22, text);
  frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg,
                      "Press any key to continue");
  frame::WaitForKey();
}

class Launcher {
 public:
  explicit Launcher(const LauncherSettings& settings)
      : settings_(settings), business_(BusinessName(settings.company)) {}

  void Run() {
    for (;;) {
      const std::optional<int> user = AskUserNumber(kTitle, ShownDate());
      if (!user) return;
      user_no_ = *user;
      ProgramsMenu();
    }
  }

 private:
  void ProgramsMenu() {
    const ProgramMenuTable& menu = ProgramMenu();
    int current = 1;
    for (;;) {
      DrawMenuScreen(ShownDate(), business_, frame::UserNoText(static_cast<int16_t>(user_no_)),
                     settings_);
      const std::string choice = frame::PopupMenu(menu.defs, kProgramMenu, current);
      if (frame::IsMenuEsc(choice)) return;
      Start(SuitePrograms()[static_cast<size_t>(current - 1)]);
    }
  }

  // The date text is taken from the clock for every start, so that a launcher left
  // running overnight starts the next day's programs with the next day's date.
  static std::string Today() { return DateText(platform::TheEnv().clock->Now()); }
  // The date on the screen, as the programs show it from their upper-cased launch lines.
  static std::string ShownDate() { return frame::UpperCase(Today()); }

  void Start(const SuiteProgram& program) {
    const std::string date_text = Today();
    const std::string line =
        BuildLaunchLine(user_no_, settings_.company, date_text, settings_.terminal_suffix);
    switch (program.kind) {
      case LaunchKind::kPlain:
        Run(program.name, line);
        break;
      case LaunchKind::kEnquiry: {
        // A part chosen there with "PART TO DOCKET" comes back in "menu1-5." + suffix
        // and starts a new delivery docket with it.
        const std::string answer =
            frame::RunPicker(program.name, line + "1",
                             std::string(frame::kLauncherHandOff) + settings_.terminal_suffix,
                             /*work_kept=*/false);
        if (const std::optional<std::string> code = PartForDocket(answer)) {
          Run("dockets", line + *code);
        }
        break;
      }
      case LaunchKind::kSetup: {
        int item = 1;
        const std::string choice = frame::PopupMenu(kSetupMenuDefs, kSetupMenu, item);
        if (frame::IsMenuEsc(choice)) return;
        Run(program.name, BuildSetupLaunchLine(user_no_, kSetupModes[item - 1], settings_.company,
                                               date_text, settings_.terminal_suffix));
        break;
      }
    }
  }

  void Run(std::string_view program, const std::string& line) {
    if (!frame::StartAndWait(program, line)) {
      ShowProblem("The program " + std::string(program) + " was not found");
    }
    // A set-up program may have installed a company in this folder, or renamed it. The
    // folder runs on only while its installation is whole and names this terminal.
    RefuseAnInstallationCutShort();
    TerminalToRunAs(settings_.terminal_suffix, settings_.company);
    MakeCompanyListFromInstallation();
    business_ = BusinessName(settings_.company);
  }

  const LauncherSettings settings_;
  std::string business_;
  int user_no_ = 0;
};

}  // namespace

void RunLauncher(const LauncherSettings& settings) { Launcher(settings).Run(); }

}  // namespace outside
