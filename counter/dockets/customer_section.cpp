// The customer section: the second half of a docket, in the lower part of the docket
// screen. It takes the customer, a job site or another delivery address, the order
// number, a deposit, invoice now or monthly, billed from today or tomorrow, then the
// docket is accepted or aborted.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "counter/dockets/acceptance.h"
#include "counter/dockets/docket.h"
#include "counter/dockets/menus.h"
#include "counter/documents/print_settings.h"
#include "frame/edit_field.h"
#include "frame/handoff.h"
#include "frame/money.h"
#include "frame/pictures.h"
#include "frame/popup_menu.h"
#include "frame/screen_kit.h"
#include "frame/session.h"
#include "records/address_block.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/deposit.h"
#include "records/job_site.h"
#include "records/letter_index.h"
#include "records/number_index.h"

namespace dockets {

namespace {

void PrintAt(int row, int col, std::string_view text) {
  frame::Con().Locate(row, col);
  frame::Con().Print(text);
}

// The section's values stand in 15 on 1 beside their labels in 7 on 1.
constexpr frame::ColourPair kValueColours{15, 1};

// A party's code on row 16 at `code_col`, then its name, street, suburb, state and
// postcode on rows 17 to 21 at `col`.
void ShowParty(int code_col, int col, const Party& p) {
  PrintAt(16, code_col, p.code);
  int row = 17;
  for (const std::string* text : {&p.name, &p.street, &p.suburb, &p.state, &p.postcode}) {
    PrintAt(row++, col, *text);
  }
}

using documents::PartyOf;

class Section {
 public:
  explicit Section(DocketState& state) : state_(state), session_(frame::TheSession()) {}

  void Run();

 private:
  void Draw();
  // The docket's last ten lines above the section; once the customer is chosen, a sale
  // line among them sets the sale-shown flag.
  void RedrawDocket() { DocketScreen(state_, 1, customer_chosen_ ? &sale_shown_ : nullptr); }
  // A field of `width` at (row, col): blanks in 0 on 3, then one key. A printable key
  // starts the editor with the field's text; its upper-cased result is returned. Any
  // other key leaves the text as it was (nothing returned) and is kept in last_key_.
  std::optional<std::string> EnterField(int row, int col, int width, const std::string& text);
  // The customer picker at `typed`, then the lookup of the code picked, again while
  // the code is not in the customer files. Nothing when nothing was picked.
  std::optional<std::pair<std::string, records::CustomerRecord>> PickCustomer(
      const std::string& typed);
  void TakeCustomer();
  // Menu 5's items; false when Esc at the job number goes back to the menu.
  bool TakeJobNumber();
  void TakeDeliveryCode();
  void TakeDeposit();

  DocketState& state_;
  frame::Session& session_;
  platform::Key last_key_{};

