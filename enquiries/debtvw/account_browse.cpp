// The list of accounts owing, the account panel with its menu, and the ways from there
// to the customer's unpaid invoices, invoice lines and notes.
#include <string>

#include "enquiries/debtvw/account_notes.h"
#include "enquiries/debtvw/menus.h"
#include "enquiries/debtvw/views.h"
#include "enquiries/debtvw/work_copies.h"
#include "enquiries/engine/full_view.h"
#include "frame/activity_log.h"
#include "frame/popup_menu.h"
#include "frame/screen_kit.h"
#include "records/account_total.h"
#include "records/coding.h"

namespace debtvw {

namespace {

using records::AccountTotalRecord;

// The values are the item numbers that PopupMenu leaves for the switch in AccountMenu, so they
// must follow the order of the items in kAccountMenu.
enum AccountItem {
  kForward = 1,
  kBackward = 2,
  kUnpaidInvoices = 3,
  kInvoicesThatMatch = 4,
  kNotes = 5,
};

// The name is padded before it is cut, so that a short one still fills its 19 places and the
// amounts stay under their headings. The fourth column adds the 60 and 90 day amounts: 1000 and
// 250 cents are shown as one sum of 1250.
std::string AccountLine(const AccountTotalRecord& a) {
  return records::PadTo(a.customer_code, 10) + " " + records::PadTo(a.customer_name, 30).substr(0, 19) +
         " " + Money(a.current_cents) + " " + Money(a.days30_cents) + " " +
         Money(a.days60_cents + a.days90_cents) + " " + Money(a.total_owing_cents);
}

void DrawAccountScreen(const frame::Session& session) {
  DrawListScreen(session, "Accounts Receivable Matching Your Search Requirements", 2, "",
                 "Customer Name                    Current     30 days  60 days & over    Total");
}

void DrawPanelFrame() {
  auto& con = frame::Con();
  frame::SetColours(frame::kPanelColours);
  frame::DrawBox(12, 1, 24, 80);
  static constexpr struct {
    int row, column;
    const char* text;
  } kLabels[] = {{13, 2, "Customer Code:"},     {14, 2, "Customer Name:"},
                 {15, 2, "Customer Address:"},  {17, 2, "State & Phone No.:"},
                 {18, 2, "Postcode & Fax No:"}, {17, 33, "Ph:"},
                 {18, 33, "Fx:"},               {19, 2, "Current:"},
                 {20, 2, "30 Days:"},           {21, 2, "60 Days:"},
                 {22, 2, "90 Days:"},           {23, 2, "Total Owing.:"}};
  for (const auto& l : kLabels) {
    con.Locate(l.row, l.column);
    con.Print(l.text);
  }
  // Two upright rules run from row 13 to row 23, inside the box, and end in a joining character on
  // its bottom border at row 24.
  for (int column : {24, 55}) {
    for (int row = 13; row <= 23; ++row) {
      con.Locate(row, column);
      con.Print("\xB3");
    }
    con.Locate(24, column);
    con.Print("\xC1");
  }
}

// Called again for every account stepped to, with the frame left standing; code and name are
// padded so that they cover the ones shown before.
void ShowPanelValues(enquiry::FullView& view, const AccountTotalRecord& a) {
  const enquiry::PartyDetails& c =
      view.memory().Customer(view.session(), records::PadTo(a.customer_code, 10));
  frame::SetColours(frame::kMenuColours);
  view.Put(13, 25, records::PadTo(a.customer_code, 10));
  view.Put(14, 25, records::PadTo(a.customer_name, 30));
  view.Put(15, 25, c.street);
  view.Put(16, 25, c.suburb);
  view.Put(17, 25, c.state);
  view.Put(18, 25, c.postcode);
  view.Put(17, 37, c.phone);
  view.Put(18, 37, c.fax);
  view.Put(19, 27, Money(a.current_cents));
  view.Put(20, 27, Money(a.days30_cents));
  view.Put(21, 27, Money(a.days60_cents));
  view.Put(22, 27, Money(a.days90_cents));
  view.Put(23, 27, Money(a.total_owing_cents));
}

// kList means the account list is still open and needs only redrawing. kRestart means it has been
// closed, and AccountBrowse must open it anew before reading from it.
enum class AfterMenu { kList, kRestart };

// The customer's unpaid invoice totals, and the lines of the invoices chosen there.
void UnpaidInvoices(const frame::Session& session, const std::string& code) {
  frame::WriteLogRecord(session.data_dir, session.launch.user_no,
                        "Checked Unpaid Invoices for Cust " + code);
  // The totals are copied once for this customer, and the loop then moves between the two views: a
  // chosen invoice opens its lines, and leaving those leads back to the totals until no invoice is
  // chosen.
  UnpaidTotalsCopy(session, code);
  while (UnpaidInvoiceView(session)) {
    if (!InvoiceLineView(session)) break;  // an invoice without lines: back to the accounts
  }
}

// The panel and menu 2 of the account under the bar.
AfterMenu AccountMenu(const frame::Session& session, WorkList<AccountTotalRecord>& accounts,
                      enquiry::ListWindow& list) {
  enquiry::LookupMemory memory;
  enquiry::FullView view(session, memory);
  DrawPanelFrame();
  ShowPanelValues(view, accounts.Read(list.current()));
  int item = 1;
  for (;;) {
    if (frame::IsMenuEsc(frame::PopupMenu(kAccountMenu, item))) {
      list.Settle();
      return AfterMenu::kList;
    }
    // Read afresh on each round because Step may have moved the bar. The record and the code are
    // held as copies of their own, so the code can still be used after accounts is closed below.
    const AccountTotalRecord account = accounts.Read(list.current());
    const std::string code = records::PadTo(account.customer_code, 10);
    switch (item) {
      case kForward:
      case kBackward:
        // The values are drawn again only when Step reports true; otherwise the panel already
        // shows the right account.
        if (Step(list, item == kForward)) {
          ShowPanelValues(view, accounts.Read(list.current()));
        }
        break;
      case kUnpaidInvoices:
        // The account list is closed before the next work copy is made. From here on the list
        // window must not draw, since its line function reads from accounts; returning kRestart
        // sees to that.
        list.Settle();
        accounts.Close();
        UnpaidInvoices(session, code);
        return AfterMenu::kRestart;
      case kInvoicesThatMatch:
        list.Settle();
        accounts.Close();
        frame::WriteLogRecord(session.data_dir, session.launch.user_no,
                              "Checked Invoice Details for Cust " + code);
        InvoiceLineCopy(session, code, LineCopy::kCustomerUnpaid);
        InvoiceLineView(session);
        return AfterMenu::kRestart;
      case kNotes:
        // Notes leave the account list open, so the menu carries on with the same account,
        // starting again from its first item.
        AccountNotes(session, account);
        item = 1;
        break;
      default:
        break;
    }
  }
}

// "RETURN TO ACCOUNTS MENU": true for "Y".
bool AskReturn() {
  // Any key but Y, in either case, counts as no, Esc included.
  auto& con = frame::Con();
  frame::SetColours(frame::kMessageColours);
  frame::DrawBox(10, 25, 13, 56);
  frame::CentreText(10, "\xB4 RETURN TO ACCOUNTS MENU \xC3");
  frame::CentreText(11, "Return to Accounts Menu");
  frame::CentreText(12, "[Y] = YES");
  frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg,
                      "Press the <Y> key to Return to Accounts Menu or any other key to remain here");
  const platform::Key key = con.WaitKey();
  return key.ch == 'Y' || key.ch == 'y';
}

}  // namespace

