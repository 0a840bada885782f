/*
 * Sets up the files a whole-program test needs and reads back what the run left behind. Before a
 * run, a test writes customers, job sites, settings and docket lines into a terminal's folder and
 * starts the program with the options from FakePickers. Afterwards the pick log, printer file and
 * user log are split into lines, while list rows and box corners are taken from a captured screen.
 * The functions keep no state between calls: they meet only through files in the terminal, so an
 * answer must be written before its picker starts.
 */
#include "enquiries/tests/enquiry_fixture.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <utility>

#include "frame/activity_log.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/job_site.h"
#include "records/test_support.h"

namespace enquiry_test {

namespace {

// One script serves every picker, since it takes its name from $0. The answer file is copied and
// not removed, so a picker started twice gives the same answer until the file changes. The result
// goes to cust8-1.001, so these pickers suit a program running as terminal 001.
constexpr char kFakePicker[] =
    "#!/bin/sh\n"
    "name=$(basename \"$0\")\n"
    "printf '%s %s\\n' \"$name\" \"$1\" >> picks.log\n"
    "if [ -f \"answer.$name\" ]; then cat \"answer.$name\" > cust8-1.001; fi\n";

// Suburb, state, postcode, fax and account flag are the same for every customer, so only name,
// street and phone tell them apart.
records::CustomerRecord Customer(std::string_view name, std::string_view street,
                                 std::string_view phone) {
  records::CustomerRecord c;
  c.name = name;
  c.street = street;
  c.suburb = "GREENVALE";
  c.state = "N.S.W";
  c.postcode = "2150";
  c.phone = phone;
  c.fax = "(02) 9999 0000";
  c.account_flag = 'Y';
  return c;
}

}  // namespace

using records::PadTo;

records::DocketLineRecord Record(const L& l) {
  records::DocketLineRecord r;
  const std::string doc = l.doc;
  // Right-aligned in seven columns: "100" becomes four blanks and "100". The number must not
  // exceed seven characters, because the unsigned subtraction would wrap.
  r.doc_no = std::string(7 - doc.size(), ' ') + doc;
  r.job_no = PadTo(l.job, 10);
  r.customer_code = PadTo(l.customer, 10);
  r.deliver_code = PadTo(l.deliver, 10);
  r.product_code = PadTo(l.product, 10);
  r.product_name = PadTo(l.name, 23);
  r.line_type = l.type;
  r.unit_price_cents = l.price;
  r.qty_out = l.out;
  r.price_per = l.type == 'H' ? 'D' : ' ';
  r.replace_price_cents = 25000;
  r.date_done = l.date_out;
  r.date_out = l.date_out;
  r.time_out = 930;
  r.qty_returned = l.returned;
  // With return_done 0 and date_in 20240305 this gives 20240305; goods still out have both at 0,
  // so it stays 0 as time_in does.
  r.return_done_date = l.return_done ? l.return_done : l.date_in;
  r.date_in = l.date_in;
  r.time_in = l.date_in ? 1015 : 0;
  // An empty cross reference becomes seven blanks, a full-width field like the others.
  r.cross_ref = l.cross_ref[0] ? std::string(7 - std::string(l.cross_ref).size(), ' ') + l.cross_ref
                               : std::string(7, ' ');
  r.sent_by = l.sent;
  r.received_by = l.received;
  r.order_no = PadTo("", 10);
  return r;
}

std::string Lines(const std::vector<L>& lines) {
  std::vector<records::DocketLineRecord> recs;
  for (const L& l : lines) recs.push_back(Record(l));
  return records::test::Image(recs);
}

e2e::RunOptions FakePickers(const e2e::Terminal& t) {
  const std::string dir = t.Path("fake");
  ::mkdir(dir.c_str(), 0755);
  for (const char* name : {"customer", "products", "sitenr", "users"}) {
    const std::string path = dir + "/" + name;
    e2e::WriteBytes(path, kFakePicker);
    ::chmod(path.c_str(), 0755);
  }
  e2e::RunOptions options;
  // PrintedLines reads this same lpt1.txt after the run.
  options.env = {{"PATH", dir}, {"LPT1", t.Path("lpt1.txt")}};
  return options;
}

void Answer(const e2e::Terminal& t, std::string_view picker, std::string_view answer) {
  t.WriteFile("answer." + std::string(picker), std::string(answer) + "\r\n");
}

std::vector<std::string> Picks(const e2e::Terminal& t) {
  std::vector<std::string> lines;
  const std::string text = t.ReadFile("picks.log");
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void WriteCompanyFiles(const e2e::Terminal& t) {
  e2e::WriteCustomers(
      t, {
             {"ABBEYCON", Customer("ABBEY CONSTRUCTIONS", "22 MILL STREET", "9630 1177")},
             {"BRIGGS", Customer("J & M BRIGGS", "3 ACACIA CLOSE", "9686 3321")},
             {"FORBES", Customer("FORBES EARTHMOVING", "220 OLD NORTHERN RD", "9634 1900")},
         });
  records::JobSiteRecord site;
  site.name = "FORBES QUARRY SITE";
  site.street = "QUARRY ROAD";
  site.suburb = "DURAL";
  site.state = "N.S.W";
  site.postcode = "2158";
  site.phone = "0400 000 100";
  site.fax = "";
  e2e::WriteJobSites(t, {{"J100", "FORBES", site}});
}

void WriteReportSettings(const e2e::Terminal& t) {
  t.WriteFile("print.ter", "Y\r\n 66 \r\n2Y0Y0Y0Y0Y0Y0\r\n");
  std::string toka = "METRO EQUIPMENT HIRE\r\n";
  for (int i = 2; i <= 14; ++i) toka += "LINE " + std::to_string(i) + "\r\n";
  t.WriteDataFile("toka.dat", toka);
}

// The bar moves n - 1 times: Item(3) gives "<Down><Down><Enter>", and Item(1) only "<Enter>".
std::string Item(int n) {
  std::string keys;
  for (int i = 1; i < n; ++i) keys += "<Down>";
  return keys + "<Enter>";
}

std::vector<std::string> PrintedLines(const e2e::Terminal& t) {
  std::vector<std::string> lines;
  const std::string text = t.ReadFile("lpt1.txt");
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    // Keeps a last line that lacks its CR LF. For "A\r\nB" the second pass takes "B" up to the
    // end, and start then passes the size and stops the loop.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::vector<std::string> LogTexts(const e2e::Terminal& t) {
  std::vector<std::string> texts;
  for (const frame::LogRecord& r : frame::LogRecordsOf(t.ReadDataFile("7.log"))) {
    texts.emplace_back(records::TrimRight(r.log_text));
  }
  return texts;
}

std::vector<std::string> ListLines(const e2e::Screen& screen, int n) {
  std::vector<std::string> lines;
  // Element 0 is screen row 5, so n = 3 reads rows 5 to 7.
  for (int i = 0; i < n; ++i) lines.push_back(screen.Text(5 + i, 2, 78));
  return lines;
}

void ExpectCriteriaBox(const e2e::Screen& screen, int left) {
  EXPECT_EQ(screen.Text(19, left, 1), "\u250c") << screen.ToString();
  EXPECT_EQ(screen.Text(23, left, 1), "\u2514") << screen.ToString();
  EXPECT_EQ(screen.Text(21, left, 1), "\u2502") << screen.ToString();
  EXPECT_EQ(screen.Text(19, 61, 1), "\u2510") << screen.ToString();
}

}  // namespace enquiry_test
