// enquiry: the part search by category, and the product and category picker of the
// launcher, dockets and shelfchk.
#include "frame/popup_menu.h"
#include "frame/program_rules.h"
#include "frame/startup.h"
#include "stock/enquiry/menus.h"
#include "stock/enquiry/part_search.h"

int main(int argc, char** argv) {
  frame::InstallMenuTable(enquiry::PartSearchMenus());
  return frame::RunProgram(frame::kEnquiryRules, argc, argv, enquiry::PartSearchMain);
}
