// dockets: delivery dockets at the counter. Lines are entered on the docket entry
// screen, stock goes out as each line is saved, and the customer section accepts or
// aborts the docket.
#include "counter/dockets/docket.h"
#include "counter/dockets/menus.h"
#include "frame/popup_menu.h"
#include "frame/program_rules.h"
#include "frame/startup.h"

int main(int argc, char** argv) {
  frame::InstallMenuTable(dockets::DocketsMenus());
  return frame::RunProgram(frame::kDocketsRules, argc, argv, dockets::DocketsMain);
}
