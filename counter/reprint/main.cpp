// reprint: delivery dockets, return dockets, invoices and purchase orders printed
// again by their numbers, from the data files, which it only reads.
#include "counter/reprint/menus.h"
#include "counter/reprint/reprint.h"
#include "frame/popup_menu.h"
#include "frame/program_rules.h"
#include "frame/startup.h"

int main(int argc, char** argv) {
  frame::InstallMenuTable(reprint::ReprintMenus());
  return frame::RunProgram(frame::kReprintRules, argc, argv, reprint::ReprintMain);
}
