// The allocation screen: the customer's open invoice totals in the list window, where
// the operator places the payment entry by entry, with Enter for the proposed share or
// an amount typed in, and the money not yet placed shared again from the cursor down.
#include "counter/payment/allocate.h"
#include "counter/payment/payment.h"
#include "frame/edit_field.h"
#include "frame/money.h"
#include "frame/pictures.h"
#include "frame/screen_kit.h"
#include "frame/session.h"
#include "records/coding.h"

namespace payment {

namespace {

constexpr std::string_view kMoneyPicture = "########.##";
// Column widths between the separators of a list line (the last is closed by the
// list window's right frame).
constexpr int kCellWidths[] = {7, 10, 11, 11, 11, 11, 11};
// The Allocate cell fills columns 57 to 67, after the left bar, four cells of 7, 10, 11 and 11,
// one more of 11 and their separators. The edit field takes its last eight columns, 60 to 67. All
// three constants must follow any change to the cell widths.
constexpr int kAllocateColumn = 57;
constexpr int kEditColumn = 60;
constexpr int kEditLength = 8;

std::string Money(int64_t cents) { return frame::FormatCents(kMoneyPicture, cents); }

// The frame row of the list window: `left`, runs of 196 between `junction`s, `right`.
std::string FrameRow(char left, char junction, char right) {
  std::string row(1, left);
  for (size_t i = 0; i < std::size(kCellWidths); ++i) {
    if (i > 0) row += junction;
    row += std::string(static_cast<size_t>(kCellWidths[i]), '\xC4');
  }
  return row + right;
}

// The invoice number without its blanks, right-justified in 7.
std::string InvoiceCell(const std::string& invoice_no) {
  std::string digits;
  for (char c : invoice_no) {
    if (c != ' ') digits += c;
  }
  // "  12 34" becomes "   1234"; more than 7 characters are cut on the right.
  if (digits.size() < 7) digits.insert(0, 7 - digits.size(), ' ');
  return digits.substr(0, 7);
}

// Runs the allocation over the caller's own list. The cursor is `top_`, the entry on the first
// window line, plus `line_`, the window line, both counted from 1. Shares depend on the cursor, so
// a move is followed by Recalculate unless they are known to hold. The list must not be empty, as
// entry() indexes it unchecked.
class AllocationScreen {
 public:
  AllocationScreen(const frame::Session& session, AllocationList& list, const std::string& code,
                   int64_t amount)
      : session_(session),
        list_(list),
        code_(code),
        amount_(amount),
        path_(session.WorkFile(kAllocationListPrefix)) {}

  bool Run();

 private:
  // With `top_` 5 and `line_` 3 this gives 6, the seventh entry.
  size_t current() const { return static_cast<size_t>(top_ + line_ - 2); }
  AllocationEntry& entry() { return list_[current()]; }
  bool on_last() const { return current() + 1 == list_.size(); }

  void Draw();
  void DrawLine(int line);
  void DrawAllocateCell();
  void MoveUp();
  void MoveDown();
  // Shares the money again from the cursor; the "too much money" box when money is left.
  bool Recalculate();
  void Save() { WriteAllocationList(path_, list_); }
  void EditAmount(platform::Key first);
  bool GiveUp();