// Each round of the outer loop opens the account list and builds a new window over it, while top
// carries the bar's row across: leaving at row 7 makes the next round shift by 6. An empty list
// ends the browse at once.
void AccountBrowse(const frame::Session& session) {
  int32_t top = 1;
  for (;;) {
    WorkList<AccountTotalRecord> accounts(session, kAccountList);
    if (accounts.count() == 0) return;
    // The line function holds accounts by reference, so accounts must be declared before the
    // window and outlive it.
    enquiry::ListWindow list(accounts.count(),
                             [&](int32_t r) { return AccountLine(accounts.Read(r)); });
    list.Shift(top - 1);
    bool restart = false;
    DrawAccountScreen(session);
    list.DrawPage();
    while (!restart) {
      if (list.Run() == enquiry::ListWindow::Exit::kEnter) {
        restart = AccountMenu(session, accounts, list) == AfterMenu::kRestart;
        if (!restart) {
          DrawAccountScreen(session);
          list.DrawPage();
        }
        continue;
      }
      if (AskReturn()) {
        // The work list is deleted only on this way out, after a yes.
        accounts.Delete();
        return;
      }
      // A no also goes through a restart, which draws the whole screen again over the question
      // box.
      restart = true;
    }
    top = list.current();
  }
}

}  // namespace debtvw
