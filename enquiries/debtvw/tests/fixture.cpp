/*
 * Builds a small hire company as data files in a test terminal, runs debtvw over them and reads
 * back what the run left behind. WriteCompany comes first, and a test may then overwrite single
 * files with records from the same builders before it calls RunDebtvw. BeepCount and LogTexts look
 * at files in the terminal, so they mean something only after a run. Money is in cents throughout,
 * and the figures of the separate files are matched by hand.
 */
#include "enquiries/debtvw/tests/fixture.h"

#include <algorithm>

#include "frame/activity_log.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/owner_details.h"
#include "records/printer_settings.h"
#include "records/test_support.h"
#include "tests/e2e/fixture.h"

namespace debtvw_fixture {

namespace {

// The total is taken as given, not summed from the buckets: ACME has 1000 and 2000 in its buckets
// but owes 0, which tests that the total alone decides who is listed.
records::AccountTotalRecord Account(std::string code, std::string name, double current,
                                    double d30, double d60, double d90, double total) {
  records::AccountTotalRecord a;
  a.customer_code = code;
  a.customer_name = name;
  a.current_cents = current;
  a.days30_cents = d30;
  a.days60_cents = d60;
  a.days90_cents = d90;
  a.total_owing_cents = total;
  return a;
}

records::InvoiceLineRecord Line(std::string no, std::string code, std::string product,
                                char paid_flag, double total) {
  records::InvoiceLineRecord l;
  // Right-aligns the number in 7 positions, so "101" gets four blanks in front. A number longer
  // than 7 would wrap the unsigned subtraction, so callers keep within it.
  l.invoice_no = std::string(7 - no.size(), ' ') + no;
  l.source_kind = 'D';
  l.source_no = "     12";
  l.invoice_date = 20240301;
  l.customer_code = code;
  l.job_no = "JOB1";
  l.product_code = product;
  l.product_name = "Product " + product;
  l.line_type = 'H';
  l.unit_price_cents = 2500;
  l.quantity = 2;
  l.price_per = 'D';
  // Independent of price, quantity and days: DRILL's 6000 is not worked out from 2500, 2 and 3.
  l.line_total_cents = total;
  l.days = 3;
  l.date_out = 20240227;
  l.invoiced_by = 7;
  l.paid_flag = paid_flag;
  // Only 'Y' fills in who took the payment and when; a zero byte, a blank and 'N' all leave both
  // at 0.
  l.paid_by = paid_flag == 'Y' ? 4 : 0;
  l.date_paid = paid_flag == 'Y' ? 20240310 : 0;
  return l;
}

records::CustomerRecord Customer(std::string name) {
  records::CustomerRecord c;
  c.name = name;
  c.street = "1 Main St";
  c.suburb = "Springfield";
  c.state = "NSW";
  c.postcode = "2000";
  c.phone = "02 9999 0000";
  c.fax = "02 9999 0001";
  c.account_flag = 'Y';
  return c;
}

}  // namespace

records::InvoiceTotalRecord Total(std::string no, std::string code, int32_t date, double total,
                                  double paid, int32_t last_paid_date) {
  records::InvoiceTotalRecord t;
  t.invoice_no = records::PadTo(std::string(7 - no.size(), ' ') + no, 7);
  t.customer_code = code;
  t.invoice_date = date;
  t.invoice_total_cents = total;
  t.amount_paid_cents = paid;
  // Invoice 103 gives 7000 - 2000 = 5000 owing, 104 gives 0, and 105 stays at -3000, a credit.
  t.amount_owing_cents = total - paid;
  t.last_paid_cents = paid;
  t.date_last_paid = last_paid_date;
  t.first_line_record = 99;
  return t;
}

// Tests pick accounts by position, [2] for CARR and [3] for DUNN, so the order must hold.
std::vector<records::AccountTotalRecord> Accounts() {
  return {
      Account("ACME", "Acme Hire Pty Ltd", 1000, 2000, 0, 0, 0),  // owes 0: left out
      Account("BETA", "Beta Builders", -3000, 0, 0, 0, -3000),   // in credit
      Account("CARR", "Carr Constructions Pty Limited", 7000, 5000, 2500, 500, 12000),
      Account("DUNN", "Dunn Landscaping", 0, 0, 0, 5000, 5000),
  };
}

void WriteCompany(const e2e::Terminal& t) {
  t.WriteDataFile(records::kAccountTot, records::test::Image(Accounts()));
  // CARR's invoices owe 10000 + 5000 + 0 - 3000 = 12000, the total in its account; a change to one
  // needs the other changed too.
  t.WriteDataFile(records::kInvoiceTot,
                  records::test::Image(std::vector<records::InvoiceTotalRecord>{
                      Total("101", "CARR", 20240301, 10000, 0, 0),
                      Total("102", "DUNN", 20240302, 5000, 0, 0),
                      Total("103", "CARR", 20240303, 7000, 2000, 20240310),
                      Total("104", "CARR", 20240304, 4000, 4000, 20240311),  // paid
                      Total("105", "CARR", 20240305, -3000, 0, 0),
                  }));
  // The lines cover four values of the paid flag. Invoice 105 has none on purpose, as a test opens
  // its details to see the empty case.
  t.WriteDataFile(records::kInvoiceDat,
                  records::test::Image(std::vector<records::InvoiceLineRecord>{
                      Line("101", "CARR", "DRILL", '\0', 6000),
                      Line("101", "CARR", "SAW", ' ', 4000),
                      Line("102", "DUNN", "PUMP", '\0', 5000),
                      Line("104", "CARR", "LADDER", 'Y', 4000),
                      Line("103", "CARR", "TRESTLE", 'N', 7000),
                  }));
  // CARR's name is shorter here than in its account, so a test can tell which file a screen took
  // it from.
  e2e::WriteCustomers(t, {{"ACME", Customer("Acme Hire Pty Ltd")},
                          {"BETA", Customer("Beta Builders")},
                          {"CARR", Customer("Carr Constructions")},
                          {"DUNN", Customer("Dunn Landscaping")}});
  records::OwnerDetailsFile owner;
  owner.lines[0] = "METRO EQUIPMENT HIRE";
  std::string text;
  for (size_t i = 0; i < records::OwnerDetailsFile::kLines; ++i) {
    text += (i == 0 ? owner.lines[0] : "LINE " + std::to_string(i + 1)) + "\r\n";
  }
  t.WriteDataFile(records::kTokaDat, text);
  WritePrintTer(t, 66, "2Y0Y0Y0Y0Y0Y0YYY");
}

void WritePrintTer(const e2e::Terminal& t, int page_length, const std::string& options) {
  t.WriteFile(records::kPrintTer, "Y\r\n " + std::to_string(page_length) + " \r\n" + options + "\r\n");
}

records::NoteRecord Note(std::string code, int32_t date, int16_t time, std::string text) {
  records::NoteRecord n;
  n.customer_code = code;
  n.note_date = date;
  n.note_time = time;
  n.note_text = text;
  return n;
}

e2e::RunResult RunDebtvw(const e2e::Terminal& t, const std::string& keys, const std::string& user,
                         int crash_at) {
  e2e::RunOptions options;
  // 0 leaves the variable unset, so the run is not cut short.
  if (crash_at != 0) options.env.push_back({"TOKA_CRASH_AT_WRITE", std::to_string(crash_at)});
  options.env.push_back({"TOKA_BEEPS", t.Path("beeps.txt")});
  for (int port = 1; port <= 3; ++port) {
    options.env.push_back({"LPT" + std::to_string(port), t.Path("lpt" + std::to_string(port) + ".txt")});
  }
  // Clears the beeps of an earlier run, so BeepCount covers the latest one. Logs are not cleared
  // here; a test that compares them after several runs removes them itself.
  t.Remove("beeps.txt");
  return t.Run("debtvw", e2e::Launch("", user), keys, options);
}

size_t BeepCount(const e2e::Terminal& t) {
  const std::string text = t.ReadFile("beeps.txt");
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

std::vector<std::string> LogTexts(const e2e::Terminal& t, int user) {
  std::vector<std::string> out;
  // The log's name has no leading zeros: user "0007" is read from "7.log".
  for (const frame::LogRecord& r :
       frame::LogRecordsOf(t.ReadDataFile(std::to_string(user) + ".log"))) {
    out.emplace_back(records::TrimRight(r.log_text));
  }
  return out;
}

}  // namespace debtvw_fixture
