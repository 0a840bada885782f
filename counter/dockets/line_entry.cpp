// The line entry: hire or sale, the unit price, the quantity and the save question for
// the line in hand; saving writes the line to the work file and moves its stock out.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "counter/dockets/docket_screen.h"
#include "frame/edit_field.h"
#include "frame/money.h"
#include "frame/pictures.h"
#include "frame/popup_menu.h"
#include "frame/screen_kit.h"
#include "frame/terminal_files.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/docket_line.h"
#include "records/letter_index.h"
#include "records/numeric.h"
#include "records/record_file.h"
#include "records/stock_movement.h"

namespace dockets {

namespace {

using platform::Key;
using records::DocketWorkLine;

constexpr int kPriceLength = 8;
constexpr int kQuantityLength = 8;

struct LineInHand {
  DocketWorkLine line;
  int32_t product_record_no = 0;           // the lookup's record in "products.dat"
  int32_t at_record = 0;                   // 0: a new line
  std::optional<DocketWorkLine> replaced;  // the saved line this one replaces
};

// Menu 2 until HIRE or SELL is taken; Esc beeps.
char ChooseHireOrSale() {
  for (;;) {
    int item = 1;
    const std::string result = frame::PopupMenu(kHireSellMenu, item);
    if (frame::IsMenuEsc(result)) {
      frame::Con().Beep();
      continue;
    }
    return item == 1 ? 'H' : 'S';
  }
}

enum class Step { kType, kQuantity, kSave, kDropped };

// Steps 2 to 6: the line type and the unit price. Returns the next step.
Step TypeAndPrice(DocketWorkLine& line) {
  auto& con = frame::Con();
  if (line.line_type() != 'H') line.set_line_type(ChooseHireOrSale());
  ShowHelp("[ENTER] to Accept Unit Price, [ESC] to quit, or just type a new price");
  std::string text;
  if (line.line_type() == 'H') {
    text = line.unit_price_cents() == 0 ? "" : PriceText(line.unit_price_cents());
    ShowPanelField(19, text, kPriceLength);
  } else {
    frame::SetColours(frame::kMessageColours);
    frame::DrawBox(10, 50, 13, 72);
    con.Locate(11, 51);
    con.Print("Retail Price " + frame::FormatCents("#####.##", line.product.retail_price));
    con.Locate(12, 51);
    con.Print("Trade Price  " + frame::FormatCents("#####.##", line.product.trade_price));
    for (;;) {
      int item = 1;
      const std::string result = frame::PopupMenu(kPriceMenu, item);
      if (frame::IsMenuEsc(result)) {
        con.Beep();
        continue;
      }
      if (item == 1) {
        line.set_unit_price_cents(line.product.retail_price);
        return Step::kQuantity;
      }
      if (item == 2) {
        line.set_unit_price_cents(line.product.trade_price);
        return Step::kQuantity;
      }
      text.clear();
      break;
    }
  }
  // The price field.
  const Key key = frame::WaitFirstKey(19, 35);
  if (key == platform::kKeyEnter) return Step::kQuantity;
  if (key == platform::kKeyEsc) return Step::kDropped;
  if (!frame::StartsTyping(key)) {
    con.Beep();
    return Step::kType;
  }
  // The editor works on the field's 8 characters: a wider price shown there goes.
  ShowPanelField(19, records::PadTo(text, kPriceLength), kPriceLength);
  const std::string typed = frame::UpperCase(frame::EditField(19, 35, text, key, kPriceLength));
  const frame::MoneyEntry price = frame::ParseMoney(kPriceLength, typed);
  if (!price.ok || price.cents > std::numeric_limits<int32_t>::max()) {
    frame::ShowNumbersMessage();
    return Step::kType;
  }
  line.set_unit_price_cents(static_cast<int32_t>(price.cents));
  return Step::kQuantity;
}

// Step 7: the quantity. Returns kSave, kDropped, or kQuantity to ask again.
Step Quantity(DocketWorkLine& line) {
  auto& con = frame::Con();
  ShowPanelValues(line);
  ShowHelp("[ENTER] to Accept quantity, [ESC] to quit, or just type a new quantity");
  ShowPanelField(21, frame::NumberDigits(line.quantity()), kQuantityLength);
  const Key key = frame::WaitFirstKey(21, 35);
  if (key == platform::kKeyEsc) return Step::kDropped;
  if (key == platform::kKeyEnter) {
    if (line.quantity() <= 0) {
      con.Beep();
      frame::CentreBarredText(23, "   Zero or Minus Stock   ");
      return Step::kQuantity;
    }
    if (!records::LineTotalFits(line.unit_price_cents(), line.quantity())) {
      frame::ShowNumbersMessage();
      return Step::kQuantity;
    }
    return Step::kSave;
  }
  if (!frame::StartsTyping(key)) {
    con.Beep();
    return Step::kQuantity;
  }
  ShowPanelField(21, "", kQuantityLength);
  const std::string typed = frame::UpperCase(frame::EditField(21, 35, "", key, kQuantityLength));
  const frame::MoneyEntry amount = frame::ParseMoney(kQuantityLength, typed);
  const int64_t quantity = QuantityOfAmount(amount.cents);
  // A line whose total would not fit its 32-bit count of cents is refused here, before
  // anything is saved or moved.
  if (!amount.ok || !records::LineTotalFits(line.unit_price_cents(), quantity)) {
    frame::ShowNumbersMessage();
    return Step::kQuantity;
  }
  line.set_quantity(static_cast<int32_t>(quantity));
  return Step::kSave;
}

// Step 8: the save question. True for "Y", false for "N".
bool SaveQuestion(const DocketWorkLine& line) {
  auto& con = frame::Con();
  for (;;) {
    ShowPanelValues(line);
    frame::SetColours(frame::kMessageColours);
    frame::DrawBox(22, 15, 24, 66);
    frame::CentreText(23, "Save Data [Y] YES  [N] NO ");
    ShowHelp("Press the <Y> key to accept or the <N> key to Abort Record");
    const Key key = con.WaitKey();
    if (key.ch == 'Y' || key.ch == 'y') return true;
    if (key.ch == 'N' || key.ch == 'n') return false;
    con.Beep();
  }
}

// Writes the line and moves its stock, all or nothing with the product files: after a
// kill at any moment the work file and the product files agree (the line is there and
// its stock out, or neither). A line that replaces a saved one also puts the saved
// line's quantity back for its own product and type, in the same group, so that the
// stock out always equals what the work file holds. A count that would leave its
// 32-bit range refuses the save with the numbers message, nothing written.
void SaveLine(EntryScreen& screen, LineInHand& hand) {
  const std::string& dir = screen.session.data_dir;
  const int32_t n = hand.at_record != 0 ? hand.at_record : CountWorkLines(screen.work) + 1;
  std::vector<records::StockMovement> moves;
  if (hand.replaced) moves.push_back(StockBackOf(*hand.replaced));
  if (hand.line.product.stock_controlled == 'Y' && hand.product_record_no == 0) {
    records::ProductRecord product;
    hand.product_record_no =
        records::LookUpProduct(screen.session.data_dir, hand.line.product.product_code, &product);
  }
  if (hand.line.product.stock_controlled == 'Y' && hand.product_record_no != 0) {
    moves.push_back({.occasion = records::StockOccasion::kDocketLineSaved,
                     .product_code = hand.line.product.product_code,
                     .quantity = hand.line.quantity(),
                     .line_type = hand.line.line_type(),
                     .record_no = hand.product_record_no,
                     .line_stock_controlled = hand.line.product.stock_controlled});
  }
  // The line goes into the work file (the terminal's own) by way of the terminal's
  // record, written in the product files' group (frame/terminal_files.h).
  uint8_t encoded[records::DocketWorkLine::kLength];
  hand.line.EncodeTo(encoded);
  frame::TerminalFiles later(dir, screen.session.launch.terminal_suffix);
  later.Change(screen.work.path(), static_cast<uint64_t>(n - 1) * records::DocketWorkLine::kLength,
               std::string(reinterpret_cast<const char*>(encoded), sizeof encoded), false);
  const records::MovementRider rider = later.Rider();
  const std::vector<records::StockMoveResult> results =
      records::ApplyStockMovements(dir, moves, &rider);
  later.Finish();
  for (records::StockMoveResult r : results) {
    if (r == records::StockMoveResult::kOutOfRange) {
      frame::ShowNumbersMessage();
      return;
    }
  }
  if (hand.line.line_type() == 'H') screen.state.hire_lines_flag = -1;
}

// The line entry on the line in hand.
void RunLineEntry(EntryScreen& screen, LineInHand& hand) {
  Step step = Step::kType;
  for (;;) {
    switch (step) {
      case Step::kType:
        ShowPanelValues(hand.line);
        step = TypeAndPrice(hand.line);
        break;
      case Step::kQuantity:
        step = Quantity(hand.line);
        break;
      case Step::kSave:
        if (SaveQuestion(hand.line)) SaveLine(screen, hand);
        return;
      case Step::kDropped:
        return;
    }
  }
}

}  // namespace

std::string PriceText(int32_t cents) {
  std::string digits = frame::NumberDigits(cents);
  if (digits.size() < 2) digits = "0" + digits;
  if (digits.size() < 3)
    digits = "." + digits;
  else
    digits.insert(digits.size() - 2, ".");
  return digits;
}

int64_t QuantityOfAmount(int64_t cents) { return records::DivideRoundHalfEven(cents, 100); }

void EnterProductLine(EntryScreen& screen, std::string_view code, int32_t at_record) {
  // A full docket takes no new line (the work file keeps its bound); its lines can still
  // be changed.
  if (at_record == 0 && CountWorkLines(screen.work) >= records::kMostDocketLines) {
    frame::Con().Beep();
    return;
  }
  LineInHand hand;
  hand.product_record_no = records::LookUpProduct(screen.session.data_dir, code, &hand.line.product);
  if (hand.product_record_no == 0) {
    frame::Con().Beep();
    return;
  }
  hand.at_record = at_record;
  if (at_record != 0) hand.replaced = ReadWorkLine(screen.work, at_record);
  RunLineEntry(screen, hand);
}

void EditSavedLine(EntryScreen& screen, int32_t n) {
  LineInHand hand;
  hand.line = ReadWorkLine(screen.work, n);
  hand.at_record = n;
  hand.replaced = hand.line;
  RunLineEntry(screen, hand);
}

}  // namespace dockets
