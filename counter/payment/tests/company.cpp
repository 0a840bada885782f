/*
 * Builds the data that payment's whole-program tests start from and checks what a run leaves
 * behind. The customer and settings writers put files in the terminal's directories at once, while
 * the record builders only return values, which a test gathers into a vector and writes itself.
 * Codes are padded to 10 characters and invoice numbers set to the right in 7, so records built by
 * different helpers agree on the same customer or invoice. After the run, the remaining helpers
 * pull out log texts and screen snapshots.
 */
#include "counter/payment/tests/company.h"

#include <gtest/gtest.h>

#include <utility>

#include "frame/activity_log.h"
#include "records/coding.h"
#include "records/customer.h"

namespace payment_test {

void WriteCustomers(const e2e::Terminal& t) {
  struct C {
    const char* code;
    const char* name;
    char account_flag;
  };
  // The four differ only in code, name and account flag; the address and phone fields below are
  // the same for all.
  const C kCustomers[] = {
      {"ACCT", "ACCOUNT BUILDERS", 'Y'},
      {"CASHD", "CASH DEPOSIT HIRE", 'N'},
      {"CRED", "CREDIT HOLDERS", 'Y'},
      {"NOREC", "NO RECORD PTY", 'Y'},
  };
  std::vector<std::pair<std::string, records::CustomerRecord>> customers;
  for (const C& c : kCustomers) {
    records::CustomerRecord r;
    r.name = c.name;
    r.street = "1 MAIN ST";
    r.suburb = "GREENVALE";
    r.state = "N.S.W";
    r.postcode = "2150";
    r.phone = "9631 4410";
    r.fax = "9631 4411";
    r.account_flag = c.account_flag;
    customers.emplace_back(c.code, r);
  }
  e2e::WriteCustomers(t, customers);
}

void WriteSettings(const e2e::Terminal& t, int page_length, bool ask_printer) {
  // Only the last pair on the third line follows `ask_printer`: "Y0" when it is true, "N1" when
  // not.
  t.WriteFile("print.ter", "N\r\n " + std::to_string(page_length) + " \r\n1Y0Y0Y0Y0Y0" +
                               (ask_printer ? "Y0" : "N1") + "\r\n");
  std::string toka;
  for (int i = 1; i <= 14; ++i) toka += "OWNER LINE " + std::to_string(i) + "\r\n";
  t.WriteDataFile("toka.dat", toka);
}

records::InvoiceTotalRecord Total(std::string_view invoice_no, std::string_view code, int32_t date,
                                  int64_t total_cents, int64_t paid_cents) {
  records::InvoiceTotalRecord r;
  // The number is set to the right in seven characters: "3" gets six blanks before it. The min
  // keeps the unsigned subtraction from wrapping when the number is longer than seven.
  r.invoice_no = records::PadTo(
      std::string(7 - std::min<size_t>(7, invoice_no.size()), ' ') + std::string(invoice_no), 7);
  r.customer_code = records::PadTo(code, 10);
  r.invoice_date = date;
  r.invoice_total_cents = static_cast<double>(total_cents);
  r.amount_paid_cents = static_cast<double>(paid_cents);
  // Derived, so the three amounts always agree: a total of 10000 with 3000 paid owes 7000.
  r.amount_owing_cents = static_cast<double>(total_cents - paid_cents);
  r.first_line_record = 1;
  return r;
}

records::AccountTotalRecord Account(std::string_view code, int64_t current_cents,
                                    int64_t days30_cents) {
  records::AccountTotalRecord a;
  a.customer_code = records::PadTo(code, 10);
  a.customer_name = "SOMEONE";
  a.days90_end_date = 20231130;
  a.days60_end_date = 20231231;
  a.days30_cents = static_cast<double>(days30_cents);
  a.days30_end_date = 20240229;
  a.current_cents = static_cast<double>(current_cents);
  a.current_end_date = 20240331;
  // The sum of the two buckets set here; a test that changes a bucket afterwards must change this
  // too.
  a.total_owing_cents = static_cast<double>(current_cents + days30_cents);
  return a;
}

records::InvoiceLineRecord Line(std::string_view invoice_no, char kind, std::string_view code,
                                int64_t total_cents) {
  records::InvoiceLineRecord l;
  // Taken from Total so that a line and its invoice total carry the same seven characters.
  l.invoice_no = Total(invoice_no, code, 0, 0).invoice_no;
  l.source_kind = kind;
  l.source_no = "      1";
  l.invoice_date = 20240301;
  l.customer_code = records::PadTo(code, 10);
  l.product_code = "BLADE9";
  l.product_name = "SAW BLADE";
  l.line_type = 'S';
  // With a quantity of 1 the unit price equals the line total, which must therefore fit in 32
  // bits.
  l.unit_price_cents = static_cast<int32_t>(total_cents);
  l.quantity = 1;
  l.line_total_cents = static_cast<double>(total_cents);
  l.date_out = 20240301;
  l.invoiced_by = 3;
  return l;
}

records::DepositRecord Deposit(std::string_view code, int32_t deposit_cents,
                               int32_t claimed_cents) {
  records::DepositRecord d;
  d.date_taken = 20240201;
  d.docket_no = "     11";
  d.customer_code = records::PadTo(code, 10);
  d.customer_name = "CASH DEPOSIT HIRE";
  d.deposit_cents = deposit_cents;
  d.claimed_cents = claimed_cents;
  // A claim date is given only when something was claimed, so an unused deposit has 0 here.
  d.date_claimed = claimed_cents != 0 ? 20240210 : 0;
  return d;
}

records::DocketLineRecord GoodsOut(std::string_view code, bool closed) {
  records::DocketLineRecord d;
  d.doc_no = "     11";
  d.customer_code = records::PadTo(code, 10);
  d.product_code = "DRILL01";
  d.product_name = "HAMMER DRILL";
  d.line_type = 'H';
  d.qty_out = 1;
  d.closed_flag = closed ? 'Y' : ' ';
  return d;
}

// Keeps the order of the records in the file, so a test can compare the whole log with a list.
std::vector<std::string> LogTexts(const e2e::Terminal& t) {
  std::vector<std::string> texts;
  for (const frame::LogRecord& r : frame::LogRecordsOf(t.ReadDataFile("7.log"))) {
    texts.emplace_back(records::TrimRight(r.log_text));
  }
  return texts;
}

e2e::RunOptions Printer(const e2e::Terminal& t) {
  e2e::RunOptions o;
  o.env.push_back({"LPT1", t.Path("lpt1.out")});
  return o;
}

// The search runs on after a match, which is why the last one wins. The pointer leads into
// `r.snaps`, so `r` must outlive it.
const e2e::Screen* SnapWith(const e2e::RunResult& r, std::string_view text) {
  const e2e::Screen* found = nullptr;
  for (const e2e::Screen& s : r.snaps) {
    if (s.Contains(text)) found = &s;
  }
  return found;
}

std::string Pick(std::string_view code) { return std::string(code) + "<Enter><Enter>"; }

// Checks the box as payment's ShowNotSaved draws it. Columns 16 to 65 make 50 cells: two corners
// and 48 line characters, each three bytes in UTF-8.
void ExpectNotSavedBox(const e2e::Screen& s, std::string_view problem) {
  const std::string bar = "\xe2\x94\x82";
  std::string line;
  for (int i = 0; i < 48; ++i) line += "\xe2\x94\x80";
  EXPECT_EQ(s.Text(19, 16, 50), "\xe2\x94\x8c" + line + "\xe2\x94\x90") << s.ToString();
  EXPECT_EQ(s.Text(24, 16, 50), "\xe2\x94\x94" + line + "\xe2\x94\x98");
  // One entry for each row from 20 to 23; the empty ones demand a blank row, which shows up
  // anything left from an earlier box.
  const std::string inside[] = {"", std::string(problem), "Payment Not Saved - Press a Key", ""};
  for (int row = 20; row <= 23; ++row) {
    EXPECT_EQ(s.Text(row, 16, 1), bar) << row;
    EXPECT_EQ(s.Text(row, 65, 1), bar) << row;
    std::string text = s.Text(row, 17, 48);
    // Centring blanks are cut off both ends. On a blank row the search finds nothing, so the whole
    // text is erased and compares equal to "".
    text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size()
                                                                   : text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_EQ(text, inside[row - 20]) << row;
  }
  // One cell inside the box and one on its corner, so both the filling and the frame are held to
  // the message colours.
  EXPECT_EQ(s.Attr(21, 17), e2e::Attribute(15, 4));
  EXPECT_EQ(s.Attr(19, 16), e2e::Attribute(15, 4));
  // The box waits for any key: the question answered before is gone from the help line.
  EXPECT_EQ(s.Row(25), std::string(80, ' ')) << s.ToString();
  EXPECT_EQ(s.Attr(25, 1), e2e::Attribute(11, 5));
}

}  // namespace payment_test
