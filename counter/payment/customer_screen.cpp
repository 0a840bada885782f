// The customer loop of payment: the payment screen, the customer selection through the
// outside customer picker, and one pass per customer up to the allocation.
#include "counter/payment/allocate.h"
#include "counter/payment/payment.h"
#include "frame/edit_field.h"
#include "frame/handoff.h"
#include "frame/pictures.h"
#include "frame/screen_kit.h"
#include "frame/session.h"
#include "frame/settings_files.h"
#include "records/account_total.h"
#include "records/numeric.h"

namespace payment {

namespace {

constexpr frame::ColourPair kValueColours{15, 1};
constexpr std::string_view kMoneyPicture = "########.##";

// One pass over one customer, from the account copy to the end of the payment. True
// when the same customer's pass is to start again (the list was overtaken).
bool PayCustomer(frame::Session& session, const std::string& code) {
  // Made anew on each call, so a pass started again works from freshly read figures and not from
  // those of the overtaken one.
  CustomerPass pass;
  pass.code = code;
  // Without a copy of the account there is nothing to pay against; false leads back to the
  // customer selection.
  if (!CopyAccountTotal(session, code, &pass.account)) return false;
  pass.has_account = true;
  FindLastPayment(session.data_dir, pass);
  LookUpCustomer(session.data_dir, pass);
  // The screen is drawn from the pass, so the lookups that are given the pass run before it.
  DrawPaymentScreen(session, pass);
  if (pass.no_credit_account) FindDepositFigures(session.data_dir, pass);
  // A total owing that holds no money is a damaged record, not an account with nothing
  // to pay.
  if (!records::IsStoredMoney(pass.account.total_owing_cents)) {
    std::string problem(frame::kFileDamaged);
    problem += records::kAccountTot;
    ShowNotSaved(problem, "Payment Not Saved - Press a Key");
    return false;
  }
  if (pass.total_owing_cents() == 0) {
    ShowRefusal("     Nothing to Pay      ", "    For This Customer    ");
    return false;
  }
  if (!EnterAmount(pass)) return false;
  if (!AcceptPayment()) return false;
  // A payment of the whole total leaves nothing to choose, so it is shared automatically. With
  // 100.00 owing, 10000 cents is automatic and 6000 is shared by hand.
  const bool automatic = pass.amount_cents == pass.total_owing_cents();
  // The list is built for the same code and amount that AllocatePayment is then given; the two
  // calls must stay in step.
  if (!BuildAllocationList(session, code, pass.amount_cents)) return false;
  const PaymentOutcome outcome =
      AllocatePayment(session, automatic ? AllocationMode::kAutomatic : AllocationMode::kByHand,
                      pass.deposit_taken_cents, code, pass.amount_cents);
  // Only a changed list asks for another pass; every other outcome ends this customer.
  return outcome == PaymentOutcome::kListChanged;
}

}  // namespace

// The record keeps cents as a double; whole cents make the tests against zero and against the
// amount paid exact.
int64_t CustomerPass::total_owing_cents() const { return StoredCents(account.total_owing_cents); }

// A save left unfinished is reported before the first new payment can be entered.
void PaymentMain(frame::Session& session) {
  ReportUnfinishedSave(session);
  CustomerPaymentScreen(session);
}

// Each turn starts from a blank screen and handles one customer. An empty code, which the
// selection gives on Esc, is the way out.
void CustomerPaymentScreen(frame::Session& session) {
  for (;;) {
    const CustomerPass empty;
    DrawPaymentScreen(session, empty);
    const std::string code = PaymentCustomerSection(session, empty);
    if (code.empty()) return;
    // The work is all in the condition: the same customer is taken again for as long as
    // PayCustomer finds the list overtaken.
    while (PayCustomer(session, code)) {
    }
  }
}

// Draws the whole screen from the pass alone and reads no files, so an empty pass gives the blank
// form. Labels and lines come first, then the values in their own colour.
void DrawPaymentScreen(const frame::Session& session, const CustomerPass& pass) {
  platform::Console& con = frame::Con();
  frame::SetColours(frame::kPlainColours);
  con.Clear();
  frame::TitleBar("Customer Payment Section", session.launch.date_text);
  frame::SetColours(frame::kPanelColours);
  frame::DrawBox(2, 1, 11, 80);
  frame::DrawBox(12, 1, 24, 80);
  // Rows 6 and 7 have no label: the address runs over rows 5 to 7 as street, suburb and state.
  const std::pair<int, std::string_view> left[] = {{3, "Customer Code:"},    {4, "Customer Name:"},
                                                   {5, "Customer Address:"}, {8, "Postcode"},
                                                   {9, "Phone No:"},         {10, "Fax No.:"}};
  for (const auto& [row, label] : left) PrintAt(row, 2, label);
  PrintAt(3, 56, "Date L/Paid.:");
  PrintAt(4, 56, "Amt  L/Paid.:");
  const std::string_view buckets[] = {
      "Current:", "30 Days:", "60 Days:", "90 Days:", "Total Owing.:"};
  for (int i = 0; i < 5; ++i) PrintAt(6 + i, 56, buckets[i]);
  for (int row = 3; row <= 10; ++row) {
    PrintAt(row, 24, "\xB3");
    PrintAt(row, 55, "\xB3");
  }
  PrintAt(11, 24, "\xC1");
  PrintAt(11, 55, "\xC1");
  // Drawn after the upright lines because it replaces the one at row 5, column 55. Its 26
  // characters reach column 80, the box's right edge, and part the last payment from the balances.
  PrintAt(5, 55, "\xC3" + std::string(24, '\xC4') + "\xB4");

  frame::SetColours(kValueColours);
  // The order here is the row order and must match the labels: the postcode is at index 5, so it
  // lands on row 8.
  const std::string* values[] = {&pass.code,  &pass.name,     &pass.street, &pass.suburb,
                                 &pass.state, &pass.postcode, &pass.phone,  &pass.fax};
  for (int i = 0; i < 8; ++i) PrintAt(3 + i, 25, *values[i]);
  PrintAt(3, 70, pass.last_paid_text);
  PrintAt(4, 69, frame::FormatCents(kMoneyPicture, pass.last_paid_cents));
  const records::AccountTotalRecord& a = pass.account;
  const double amounts[] = {a.current_cents, a.days30_cents, a.days60_cents, a.days90_cents,
                            a.total_owing_cents};
  // PayCustomer tests the stored total only after this drawing, so the doubles go to
  // FormatStoredCents as they are and not through total_owing_cents.
  for (int i = 0; i < 5; ++i) {
    PrintAt(6 + i, 69, frame::FormatStoredCents(kMoneyPicture, amounts[i]));
  }
}

// Asks until the picker gives a customer or Esc is pressed. The result is a code padded to 10
// characters, or an empty string for Esc.
std::string PaymentCustomerSection(frame::Session& session, const CustomerPass& pass) {
  platform::Console& con = frame::Con();
  for (;;) {
    frame::SetColours(frame::kInputColours);
    frame::DrawBox(19, 20, 23, 60);
    CentreFramedText(19, " CUSTOMER SECTION ");
    frame::CentreText(20, "E.g. SMI to start at SMITH");
    frame::CentreText(21, " Press [ENTER] to Start at begining");
    frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg,
                        "Type in the first part of CUSTOMER CODE press [ENTER]   [ESC] to Quit");
    frame::SetColours(frame::kInputColours);
    frame::DrawBox(16, 35, 18, 46);
    PrintAt(17, 36, std::string(10, ' '));
    platform::Key key = frame::WaitFirstKey(17, 36);
    // Keys that can't begin a text are refused here, so EditField is entered only with a key it
    // can start from.
    while (key != platform::kKeyEsc && !frame::StartsTyping(key)) {
      con.Beep();
      key = frame::WaitFirstKey(17, 36);
    }
    if (key == platform::kKeyEsc) return {};
    const std::string typed = frame::UpperCase(frame::EditField(17, 36, "", key, 10));
    if (frame::IsBlank(typed)) {
      con.Beep();
      continue;
    }
    const std::string line = frame::PickerLaunchBase(session, "0000") + "3" + typed;
    const std::string code = frame::AnswerPadded(
        frame::RunPicker("customer", line, session.WorkFile(frame::kPickerHandOff)), 10);
    // A blank answer means no customer was chosen. The outside picker has run in between, so the
    // screen is drawn whole before asking again.
    if (!frame::IsBlank(code)) return code;
    DrawPaymentScreen(session, pass);
  }
}

}  // namespace payment
