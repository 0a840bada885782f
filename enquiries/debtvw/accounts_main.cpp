// The main menu of debtvw: the accounts owing browsed, or the account listing printed.
#include "enquiries/debtvw/accounts_main.h"

#include <string>

#include "enquiries/debtvw/account_listing.h"
#include "enquiries/debtvw/menus.h"
#include "enquiries/debtvw/views.h"
#include "enquiries/debtvw/work_copies.h"
#include "frame/activity_log.h"
#include "frame/popup_menu.h"

namespace debtvw {

void AccountsMain(frame::Session& session) {
  int item = 1;  // kept between passes
  for (;;) {
    const std::string result = frame::PopupMenu(kMainMenu, item);
    if (frame::IsMenuEsc(result)) return;
    if (result.starts_with("1.")) {
      frame::WriteLogRecord(session.data_dir, session.launch.user_no,
                            "Checked Account details for all Customers");
      AccountsOwingCopy(session);
      AccountBrowse(session);
    } else if (result.starts_with("2.")) {
      AccountsOwingCopy(session);
      AccountListing(session);
    }
  }
}

}  // namespace debtvw