  const frame::Session& session_;
  // A reference: changes reach the caller's list at once, and stay there even when the payment is
  // given up.
  AllocationList& list_;
  std::string code_;
  int64_t amount_;
  std::string path_;
  int32_t top_ = 1;
  int line_ = 1;
};

void AllocationScreen::Draw() {
  platform::Console& con = frame::Con();
  frame::TitleBar("Invoices Matching Your Search Requirements", session_.launch.date_text);
  frame::SetColours(frame::kTitleBarColours);
  PrintAt(2, 1, std::string(80, ' '));
  PrintAt(2, 1, " Customers Name " + code_);
  PrintAt(2, 55, " Amount Paid $" + Money(amount_));
  frame::SetColours(frame::kHeadingColours);
  PrintAt(3, 1, std::string(80, ' '));
  PrintAt(3, 2, "Invoice.  Inv Date.   Inv Total   Amt Paid     Owing    Allocate   Allocatable");
  frame::SetColours(frame::kListFrameColours);
  frame::DrawBox(4, 1, 24, 80);
  PrintAt(4, 1, FrameRow('\xDA', '\xC2', '\xBF'));
  PrintAt(24, 1, FrameRow('\xC0', '\xC1', '\xD9'));
  for (int line = 1; line <= frame::kListLines; ++line) DrawLine(line);
  frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg,
                      "Move Cursor, press <ENTER> for full amount, or type amount in,<ESC> = Quit");
  con.ShowCursor(false);
}

void AllocationScreen::DrawLine(int line) {
  const size_t index = static_cast<size_t>(top_ + line - 2);
  std::string text = "\xB3";
  if (index < list_.size()) {
    const AllocationEntry& e = list_[index];
    text += InvoiceCell(e.invoice_no) + "\xB3" + records::PadTo(e.invoice_date_text, 10) + "\xB3";
    text += Money(e.total_cents) + "\xB3" + Money(e.paid_cents) + "\xB3" + Money(e.owing_cents) +
            "\xB3" + Money(e.allocate_cents) + "\xB3" + Money(e.allocatable_cents);
  } else if (index == list_.size()) {
    // This row brings its own right bar and fills all 80 columns; the other rows end at column 79
    // and leave the window frame standing.
    text += " " + std::string(32, '*') + " End of File " + std::string(32, '*') + "\xB3";
  } else {
    for (size_t i = 0; i < std::size(kCellWidths); ++i) {
      if (i > 0) text += "\xB3";
      text += std::string(static_cast<size_t>(kCellWidths[i]), ' ');
    }
  }
  frame::SetColours(frame::kHeadingColours);
  PrintAt(frame::kListTop + line - 1, 1, text);
}

// Highlights the cell over a line already drawn; Run takes the highlight off by drawing the line
// again.
void AllocationScreen::DrawAllocateCell() {
  frame::SetColours(frame::kCurrentLineColours);
  PrintAt(frame::kListTop + line_ - 1, kAllocateColumn, Money(entry().allocate_cents));
}

void AllocationScreen::MoveUp() {
  if (line_ == 1 && top_ == 1) {
    frame::Con().Beep();
  } else if (line_ == 1) {
    // Scrolling shifts the rows already on screen, so just the uncovered line is drawn.
    frame::ScrollListDown();
    --top_;
    DrawLine(1);
  } else {
    --line_;
  }
}

void AllocationScreen::MoveDown() {
  // The cursor stops on the last entry and can't reach the "End of File" row, for which there is
  // no entry.
  if (on_last()) {
    frame::Con().Beep();
  } else if (line_ == frame::kListLines) {
    frame::ScrollListUp();
    ++top_;
    DrawLine(frame::kListLines);
  } else {
    ++line_;
  }
}

bool AllocationScreen::Recalculate() {
  const bool too_much = payment::Recalculate(list_, current(), amount_);
  // Saved before the box is shown, so the file matches the list while the operator reads it. A
  // caller that steps back has to call this again, which saves the corrected shares.
  Save();
  if (!too_much) return false;
  frame::Con().Beep();
  frame::SetColours(frame::kMessageColours);
  frame::DrawBox(19, 25, 23, 56);
  frame::CentreText(20, "Did Not Calculate");
  frame::CentreText(21, "There is to much Money");
  frame::CentreText(22, "To what is left Owing");
  CentreFramedText(23, " Press a Key to Continue ");
  frame::WaitForKey();
  return true;
}

// Loops until an amount is accepted. The typed amount replaces the entry's Allocate, where Enter
// adds to it. `first` is the digit that opened the field, handed on so that it isn't lost; after a
// refusal another digit is awaited to start again.
void AllocationScreen::EditAmount(platform::Key first) {
  platform::Console& con = frame::Con();
  const int row = frame::kListTop + line_ - 1;
  auto next_digit = [&con, row] {
    for (;;) {
      const platform::Key key = frame::WaitFirstKey(row, kEditColumn);
      if (key.ch >= '0' && key.ch <= '9') return key;
      con.Beep();
    }
  };
  platform::Key key = first;
  for (;;) {
    frame::SetColours(frame::kInputColours);
    PrintAt(row, kEditColumn, std::string(kEditLength, ' '));
    const std::string text =
        frame::UpperCase(frame::EditField(row, kEditColumn, "", key, kEditLength));
    if (frame::IsBlank(text)) {
      con.Beep();
      key = next_digit();
      continue;
    }
    const frame::MoneyEntry value = frame::ParseMoney(kEditLength, text);
    if (!value.ok) {
      ShowNumbersOnly();
      key = next_digit();
      continue;
    }
    // The limit is the entry's proposed share, so money already placed on other entries can't be
    // placed twice.
    if (value.cents > entry().allocatable_cents) {
      con.Beep();
      frame::CentreBarredText(22, "       Paid To Much      ");
      CentreFramedText(23, "   Redo The Amount Paid  ");
      frame::WaitForKey();
      key = next_digit();
      continue;
    }
    entry().allocate_cents = value.cents;
    Save();
    return;
  }
}

// Asked on every Esc, whatever has been allocated. True abandons the payment; keys other than Y
// and N beep and ask again.
bool AllocationScreen::GiveUp() {
  platform::Console& con = frame::Con();
  con.Beep();
  for (;;) {
    frame::SetColours(frame::kMessageColours);
    frame::DrawBox(18, 24, 23, 56);
    frame::CentreText(19, "Did Not Calculate");
    frame::CentreText(20, "Money Was Not Fully Allocated");
    frame::CentreText(21, "EXIT WILL MEAN NO PAYMENT");
    frame::CentreText(22, "MADE AT ALL TO ANY INVOICE");
    CentreFramedText(23, " [Y] to Exit [N] to Return ");
    const platform::Key key = con.WaitKey();
    if (key.ch == 'y' || key.ch == 'Y') return true;
    if (key.ch == 'n' || key.ch == 'N') return false;
    con.Beep();
  }
}

bool AllocationScreen::Run() {
  platform::Console& con = frame::Con();
  // Allocations start from 0, while the proposed shares the list came with are kept for the first
  // display.
  for (AllocationEntry& e : list_) e.allocate_cents = 0;
  Save();
  Draw();
  for (;;) {
    DrawAllocateCell();
    const platform::Key key = con.WaitKey();
    DrawLine(line_);
    if (key == platform::kKeyUp) {
      MoveUp();
      // Moved first, then shared, because the shares run from the new cursor. If money is left
      // over, the move is undone and the shares are worked out for the old place.
      if (Recalculate()) {
        MoveDown();
        Recalculate();
      }
    } else if (key == platform::kKeyDown) {
      MoveDown();
      // Passing an entry by takes its share away. With 10000 over owings of 6000 and 5000, moving
      // down from the first leaves 5000 over, so the cursor goes back and the shares return to
      // 6000 and 4000.
      if (Recalculate()) {
        MoveUp();
        Recalculate();
      }
    } else if (key == platform::kKeyEnter) {
      // Taken before MoveDown: afterwards the cursor would also be on the last entry when Enter
      // was pressed on the one before it.
      const bool was_last = on_last();
      entry().allocate_cents += entry().allocatable_cents;
      Save();
      // Shared while the cursor is still on the entry, whose own share becomes 0. The entries
      // below then hold the right shares for the next position, so none are worked out after the
      // move.
      Recalculate();
      MoveDown();
      Draw();
      // Acceptance is offered just here, after Enter on the last entry. A refusal goes on with the
      // allocations kept.
      if (was_last && AcceptPayment(20, 61)) return true;
    } else if (key.ch >= '0' && key.ch <= '9') {
      // A credit is taken through its proposed share, not typed: the field begins with a digit and
      // the share is negative.
      if (entry().owing_cents < 0) {
        con.Beep();
        frame::CentreBarredText(22, " Use Enter Or Down Arrow ");
        CentreFramedText(23, " Press a Key to Continue ");
        frame::WaitForKey();
      } else {
        EditAmount(key);
        MoveDown();
        if (Recalculate()) {
          MoveUp();
          Recalculate();
        }
      }
    } else if (key == platform::kKeyEsc) {
      if (GiveUp()) return false;
    } else {
      con.Beep();
      // Nothing changed, so the full redraw is skipped; the highlight comes back at the top of the
      // loop.
      continue;
    }
    // Wipes any message box and shows the new shares, which may have changed on every line.
    Draw();
  }
}

}  // namespace

bool AllocateByHand(const frame::Session& session, AllocationList& list, const std::string& code,
                    int64_t amount_cents) {
  return AllocationScreen(session, list, code, amount_cents).Run();
}

}  // namespace payment
