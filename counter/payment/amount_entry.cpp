// The amount entry of the payment screen: the deposit used (customers without a credit
// account who still have dockets out), the amount received, and the question that
// saves the payment.
#include <optional>

#include "counter/payment/payment.h"
#include "frame/edit_field.h"
#include "frame/money.h"
#include "frame/pictures.h"
#include "frame/screen_kit.h"
#include "frame/session.h"

namespace payment {

namespace {

// A 12-character label and these 10 characters fill the 22 columns inside the side boxes, such as
// columns 57 to 78.
constexpr std::string_view kDepositPicture = "#######.##";
constexpr std::string_view kMoneyPicture = "########.##";
constexpr int kMoneyLength = 11;

// How one round of entry ended: kDone keeps the amounts, kEsc gives up the payment, kAgain makes
// EnterAmount run the whole round afresh, deposit included.
enum class Step { kDone, kEsc, kAgain };

void ShowPaidTooMuch(CustomerPass& pass) {
  pass.amount_cents = 0;
  ShowRefusal("       Paid To Much      ", "   Redo The Amount Paid  ");
}

// A money field of 11 at (row, col). The amount in cents; nothing, with *step set, when
// the entry ends (Esc first) or starts again (an empty or invalid text).
std::optional<int64_t> MoneyField(int row, int col, Step* step) {
  platform::Console& con = frame::Con();
  frame::SetColours(frame::kInputColours);
  PrintAt(row, col, std::string(kMoneyLength, ' '));
  const platform::Key key = frame::WaitFirstKey(row, col);
  if (key == platform::kKeyEsc) {
    *step = Step::kEsc;
    return std::nullopt;
  }
  std::string text;
  // A first key that starts no typing leaves the text empty, which the blank test below turns into
  // a beep and a new round.
  if (frame::StartsTyping(key)) {
    text = frame::UpperCase(frame::EditField(row, col, "", key, kMoneyLength));
  }
  *step = Step::kAgain;
  if (frame::IsBlank(text)) {
    con.Beep();
    return std::nullopt;
  }
  const frame::MoneyEntry entry = frame::ParseMoney(kMoneyLength, text);
  if (!entry.ok) {
    ShowNumbersOnly();
    return std::nullopt;
  }
  // *step still holds kAgain here, so a caller may read it only when no amount came back.
  return entry.cents;
}

void DrawAmountBoxes() {
  frame::SetColours(frame::kPanelColours);
  frame::DrawBox(12, 1, 24, 80);
  frame::DrawBox(13, 29, 15, 55);
  frame::CentreText(14, "Amount Paid $         ");
  frame::SetColours(frame::kInputColours);
  frame::DrawBox(16, 25, 20, 56);
  CentreFramedText(16, " AMOUNT PAID ");
  frame::CentreText(17, "E.g. 100 for $100:00");
  frame::CentreText(18, "E.g. 100.50 for $100:50");
  frame::CentreText(19, "Esc to Quit");
  frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg,
                      "Fill in this choice Max =99999999.99   [ESC] to Quit");
}

// One round: the deposit first, then the money received. On kDone, amount_cents is at most the
// total owing and already includes the deposit used towards it.
Step TryAmount(CustomerPass& pass) {
  DrawAmountBoxes();
  // A round started again must not count the deposit typed in the round before.
  pass.deposit_taken_cents = 0;
  const int64_t total = pass.total_owing_cents();
  const int64_t held = pass.deposit_held_cents;
  Step step = Step::kDone;
  if (held != 0) {
    frame::SetColours(frame::kMessageColours);
    frame::DrawBox(14, 56, 23, 79);
    PrintAt(15, 57, "Deposit Held" + frame::FormatCents(kDepositPicture, held));
    if (pass.dockets_owing) {
      PrintAt(17, 57, "Dockets still Owing");
      PrintAt(18, 57, "Deposit Can Remain");
      PrintAt(20, 57, "Deposit to be Taken");
      PrintAt(21, 57, "Dep Taken ");
      const std::optional<int64_t> taken = MoneyField(21, 68, &step);
      if (!taken) return step;
      // A deposit is used only as far as the deposit records hold it, and only towards
      // what is owed.
      if (*taken > total || *taken > held) {
        ShowPaidTooMuch(pass);
        return Step::kAgain;
      }
      pass.deposit_taken_cents = *taken;
      frame::SetColours(frame::kMessageColours);
      PrintAt(21, 57, "Dep Taken   " + frame::FormatCents(kDepositPicture, *taken));
      PrintAt(22, 57, "Remaining   " + frame::FormatCents(kDepositPicture, held - *taken));
    } else {
      PrintAt(17, 57, "No Dockets Owing");
      PrintAt(18, 57, "Deposit To be Repaid");
      PrintAt(20, 57, "Total Owing " + frame::FormatCents(kDepositPicture, total));
      PrintAt(21, 57, "Deposit     " + frame::FormatCents(kDepositPicture, held));
      PrintAt(22, 57, "Owing       " + frame::FormatCents(kDepositPicture, total - held));
    }
  }
  // With dockets out, only the part of the deposit typed above counts. Owing 100.00 with 30.00
  // held, 20.00 taken and 80.00 typed make an amount of 10000 cents.
  if (pass.dockets_owing) {
    const std::optional<int64_t> typed = MoneyField(14, 44, &step);
    if (!typed) return step;
    pass.amount_cents = pass.deposit_taken_cents + *typed;
  } else if (held >= total) {
    // The deposit covers everything, so no money is typed. With 150.00 held against 100.00 owing,
    // deposit_taken_cents is 15000, amount_cents is 10000, and the box shows 50.00 to pay back.
    pass.deposit_taken_cents = held;
    pass.amount_cents = total;
    frame::SetColours(frame::kMessageColours);
    PrintAt(14, 44, frame::FormatCents(kMoneyPicture, pass.amount_cents));
    frame::DrawBox(14, 2, 23, 25);
    PrintAt(15, 3, "Pay Deposit " + frame::FormatCents(kDepositPicture, held - pass.amount_cents));
    PrintAt(17, 3, "Press [Y] to Accept");
    PrintAt(18, 3, "Fully Balanced Account");
  } else {
    // The whole deposit goes in and the typed money comes on top: 30.00 held and 70.00 typed make
    // 10000 cents. With nothing held, the typed money is the whole amount.
    pass.deposit_taken_cents = held;
    const std::optional<int64_t> typed = MoneyField(14, 44, &step);
    if (!typed) return step;
    pass.amount_cents = pass.deposit_taken_cents + *typed;
  }
  // The sum needs its own test, as each part may fit alone: 30.00 of deposit and 80.00 typed are
  // too much for 100.00 owing. Exactly the total passes.
  if (pass.amount_cents > total) {
    ShowPaidTooMuch(pass);
    return Step::kAgain;
  }
  return Step::kDone;
}

}  // namespace

// Repeats TryAmount until it is done or Esc is pressed. After false, the pass may hold a deposit
// from the abandoned round, so its amounts are not to be used.
bool EnterAmount(CustomerPass& pass) {
  for (;;) {
    switch (TryAmount(pass)) {
      case Step::kDone:
        return true;
      case Step::kEsc:
        return false;
      case Step::kAgain:
        break;
    }
  }
}

// Only Y or N, in either case, ends the question; another key beeps and the box is drawn again.
bool AcceptPayment(int left, int right) {
  platform::Console& con = frame::Con();
  for (;;) {
    frame::SetColours(frame::kMessageColours);
    frame::DrawBox(20, left, 23, right);
    CentreFramedText(20, " PAYMENT ACCEPT ");
    frame::CentreText(21, "Save Payment YES or NO");
    frame::CentreText(22, "[Y] = Yes    [N] = No");
    frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg,
                        "Press the <Y> key to accept or the <N> key to Abort Addition");
    const platform::Key key = con.WaitKey();
    if (key.ch == 'y' || key.ch == 'Y') return true;
    if (key.ch == 'n' || key.ch == 'N') return false;
    con.Beep();
  }
}

}  // namespace payment
