#include "frame/screen_kit.h"
#include "platform/shared_file.h"
#include "platform/staged_save.h"
#include "records/menu_con.h"
#include "records/numeric.h"
#include "records/printer_settings.h"
#include "records/record_file.h"
#include "setup/kit/setup_kit.h"
#include "setup/setbiz/setbiz.h"

namespace setbiz {
namespace {

// The company's record of "menu.con" must be there before the owner's details change,
// since the save renames the company in it.
void CheckMenuConRecord(const frame::Session& session) {
  auto file = records::RecordFile<records::MenuConRecord>::OpenIfExists(
      records::kMenuCon, platform::Access::kRead, platform::Deny::kWrite);
  if (!file.is_open()) setup::StopForFile(setup::kCannotFindFile, "MENU.CON", frame::kMessageColours);
  const int64_t n = records::NumericValueRounded(session.launch.menu_con_record);
  if (n < 1 || n > file.Count()) {
    setup::StopForFile(setup::kFileIncomplete, "MENU.CON", frame::kMessageColours);
  }
}

}  // namespace

void SetupMain(frame::Session& session) {
  const std::string& mode = session.launch.setup_mode;
  if (mode == "1" || mode == "2") {
    if (mode == "1" && setup::IsRootDirectory(setup::CurrentDirectory())) {
      setup::ShowRootRefusal(frame::kMessageColours);
      return;
    }
    // What an earlier installation on this terminal left cut short, before anything of it
    // is read.
    setup::RecoverSetupFiles(TerminalFilesOfInstallation());
    const Installed installed = OwnerScreen(session, ScreenMode::kInstall);
    if (installed.trading_name.empty()) return;
    if (mode == "2") {
      setup::RegisterWithKemo6(session, installed.trading_name, installed.data_dir,
                               installed.dos_dir, '2', '0', frame::kMessageColours);
    }
    records::WriteDefaultPrintTer();
    // The installation's last act: its journal's removal.
    Installation installation = installed.installation;
    installation.End();
  } else if (mode == "5" || mode == "6") {
    std::string dos_dir;
    const std::string data_dir = setup::KemoConDataDirectory(session.launch.menu_con_record,
                                                             frame::kMessageColours, &dos_dir);
    if (mode == "5") CheckMenuConRecord(session);
    OwnerScreen(session, mode == "5" ? ScreenMode::kOwner : ScreenMode::kMessages, data_dir,
                dos_dir);
  }
}

}  // namespace setbiz