  DocketDetails details_;
  bool customer_chosen_ = false;
  int sale_shown_ = 0;
  int64_t deposit_held_ = 0;
  std::string peeked_;
};

void Section::Draw() {
  frame::SetColours(frame::kPanelColours);
  frame::DrawBox(15, 1, 24, 40);
  PrintAt(16, 2, "Customer Code:-");
  PrintAt(23, 2, "Job No:- ");
  if (details_.invoice_now) PrintAt(22, 20, "Deposit. ");
  PrintAt(23, 20, "Order No.");
  frame::SetColours(kValueColours);
  ShowParty(18, 2, details_.customer);
  PrintAt(23, 10, details_.job_no);
  if (details_.invoice_now) {
    PrintAt(22, 31, frame::FormatCents("#####.##", deposit_held_ + details_.extra_deposit_cents));
  }
  PrintAt(23, 29, details_.order_no);

  frame::SetColours(frame::kPanelColours);
  frame::DrawBox(15, 41, 24, 80);
  PrintAt(16, 42, "Deliver Code:-");
  frame::SetColours(kValueColours);
  ShowParty(57, 42, details_.delivery);
}

std::optional<std::string> Section::EnterField(int row, int col, int width,
                                               const std::string& text) {
  frame::SetColours(frame::kInputColours);
  PrintAt(row, col, std::string(static_cast<size_t>(width), ' '));
  last_key_ = frame::WaitFirstKey(row, col);
  if (!frame::StartsTyping(last_key_)) return std::nullopt;
  return frame::UpperCase(frame::EditField(row, col, text, last_key_, width));
}

std::optional<std::pair<std::string, records::CustomerRecord>> Section::PickCustomer(
    const std::string& typed) {
  const std::string line = frame::PickerLaunchBase(session_, session_.user_no_text) + " " + typed;
  for (;;) {
    const std::string code = frame::AnswerPadded(
        frame::RunPicker("customer", line, session_.WorkFile(frame::kPickerHandOff)), 10);
    RedrawDocket();
    Draw();
    if (frame::IsBlank(code)) return std::nullopt;
    records::CustomerRecord rec;
    if (records::LookupByLetterIndex(session_.data_dir, records::kCustomerFiles,
                                     records::CodeIndexRecord::kLength, code, &rec) != 0) {
      return std::make_pair(code, rec);
    }
  }
}

void Section::TakeCustomer() {
  for (;;) {
    const std::optional<std::string> typed = EnterField(16, 18, 10, "");
    if (!typed || frame::IsBlank(*typed)) {
      frame::Con().Beep();
      Draw();
      continue;
    }
    const auto picked = PickCustomer(*typed);
    if (!picked) {
      frame::Con().Beep();
      continue;
    }
    details_.customer = PartyOf(picked->first, picked->second);
    details_.discount_rate = picked->second.discount_rate;
    if (picked->second.account_flag == 'N') details_.invoice_now = true;
    customer_chosen_ = true;
    RedrawDocket();
    Draw();
    return;
  }
}

bool Section::TakeJobNumber() {
  for (;;) {
    std::optional<std::string> typed = EnterField(23, 10, 10, details_.job_no);
    if (!typed) {
      if (last_key_ == platform::kKeyEsc) {
        Draw();
        return false;
      }
      typed = details_.job_no;
    }
    if (frame::IsBlank(*typed)) {
      frame::Con().Beep();
      Draw();
      continue;
    }
    if (*typed != details_.job_no) {
      const std::string line = frame::PickerLaunchBase(session_, session_.user_no_text) + "1" +
                               records::PadTo(details_.customer.code, 10) + *typed;
      for (;;) {
        const std::string answer = frame::AnswerPadded(
            frame::RunPicker("sitenr", line, session_.WorkFile(frame::kPickerHandOff)), 20);
        const std::string job = answer.substr(0, 10);
        RedrawDocket();
        Draw();
        if (frame::IsBlank(job)) break;
        const records::JobLookup found = records::FindJob(session_.data_dir, job);
        if (found.found) {
          details_.delivery = PartyOf(job, found.site);
          break;
        }
      }
    }
    details_.job_no = details_.delivery.code;
    RedrawDocket();
    Draw();
    if (!frame::IsBlank(details_.job_no)) return true;
    frame::Con().Beep();
  }
}

void Section::TakeDeliveryCode() {
  for (;;) {
    std::optional<std::string> typed = EnterField(16, 57, 10, details_.delivery.code);
    if (!typed) typed = details_.delivery.code;
    if (frame::IsBlank(*typed)) {
      frame::Con().Beep();
      Draw();
      continue;
    }
    if (*typed != details_.delivery.code) {
      const auto picked = PickCustomer(*typed);
      if (!picked) {
        frame::Con().Beep();
        continue;
      }
      details_.delivery = PartyOf(picked->first, picked->second);
    }
    RedrawDocket();
    Draw();
    return;
  }
}

void Section::TakeDeposit() {
  for (;;) {
    deposit_held_ = records::DepositHeldCents(session_.data_dir, details_.customer.code);
    details_.extra_deposit_cents = 0;
    frame::SetColours(frame::kMessageColours);
    frame::DrawBox(19, 28, 22, 54);
    PrintAt(20, 29, "Deposit Held Now " + frame::FormatCents("#####.##", deposit_held_));
    PrintAt(21, 29, "Extra Deposit");
    frame::SetColours(frame::kInputColours);
    PrintAt(21, 46, std::string(8, ' '));
    const platform::Key key = frame::WaitFirstKey(21, 46);
    if (frame::StartsTyping(key)) {
      const std::string typed = frame::EditField(21, 46, "", key, 8);
      if (frame::IsBlank(typed)) return;
      const frame::MoneyEntry money = frame::ParseMoney(8, typed);
      if (money.ok) {
        details_.extra_deposit_cents = money.cents;
        return;
      }
      frame::ShowNumbersMessage();
      continue;
    }
    if (key == platform::kKeyEnter) return;
    frame::Con().Beep();
  }
}

void Section::Run() {
  RedrawDocket();
  details_.invoice_now = false;
  Draw();

  TakeCustomer();

  for (;;) {
    int item = 1;
    frame::PopupMenu(DocketsMenus(), 5, item);
    if (item == 1) {
      if (!TakeJobNumber()) continue;
    } else if (item == 2) {
      TakeDeliveryCode();
    }
    break;
  }

  if (const std::optional<std::string> typed = EnterField(23, 29, 10, details_.order_no)) {
    details_.order_no = *typed;
  }
  Draw();

  // The number shown is only a preview, but an index it cannot come from stops the
  // docket here, as its acceptance would.
  documents::StopOnNumberIndexFault(
      session_.data_dir, records::kDocketIdx,
      documents::SettingsStopBox("Docket Not Saved - It is Kept for the Next Start"));
  const std::optional<int32_t> next =
      records::PeekNextNumber(session_.data_dir + records::kDocketIdx);
  peeked_ = next ? records::FormatDocNumber(*next) : std::string(7, ' ');

  if (state_.hire_lines_flag != 0 && details_.invoice_now) TakeDeposit();

  for (;;) {
    if (!details_.invoice_now && sale_shown_ != 0) {
      int item = 1;
      if (frame::PopupMenu(DocketsMenus(), 8, item) == "  Invoice Now   ") {
        details_.invoice_now = true;
      }
    }
    int item = 1;
    details_.from_tomorrow = frame::PopupMenu(DocketsMenus(), 9, item) == "   or Tommorow    ";

    Draw();
    frame::ShowHelpLine(11, 5,
                        "Press the <Y> key to accept this Invoice or the <N> key to Abort Invoice");
    frame::SetColours(kValueColours);
    PrintAt(22, 42, "DOCKET No.:- " + peeked_);
    frame::SetColours(frame::kMessageColours);
    PrintAt(23, 42, "DOCKET ACCEPT  [Y] = Yes  [N] = No ");
    const platform::Key key = frame::Con().WaitKey();
    if (key.ch == 'Y' || key.ch == 'y') {
      AcceptDocket(details_);
      return;
    }
    if (key.ch == 'N' || key.ch == 'n') {
      AbortDocket();
      return;
    }
    frame::Con().Beep();
  }
}

}  // namespace

void CustomerSection(DocketState& state) { Section(state).Run(); }

}  // namespace dockets
