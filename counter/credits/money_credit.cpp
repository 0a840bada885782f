// The money credit: an amount given back to a customer without goods, made as a
// one-line return that moves no stock and is credited on a credit invoice.
#include <string>
#include <string_view>

#include "counter/credits/credits.h"
#include "frame/edit_field.h"
#include "frame/money.h"
#include "frame/pictures.h"
#include "frame/screen_kit.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/letter_index.h"

namespace credits {

namespace {

void PrintAt(int row, int col, std::string_view text) {
  frame::Con().Locate(row, col);
  frame::Con().Print(text);
}

// One unit out and one returned makes the unit price the whole credit. The docket number and cross
// reference are blanks of full width, because no docket stands behind the line.
records::DocketLineRecord MoneyLine(const std::string& customer_code) {
  records::DocketLineRecord line;
  line.doc_no = std::string(7, ' ');
  line.job_no = std::string(10, ' ');
  line.customer_code = records::PadTo(customer_code, 10);
  line.deliver_code = std::string(10, ' ');
  line.product_code = records::PadTo(records::kMoneyCreditCode, 10);
  line.product_name = records::PadTo(records::kMoneyCreditName, 23);
  line.line_type = ' ';
  line.qty_out = 1;
  line.price_per = 'D';
  line.qty_returned = 1;
  line.cross_ref = std::string(7, ' ');
  // The same flag marks an already invoiced docket line, so acceptance looks up the discount for
  // this line as well when the customer has a rate.
  line.closed_flag = 'Y';
  line.order_no = std::string(10, ' ');
  return line;
}

// The first two texts and the period are fixed wording; just the amount and the two quantities
// come from the line.
void ShowValues(const records::DocketLineRecord& line) {
  frame::SetColours({15, 1});
  PrintAt(16, 35, "N/Stock");
  PrintAt(17, 35, "Dollar Amt Credited");
  PrintAt(18, 35, frame::FormatCents("#####.##", line.unit_price_cents));
  PrintAt(19, 35, "DAY     ");
  PrintAt(20, 35, frame::FormatPicture("########", line.qty_out));
  PrintAt(21, 35, frame::FormatPicture("########", line.qty_returned));
}

}  // namespace

// Builds the line, lets the operator change its amount, then asks for confirmation. Nothing
// reaches the work file before that last answer.
void MoneyCreditLine(frame::Session& session, const std::string& customer_code) {
  records::DocketLineRecord line = MoneyLine(customer_code);
  records::CustomerRecord customer;
  if (records::LookupByLetterIndex(session.data_dir, records::kCustomerFiles,
                                   records::CodeIndexRecord::kLength, line.customer_code,
                                   &customer) == 0) {
    // A customer that is not found is shown from an empty record, and the credit can still be
    // entered.
    customer = records::CustomerRecord{};
  }

  frame::SetColours(frame::kPanelColours);
  frame::DrawBox(2, 1, 24, 80);
  frame::DrawBox(6, 15, 14, 65);
  PrintAt(7, 16, "Cust Code");
  PrintAt(8, 16, "Cust Name");
  PrintAt(9, 16, "Address");
  PrintAt(12, 16, "Phone");
  PrintAt(13, 16, "Fax");
  frame::DrawBox(15, 20, 22, 60);
  const char* labels[] = {"Code         ", "Product Name ", "Unit Price",
                          "Hire Unit",     "Quantity",      "Returned"};
  for (int i = 0; i < 6; ++i) PrintAt(16 + i, 21, labels[i]);
  frame::SetColours({15, 1});
  int row = 7;
  for (const std::string* text : {&customer.name, &customer.street, &customer.suburb,
                                  &customer.state, &customer.postcode, &customer.phone,
                                  &customer.fax}) {
    PrintAt(row++, 30, *text);
  }
  ShowValues(line);

  auto& con = frame::Con();
  // Goes round again just after a refused amount; an accepted one, or a first key that types
  // nothing, leads on to the confirmation.
  for (;;) {
    frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg,
                        "[ENTER] to Accept Unit Price, [ESC] to quit, or just type a new price");
    frame::SetColours(frame::kInputColours);
    PrintAt(18, 35, std::string(8, ' '));
    const platform::Key key = frame::WaitFirstKey(18, 35);
    if (!frame::StartsTyping(key)) break;  // the amount shown stands
    // The key already read is handed to the field, or the first character typed would be lost.
    const std::string typed = frame::EditField(18, 35, "", key, 8);
    const frame::MoneyEntry amount = frame::ParseMoney(8, typed);
    // The line keeps its price in 32 bits, so a larger amount is refused here like one that does
    // not parse, before the cast below.
    if (!amount.ok || amount.cents > INT32_MAX) {
      frame::ShowNumbersMessage();
      frame::SetColours(frame::kPanelColours);
      // The message's second line is below the box: row 23 is cleared inside the frame.
      PrintAt(23, 2, std::string(78, ' '));
      frame::DrawBox(15, 20, 22, 60);
      for (int i = 0; i < 6; ++i) PrintAt(16 + i, 21, labels[i]);
      // The refused entry never reached the line, so this puts the former amount back on the
      // screen.
      ShowValues(line);
      continue;
    }
    line.unit_price_cents = static_cast<int32_t>(amount.cents);
    break;
  }
  // Row 18 was blanked for typing, so the amount has to be drawn again even when it was left
  // unchanged.
  ShowValues(line);

  frame::SetColours(frame::kMessageColours);
  frame::DrawBox(22, 15, 24, 66);
  frame::CentreText(23, "Credit Amount [Y] YES  [N] NO ");
  frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg,
                      "Press the <Y> key to accept or the <N> key to Abort Record");
  for (;;) {
    const platform::Key key = con.WaitKey();
    if (key.ch == 'Y' || key.ch == 'y') {
      // ProcessReturn reads the work file under this same prefix, and finds this one line in it.
      WriteWorkFile(session.WorkFile(kWorkFilePrefix), {line});
      return;
    }
    // Leaves without writing, whatever amount was entered.
    if (key.ch == 'N' || key.ch == 'n') return;
    con.Beep();
  }
}

}  // namespace credits
