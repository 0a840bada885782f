/*
 * Turns a docket line into text, either as one fixed-width list line under matching headings or as
 * values put at fixed places of a full view. The full view is written over the line shown before
 * it, so values of varying length are padded or replaced by blanks. Customer and delivery details
 * come through the view's lookup memory, the customer first.
 */
#include "enquiries/engine/docket_views.h"

#include "frame/pictures.h"
#include "records/coding.h"

namespace enquiry {
namespace {

std::string Quantity(int32_t qty) { return frame::FormatPicture("########", qty); }

}  // namespace

// Strips leading blanks only: "   1234" gives "1234", and an all-blank number gives the empty
// text.
std::string NumberWithoutBlanks(std::string_view stored) {
  const size_t first = stored.find_first_not_of(' ');
  return first == std::string_view::npos ? "" : std::string(stored.substr(first));
}

// The number moves to the left behind its letter, so 'D' and "   1234" give "D1234" and three
// blanks. Columns line up only while the text fields keep their full stored widths, as just the
// number, quantity and price are formatted here.
std::string DocketListLine(const records::DocketLineRecord& line, char letter, int32_t qty) {
  return std::string(1, letter) + records::PadTo(NumberWithoutBlanks(line.doc_no), 7) + " " +
         line.customer_code + " " + line.job_no + " " + line.product_code + " " +
         line.product_name.substr(0, 14) + " " + line.line_type + " " + line.price_per + " " +
         Quantity(qty) + " " + frame::FormatCents("#####.##", line.unit_price_cents);
}

std::string DocketLineHeading(int row) {
  // The line-drawing characters lead from Hire/Sell and Period down to the one-character line type
  // and price type, columns 58 and 60 of the list line. Any row but 2 gets the lower heading.
  if (row == 2) {
    return "Docket   Customer    Job      Product        Hire/Sell <\xC4\xBF \xDA\xC4> Period     "
           "Unit";
  }
  return " No.      Code      Number     Code       Product Name   \xB3 \xB3      Qty    Price";
}

std::string LineTotal(int32_t price_cents, int32_t qty) {
  // Widening one factor before multiplying matters: 50000 cents times 50000 is 2500000000, beyond
  // 32 bits.
  return frame::FormatCents("########.##", int64_t{price_cents} * qty);
}

void ShowDocketLineCommon(FullView& view, const records::DocketLineRecord& line, char letter,
                          std::string_view cleared_1, std::string_view cleared_2) {
  const frame::Session& session = view.session();
  LookupMemory& memory = view.memory();
  bool customer_looked_up = false;
  const PartyDetails customer = memory.Customer(session, line.customer_code, &customer_looked_up);
  // The customer lookup must come first, because it sets the flag that the job lookup takes. A job
  // number counts as none only when it is exactly 10 blanks.
  const PartyDetails delivery = line.job_no == std::string(10, ' ')
                                    ? memory.DeliverTo(session, line.deliver_code)
                                    : memory.Job(session, line.job_no, customer_looked_up);

  // Padded so that a shorter number does not leave a digit of the last one behind.
  view.Put(3, 24,
           std::string(8, ' ') + letter + records::PadTo(NumberWithoutBlanks(line.doc_no), 7));
  view.Put(4, 24, line.job_no);
  view.Put(3, 67, line.customer_code);
  view.PutParty(4, customer);
  view.Put(11, 67, line.deliver_code);
  // A cleared line has no delivery party to show, so blanks and the two texts overwrite the panel
  // left by the previous line.
  if (line.deliver_code == records::PadTo(records::kClearedCode, 10)) {
    view.Put(12, 48, std::string(30, ' '));
    view.Put(13, 48, cleared_1);
    view.Put(14, 48, cleared_2);
    view.Put(15, 48, std::string(8, ' '));
    view.Put(15, 60, std::string(4, ' '));
    view.Put(16, 53, std::string(18, ' '));
    view.Put(17, 53, std::string(18, ' '));
  } else {
    view.PutParty(12, delivery);
  }
  view.Put(5, 24, line.product_code);
  view.Put(6, 24, line.product_name);
  // "Sold " carries a blank to cover the last letter of "Hired"; every type other than 'H' shows
  // as sold.
  view.Put(7, 24, line.line_type == 'H' ? "Hired" : "Sold ");
  view.Put(10, 29, frame::FormatCents("#####.##", line.unit_price_cents));
  view.Put(15, 29, frame::FormatCents("#####.##", line.replace_price_cents));
  // Person number 0 shows as eight blanks, the width of the quantity picture, which wipes an
  // earlier number.
  view.Put(21, 29, line.sent_by != 0 ? Quantity(line.sent_by) : std::string(8, ' '));
  view.Put(22, 29, line.received_by != 0 ? Quantity(line.received_by) : std::string(8, ' '));
}

}  // namespace enquiry
