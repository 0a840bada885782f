// debtvw: accounts receivable. Every account owing money with its aging buckets, its
// unpaid invoices and their lines, the customer's notes, and the full account listing.
#include "enquiries/debtvw/accounts_main.h"
#include "enquiries/debtvw/menus.h"
#include "frame/popup_menu.h"
#include "frame/program_rules.h"
#include "frame/startup.h"

int main(int argc, char** argv) {
  frame::InstallMenuTable(debtvw::AccountsMenus());
  return frame::RunProgram(frame::kDebtvwRules, argc, argv, debtvw::AccountsMain);
}
