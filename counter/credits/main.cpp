// credits: goods back into stock against a delivery docket, and money credited to a
// customer, each as a return with its credit invoice and printed return docket.
#include "counter/credits/credits.h"
#include "counter/credits/menus.h"
#include "frame/popup_menu.h"
#include "frame/program_rules.h"
#include "frame/startup.h"

int main(int argc, char** argv) {
  frame::InstallMenuTable(credits::CreditsMenus());
  return frame::RunProgram(frame::kCreditsRules, argc, argv, credits::CreditsMain);
}
