// sitenr: the job sites of each customer; also the job picker of the other programs.
#include "frame/popup_menu.h"
#include "frame/program_rules.h"
#include "frame/startup.h"
#include "setup/sitenr/menus.h"
#include "setup/sitenr/sitenr.h"

int main(int argc, char** argv) {
  frame::InstallMenuTable(sitenr::JobSiteMenus());
  return frame::RunProgram(frame::kSitenrRules, argc, argv, sitenr::JobSiteStart);
}
