// reprint, whole program: documents found by number in the data files and printed
// again, the number entry and menu, and what the program leaves on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/activity_log.h"
#include "platform/files.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/docket_line.h"
#include "records/invoice.h"
#include "records/job_site.h"
#include "records/number_index.h"
#include "records/order.h"
#include "records/product.h"
#include "records/test_support.h"
#include "tests/e2e/fixture.h"
#include "tests/e2e/harness.h"

namespace {

using records::PadTo;
using records::test::Image;
using Lines = std::vector<std::string>;

// ---- the fixture company ----

// Dockets print on LPT1, invoices on LPT2, returns and orders on LPT3, none asking.
const char kPrintTer[] = "N\r\n 66 \r\n1N1N3N1N3N2\r\n";

records::CustomerRecord Customer(const char* name, const char* street) {
  records::CustomerRecord r;
  r.name = name;
  r.street = street;
  r.suburb = "GREENVALE";
  r.state = "N.S.W";
  r.postcode = "2150";
  r.phone = "9631 4410";
  r.fax = "9631 4411";
  r.account_flag = 'Y';
  return r;
}

void WriteJob(const e2e::Terminal& t) {
  records::JobSiteRecord site;
  site.name = "NEW SCHOOL SITE";
  site.street = "4 HILL RD";
  site.suburb = "BOXHILL";
  site.state = "VIC";
  site.postcode = "3128";
  e2e::WriteJobSites(t, {{"JOB7", "ACCT", site}});
}

// Customers, a job site and the settings; no document files.
void WriteCompany(const e2e::Terminal& t) {
  e2e::WriteCustomers(t, {{"ACCT", Customer("ACCOUNT BUILDERS", "1 MAIN ST")},
                          {"DELIV", Customer("DELIVERY YARD", "9 YARD RD")},
                          {"TOOLCO", Customer("TOOL COMPANY", "5 FACTORY ST")}});
  WriteJob(t);
  std::string toka;
  for (int i = 1; i <= 14; ++i) toka += "OWNER LINE " + std::to_string(i) + "\r\n";
  t.WriteDataFile("toka.dat", toka);
  t.WriteFile("print.ter", kPrintTer);
}

struct Product {
  const char* code;
  const char* name;
  int32_t replace;
};
const Product kProducts[] = {
    {"DRILL01", "HAMMER DRILL", 25000},
    {"BLADE9", "SAW BLADE 9 INCH", 1500},
    {"GENSET", "GENERATOR 5KVA", 90000},
};
const Product& P(std::string_view code) {
  for (const Product& p : kProducts) {
    if (code == p.code) return p;
  }
  return kProducts[0];
}

records::DocketLineRecord DocketLine(const char* no, const char* code, char type, int32_t price,
                                     int32_t qty) {
  records::DocketLineRecord d;
  d.doc_no = no;
  d.job_no = "";
  d.customer_code = "ACCT";
  d.deliver_code = "";
  d.product_code = code;
  d.product_name = P(code).name;
  d.line_type = type;
  d.unit_price_cents = price;
  d.qty_out = qty;
  d.price_per = 'D';
  d.replace_price_cents = P(code).replace;
  d.date_done = 20240309;
  d.date_out = 20240309;
  d.time_out = 900;
  d.cross_ref = "";
  d.sent_by = 3;
  d.order_no = "PO77";
  return d;
}

// Dockets 6 to 10: 7 has three lines, its last one returned ("Cleared"); 8 goes to a
// job site; 9 is charged from the next day.
std::vector<records::DocketLineRecord> Dockets() {
  std::vector<records::DocketLineRecord> d = {
      DocketLine("      6", "BLADE9", 'S', 495, 1),   DocketLine("      7", "DRILL01", 'H', 4500, 2),
      DocketLine("      7", "BLADE9", 'S', 495, 10),  DocketLine("      7", "GENSET", 'H', 9000, 1),
      DocketLine("      8", "DRILL01", 'H', 4500, 1), DocketLine("      9", "GENSET", 'H', 9000, 1),
      DocketLine("     10", "DRILL01", 'H', 4500, 5),
  };
  d[3].deliver_code = records::kClearedCode;
  d[3].qty_returned = 1;
  d[4].job_no = "JOB7";
  d[4].deliver_code = "JOB7";
  d[5].date_out = 20240310;
  return d;
}

records::InvoiceLineRecord InvoiceLine(const char* no, char kind, const char* source,
                                       const char* code, char type, int32_t price, int16_t days,
                                       double total) {
  records::InvoiceLineRecord l;
  l.invoice_no = no;
  l.source_kind = kind;
  l.source_no = source;
  l.invoice_date = 20240311;
  l.customer_code = "ACCT";
  l.job_no = "JOB7";
  l.product_code = code;
  l.product_name = P(code).name;
  l.line_type = type;
  l.unit_price_cents = price;
  l.quantity = 1;
  l.line_total_cents = total;
  l.days = days;
  return l;
}

records::NumberIndexRecord IndexEntry(const char* no, int32_t first) {
  records::NumberIndexRecord e;
  e.number = no;
  e.first_record = first;
  return e;
}

// Invoices 122 to 124; 123 holds a return line carried into its hire line.
void WriteInvoices(const e2e::Terminal& t) {
  t.WriteDataFile(records::kInvoiceIdx,
                  Image(std::vector{IndexEntry("    122", 1), IndexEntry("    123", 2),
                                    IndexEntry("    124", 4)}));
  t.WriteDataFile(
      records::kInvoiceDat,
      Image(std::vector{
          InvoiceLine("    122", 'D', "      6", "BLADE9", 'S', 495, 0, 495),
          InvoiceLine("    123", 'R', "     15", "DRILL01", 'H', 4000, 2, -1250),
          InvoiceLine("    123", 'D', "      7", "DRILL01", 'H', 4000, 7, 4000),
          InvoiceLine("    124", 'D', "      8", "GENSET", 'H', 9000, 1, 9000),
      }));
}

records::OrderRecord OrderLine(const char* no, const char* code, const char* supplier,
                               int32_t date, int32_t qty) {
  records::OrderRecord o;
  o.order_no = no;
  o.product_code = code;
  o.product_name = P(code).name;
  o.manufacturer_code = std::string("MF-") + code;
  o.supplier_code = supplier;
  o.ordered_qty = qty;
  o.date_ordered = date;
  return o;
}

// Order 2's first line lies before a line of order 1 (so the search never reaches it);
// its last two lines are for two suppliers; order 3 follows.
void WriteOrders(const e2e::Terminal& t) {
  t.WriteDataFile(records::kOrdersDat,
                  Image(std::vector{
                      OrderLine("      2", "GENSET", "DELIV", 20240229, 9),
                      OrderLine("      1", "BLADE9", "DELIV", 20240229, 1),
                      OrderLine("      2", "DRILL01", "DELIV", 20240301, 4),
                      OrderLine("      2", "BLADE9", "TOOLCO", 20240305, 50),
                      OrderLine("      3", "GENSET", "TOOLCO", 20240306, 2),
                  }));
}

// A return line of return `no`, taken back from docket 7.
records::DocketLineRecord ReturnLine(const char* no, const char* code, int32_t qty_out,
                                     int32_t returned) {
  records::DocketLineRecord r = DocketLine(no, code, 'H', 4500, qty_out);
  r.deliver_code = records::kClearedCode;
  r.qty_returned = returned;
  r.cross_ref = "      7";
  r.date_done = 20240311;
  r.date_out = 20240311;
  return r;
}

// Returns 14 to 18: 15 holds two lines of one product and job and one of another; 16
// came back from the job site; 17 is a money credit, its dates 0.
std::vector<records::DocketLineRecord> Returns() {
  std::vector<records::DocketLineRecord> r = {
      ReturnLine("     14", "GENSET", 1, 1),  ReturnLine("     15", "DRILL01", 2, 1),
      ReturnLine("     15", "DRILL01", 2, 1), ReturnLine("     15", "BLADE9", 10, 4),
      ReturnLine("     16", "DRILL01", 1, 1), ReturnLine("     17", "DRILL01", 1, 1),
      ReturnLine("     18", "GENSET", 1, 1),
  };
  r[4].job_no = "JOB7";
  r[5].product_code = records::kMoneyCreditCode;
  r[5].product_name = records::kMoneyCreditName;
  r[5].unit_price_cents = 15000;
  r[5].date_done = 0;
  r[5].date_out = 0;
  return r;
}

void WriteEverything(const e2e::Terminal& t) {
  WriteCompany(t);
  t.WriteDataFile(records::kDocketDat, Image(Dockets()));
  t.WriteDataFile(records::kReturnsDat, Image(Returns()));
  WriteInvoices(t);
  WriteOrders(t);
}

// ---- running and reading back ----

e2e::RunOptions Printers(const e2e::Terminal& t) {
  e2e::RunOptions o;
  for (int n = 1; n <= 3; ++n) {
    o.env.push_back({"LPT" + std::to_string(n), t.Path("lpt" + std::to_string(n) + ".out")});
  }
  return o;
}

// Menu 1 item `item` (1 to 4, from the item highlighted on the first run), the number,
// and the finish menu when the document is found (nothing found goes straight back to
// the menu).
std::string Reprint(int item, std::string_view number, bool found = true) {
  std::string keys;
  for (int i = 1; i < item; ++i) keys += "<Down>";
  return keys + "<Enter>" + std::string(number) + "<Enter>" + (found ? "<Enter>" : "");
}

// One document kind's reprint of `number` on a fresh run, ending at the menu.
e2e::RunResult RunReprint(const e2e::Terminal& t, int item, std::string_view number) {
  for (int n = 1; n <= 3; ++n) t.Remove("lpt" + std::to_string(n) + ".out");
  return t.Run("reprint", e2e::Launch(), Reprint(item, number) + "<Esc>", Printers(t));
}

// The printed lines of `port_file`, without the chooser's probe line.
Lines Printed(const e2e::Terminal& t, const std::string& port_file) {
  const std::string text = t.ReadFile(port_file);
  Lines lines;
  size_t start = 0;
  for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  if (!lines.empty()) lines.erase(lines.begin());
  return lines;
}

// The lines of a page between the column headings' rule and the first empty line.
Lines Body(const Lines& page, std::string_view heading_start) {
  Lines body;
  size_t i = 0;
  while (i < page.size() && !page[i].starts_with(heading_start)) ++i;
  for (i += 2; i < page.size() && !page[i].empty(); ++i) body.push_back(page[i]);
  return body;
}

void Append(Lines* to, const Lines& from) { to->insert(to->end(), from.begin(), from.end()); }

bool Has(const Lines& lines, std::string_view line) {
  for (const std::string& l : lines) {
    if (l == line) return true;
  }
  return false;
}

Lines LogTexts(const e2e::Terminal& t) {
  Lines out;
  for (const frame::LogRecord& r : frame::LogRecordsOf(t.ReadDataFile("7.log"))) {
    out.emplace_back(records::TrimRight(r.log_text));
  }
  return out;
}

// Every file of the data directory with its bytes.
std::map<std::string, std::string> DataFiles(const e2e::Terminal& t) {
  std::map<std::string, std::string> files;
  for (const std::string& name : t.ListDataFiles()) files[name] = t.ReadDataFile(name);
  return files;
}

const char kDocketColumns[] = "Code       Product Name";
const std::string kDrillLine =
    "DRILL01    HAMMER DRILL            H   250.00    45.00 D        2        90.00";
const std::string kBladeLine =
    "BLADE9     SAW BLADE 9 INCH        S    15.00     4.95 D       10        49.50";
const std::string kGensetLine =
    "GENSET     GENERATOR 5KVA          H   900.00    90.00 D        1        90.00";
const std::string kReprintMark = std::string(23, ' ') + "This is a Reprinted Delivery Docket";

// ---- the delivery docket ----

TEST(ReprintDocket, ThreeLinesPrintLastFirstUnderTheCustomerAlone) {
  e2e::Terminal t;
  WriteEverything(t);
  const e2e::RunResult r = RunReprint(t, 1, "7");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;

  const Lines page = Printed(t, "lpt1.out");
  EXPECT_EQ(Body(page, kDocketColumns), (Lines{kGensetLine, kBladeLine, kDrillLine}));
  // "Cleared" names no customer: the single block with the customer's address.
  ASSERT_GT(page.size(), 16u);
  EXPECT_EQ(page[7], "                 DELIVER TO");
  EXPECT_EQ(page[9], "                ACCOUNT BUILDERS              ");
  EXPECT_EQ(page[14], "Cust Fax|9631 4411               Date.|09-03-2024         Docket No.|7");
  EXPECT_EQ(page[15],
            "Cust Ph |9631 4410           Order No.|PO77              Cust Code:-|ACCT      ");
  // Filled to page length - 12, the mark, no invoicing date, no deposit line.
  EXPECT_EQ(page.size(), 20u + 3 + (54 - 27) + 7);
  EXPECT_EQ(page[50], kReprintMark);
  EXPECT_EQ(page[51], "");
  EXPECT_EQ(page[52], std::string(79, '='));
  EXPECT_EQ(page.back(), "\r\f");

  // The work file holds the lines found, last line first; the spool stays.
  const std::vector<records::DocketLineRecord> all = Dockets();
  EXPECT_EQ(t.ReadFile("redoc.001"), Image(std::vector{all[3], all[2], all[1]}));
  EXPECT_TRUE(t.Exists("reinv.001"));
  EXPECT_EQ(LogTexts(t),
            (Lines{"Created Reprint Delivery Docket No.       7", "Printed Above Reprint"}));
}

TEST(ReprintDocket, JobSiteAndNextDayCharging) {
  e2e::Terminal t;
  WriteEverything(t);
  ASSERT_EQ(RunReprint(t, 1, "8").status, e2e::kStatusNormal);
  Lines page = Printed(t, "lpt1.out");
  ASSERT_GT(page.size(), 12u);
  EXPECT_EQ(page[7], "                 DELIVER TO                      INVOICE TO");
  EXPECT_EQ(page[9], "                NEW SCHOOL SITE                 ACCOUNT BUILDERS              ");
  EXPECT_EQ(page[12], "                VIC     3128                    N.S.W     2150    ");
  EXPECT_FALSE(Has(page, "Date for Invoicing purposes is:- 09-03-2024"));

  ASSERT_EQ(RunReprint(t, 1, "9").status, e2e::kStatusNormal);
  page = Printed(t, "lpt1.out");
  EXPECT_EQ(Body(page, kDocketColumns), (Lines{kGensetLine}));
  EXPECT_EQ(page[page.size() - 6], "Date for Invoicing purposes is:- 10-03-2024");
  EXPECT_EQ(page[page.size() - 7], kReprintMark);
}

// ---- the invoice and the purchase order ----

TEST(ReprintInvoice, FoundThroughItsIndexEntryWithTheReturnCarried) {
  e2e::Terminal t;
  WriteEverything(t);
  const e2e::RunResult r = RunReprint(t, 3, "123");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  const Lines page = Printed(t, "lpt2.out");
  EXPECT_EQ(Body(page, "Number    Code"),
            (Lines{"D      7 DRILL01    HAMMER DRILL          H   40.00       5       1       27.50"}));
  EXPECT_TRUE(Has(page, std::string(47, ' ') + "Invoice Total :- $         27.50"));
  EXPECT_TRUE(Has(page, "                ACCOUNT BUILDERS                      Job Number JOB7      "));
  EXPECT_TRUE(Has(page, "Cust Fax|9631 4411           Inv Date.|11-03-2024        Invoice No.|123"));
  const Lines log = LogTexts(t);
  EXPECT_EQ(log, (Lines{"Created Reprint Invoice No.     123", "Printed Above Reprint"}));
  EXPECT_EQ(t.ReadFile("reinv1.001").size(), 2 * records::InvoiceLineRecord::kLength);
  EXPECT_FALSE(t.Exists("lpt1.out"));
}

TEST(ReprintOrder, LinesLastFirstUnderTheSupplierAndDateOfTheLastLine) {
  e2e::Terminal t;
  WriteEverything(t);
  const e2e::RunResult r = RunReprint(t, 4, "2");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  const Lines page = Printed(t, "lpt3.out");
  // The line of order 2 before order 1's line is never reached.
  EXPECT_EQ(Body(page, "Your Code"),
            (Lines{"MF-BLADE9            BLADE9     SAW BLADE 9 INCH             50",
                   "MF-DRILL01           DRILL01    HAMMER DRILL                  4"}));
  ASSERT_GT(page.size(), 20u);
  EXPECT_EQ(page[13], "                TOOL COMPANY                  ");
  EXPECT_EQ(page[14], "                5 FACTORY ST                    ADDRESS ABOVE");
  EXPECT_EQ(page[18], "Date. Ordered |05-03-2024                                Order No.  |2");
  EXPECT_EQ(LogTexts(t),
            (Lines{"Created Reprint Purchase Order No.       2", "Printed Above Reprint"}));
}

// A page length of 36 or less ends a page after every order line: each page is the
// heading block, one line and the footer, and the page after the last line holds the
// heading block and the footer alone.
TEST(ReprintOrder, APageLengthOf36OrLessEndsAPageAfterEveryOrderLine) {
  for (const int page_length : {36, 20}) {
    SCOPED_TRACE(page_length);
    e2e::Terminal t;
    WriteEverything(t);
    t.WriteFile("print.ter", "N\r\n " + std::to_string(page_length) + " \r\n1N1N3N1N3N2\r\n");
    const e2e::RunResult r = RunReprint(t, 4, "2");
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
    std::vector<Lines> pages(1);
    for (const std::string& line : Printed(t, "lpt3.out")) {
      pages.back().push_back(line);
      if (line == "\r\f") pages.emplace_back();
    }
    ASSERT_TRUE(pages.back().empty());
    pages.pop_back();
    const char* const order_lines[] = {
        "MF-BLADE9            BLADE9     SAW BLADE 9 INCH             50",
        "MF-DRILL01           DRILL01    HAMMER DRILL                  4"};
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NE(pages[2][pages[2].size() - 6].find("This is a Reprinted Purchase Order"),
              std::string::npos);
    EXPECT_FALSE(Has(pages[2], order_lines[0]) || Has(pages[2], order_lines[1]));
    for (size_t p = 0; p < 2; ++p) {
      SCOPED_TRACE(p);
      const Lines& page = pages[p];
      size_t columns = 0;
      while (columns < page.size() && !page[columns].starts_with("Your Code")) ++columns;
      ASSERT_LT(columns + 3, page.size());
      EXPECT_EQ(page[columns + 2], order_lines[p]);
      // The footer follows the one line, filled to page length - 11 lines counted (a
      // later page counts from 23, the first from 24).
      const size_t fill = std::max(0, page_length - 11 - (p == 0 ? 25 : 24));
      ASSERT_EQ(page.size(), columns + 3 + fill + 6);
      for (size_t i = 0; i < fill; ++i) EXPECT_EQ(page[columns + 3 + i], "");
      EXPECT_NE(page[columns + 3 + fill].find("This is a Reprinted Purchase Order"),
                std::string::npos)
          << page[columns + 3 + fill];
      EXPECT_EQ(page.back(), "\r\f");
    }
  }
}

TEST(ReprintReturn, LinesLastFirstInTheirGroupsUnderTheCustomer) {
  e2e::Terminal t;
  WriteEverything(t);
  const e2e::RunResult r = RunReprint(t, 2, "15");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  const Lines page = Printed(t, "lpt3.out");
  ASSERT_GT(page.size(), 30u);
  EXPECT_EQ(page[7], "                 RETURNED FROM");
  EXPECT_EQ(page[9], "                ACCOUNT BUILDERS              ");
  EXPECT_EQ(page[14], "Cust Fax|9631 4411               Date.|11-03-2024        Return No. |15");
  EXPECT_EQ(page[15],
            "Cust Ph |9631 4410           Order No.|PO77              Cust Code:-|ACCT      ");
  const Lines body(page.begin() + 20, page.begin() + 26);
  EXPECT_EQ(body,
            (Lines{"",
                   "D15      BLADE9     SAW BLADE 9 INCH               45.00  D       10         4",
                   "",
                   "D15      DRILL01    HAMMER DRILL                   45.00  D        2         1",
                   "D15      DRILL01    HAMMER DRILL                   45.00  D        2         1",
                   ""}));
  EXPECT_TRUE(Has(page, std::string(23, ' ') + "This is a Reprinted Return Docket"));
  EXPECT_FALSE(Has(page, "                                                       Total Returned        2"));
  EXPECT_EQ(LogTexts(t),
            (Lines{"Created Reprint Return Docket No.      15", "Printed Above Reprint"}));
  const std::vector<records::DocketLineRecord> all = Returns();
  EXPECT_EQ(t.ReadFile("redoc.001"), Image(std::vector{all[3], all[2], all[1]}));
}

TEST(ReprintReturn, JobSiteReturnAndMoneyCredit) {
  e2e::Terminal t;
  WriteEverything(t);
  ASSERT_EQ(RunReprint(t, 2, "16").status, e2e::kStatusNormal);
  Lines page = Printed(t, "lpt3.out");
  ASSERT_GT(page.size(), 12u);
  EXPECT_EQ(page[7], "                 RETURNED FROM                   INVOICE TO");
  EXPECT_EQ(page[9], "                NEW SCHOOL SITE                 ACCOUNT BUILDERS              ");

  // Dates of 0 print in the stored date's form and never give an invoicing date.
  ASSERT_EQ(RunReprint(t, 2, "17").status, e2e::kStatusNormal);
  page = Printed(t, "lpt3.out");
  ASSERT_GT(page.size(), 21u);
  EXPECT_EQ(page[14], "Cust Fax|9631 4411               Date.|--0               Return No. |17");
  EXPECT_EQ(page[21], "D17      N/Stock    Dollar Amt Credi              150.00  D        1         1");
  for (const std::string& line : page) EXPECT_FALSE(line.starts_with("Date for Invoicing"));
}

// ---- the number entry and the menu ----

TEST(ReprintNumberEntry, LettersAreRefusedAndEscOrEnterPrintNothing) {
  e2e::Terminal t;
  WriteEverything(t);
  // A letter as the first key beeps; after a digit it gives "Numbers Only" and the
  // entry again; Esc there, and Enter at the next entry, print nothing.
  const e2e::RunResult r = t.Run(
      "reprint", e2e::Launch(),
      "<Snap><Enter>A<Snap>4X<Enter><Snap><Esc><Snap><Down><Down><Enter><Enter><Esc>",
      Printers(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 4u);
  const e2e::Screen& menu = r.snaps[0];
  EXPECT_EQ(menu.Text(18, 28, 26), "1.Reprint Delivery Docket ") << menu.ToString();
  EXPECT_EQ(menu.Text(21, 28, 26), "4.Reprint Purchase Order  ");
  EXPECT_EQ(menu.Attr(18, 28), e2e::Attribute(16, 7));
  EXPECT_TRUE(menu.Row(25).find("To Select a single Delivery Docket NO. ONLY") != std::string::npos);

  const e2e::Screen& entry = r.snaps[1];
  EXPECT_TRUE(entry.Contains("┤ SINGLE DOCKET NUMBER SECTION ├")) << entry.ToString();
  EXPECT_TRUE(entry.Contains("E.g. 1234 for 0001234"));
  EXPECT_TRUE(entry.Contains("Press [ENTER] after Delivery Docket Number"));
  EXPECT_TRUE(entry.Row(25).find("Type in the numbers then press [ENTER]   [ESC] to Quit") !=
              std::string::npos);
  EXPECT_EQ(entry.Text(17, 36, 7), "       ");

  const e2e::Screen& refused = r.snaps[2];
  EXPECT_TRUE(refused.Contains("┤      Numbers Only       ├")) << refused.ToString();
  EXPECT_EQ(refused.Attr(23, 28), e2e::Attribute(15, 4));

  // Esc searched with no number: nothing found, and the menu is back on its own, the
  // progress box gone with the search.
  const e2e::Screen& back = r.snaps[3];
  EXPECT_EQ(back.Text(18, 28, 26), "1.Reprint Delivery Docket ") << back.ToString();
  EXPECT_FALSE(back.Contains("BUILDING")) << back.ToString();
  EXPECT_FALSE(t.Exists("lpt1.out"));
  EXPECT_FALSE(t.Exists("lpt2.out"));
  EXPECT_FALSE(t.DataExists("7.log"));
  EXPECT_EQ(t.ReadFile("redoc.001"), "");
  EXPECT_EQ(t.ReadFile("reinv1.001"), "");
}

TEST(ReprintNumberEntry, FortyTwoFindsBlankPaddedNumberNotZeroPadded) {
  e2e::Terminal t;
  WriteCompany(t);
  // In text order "     42" comes before "   0042".
  t.WriteDataFile(records::kDocketDat,
                  Image(std::vector{DocketLine("     42", "DRILL01", 'H', 4500, 2),
                                    DocketLine("   0042", "BLADE9", 'S', 495, 10)}));
  ASSERT_EQ(RunReprint(t, 1, "42").status, e2e::kStatusNormal);
  EXPECT_EQ(Body(Printed(t, "lpt1.out"), kDocketColumns), (Lines{kDrillLine}));
  ASSERT_EQ(RunReprint(t, 1, "0042").status, e2e::kStatusNormal);
  EXPECT_EQ(Body(Printed(t, "lpt1.out"), kDocketColumns), (Lines{kBladeLine}));
  EXPECT_EQ(LogTexts(t), (Lines{"Created Reprint Delivery Docket No.      42",
                                "Printed Above Reprint",
                                "Created Reprint Delivery Docket No.    0042",
                                "Printed Above Reprint"}));
}

TEST(ReprintMenu, OpensOnTheItemChosenLast) {
  e2e::Terminal t;
  WriteEverything(t);
  const e2e::RunResult r =
      t.Run("reprint", e2e::Launch(), Reprint(3, "123") + "<Snap><Esc>", Printers(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal);
  ASSERT_GE(r.snaps.size(), 1u);
  const e2e::Screen& menu = r.snaps[0];
  EXPECT_EQ(menu.Attr(20, 28), e2e::Attribute(16, 7)) << menu.ToString();
  EXPECT_EQ(menu.Attr(18, 28), e2e::Attribute(15, 1));
  EXPECT_TRUE(menu.Row(25).find("To Find Delivery Dockets that were made less than 1 month ago") !=
              std::string::npos);
  // The menu stands on a cleared screen, as at the start: nothing is left of the number
  // entry, the progress box or the printer chooser.
  const std::string blank(80, ' ');
  for (int row = 1; row <= 24; ++row) {
    if (row >= 17 && row <= 22) {
      EXPECT_EQ(menu.Text(row, 1, 26), blank.substr(0, 26)) << row << menu.ToString();
      EXPECT_EQ(menu.Text(row, 55, 26), blank.substr(0, 26)) << row << menu.ToString();
    } else {
      EXPECT_EQ(menu.Row(row), blank) << row << menu.ToString();
    }
  }
}

// ---- what stays on disk ----

TEST(ReprintFiles, DataDirectoryUnchangedApartFromTheLogAndNothingCreated) {
  struct Case {
    const char* what;
    void (*write)(const e2e::Terminal&);
    bool found;
  };
  for (const Case& c : {Case{"a company with every document file", WriteEverything, true},
                        Case{"a young company without document files", WriteCompany, false}}) {
    e2e::Terminal t;
    c.write(t);
    std::map<std::string, std::string> before = DataFiles(t);
    // Every kind, found and not found; the menu opens on the kind chosen last.
    const std::string keys = Reprint(1, "7", c.found) + Reprint(1, "77", false) +
                             Reprint(2, "15", c.found) + Reprint(2, "123", c.found) +
                             Reprint(1, "99", false) + Reprint(2, "2", c.found) +
                             Reprint(1, "1", c.found) + "<Esc>";
    const e2e::RunResult r = t.Run("reprint", e2e::Launch(), keys, Printers(t));
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.what << r.screen().ToString() << r.stderr_text;
    EXPECT_EQ(LogTexts(t).size(), c.found ? 10u : 0u) << c.what;
    std::map<std::string, std::string> after = DataFiles(t);
    after.erase("7.log");
    EXPECT_EQ(after, before) << c.what;
  }
}

// ---- a docket made by dockets ----

records::ProductRecord ProductOf(const Product& p) {
  records::ProductRecord r;
  r.product_code = p.code;
  r.product_name = p.name;
  r.product_type = 'H';
  r.hire_price = 4500;
  r.price_per = 'D';
  r.replacement_price = p.replace;
  r.stock_available = 7;
  r.stock_controlled = 'Y';
  r.main_category = "TOOLS";
  r.sub_category = "POWER TOOLS";
  r.category_file_no = 1;
  r.total_stock = 7;
  return r;
}

std::string WorkLine(const Product& p, int32_t price, int32_t qty) {
  records::DocketWorkLine line{ProductOf(p)};
  line.set_line_type('H');
  line.set_unit_price_cents(price);
  line.set_quantity(qty);
  return records::test::Encoded(line);
}

// The page dockets printed, with the reprint's differences: the docket's date in the
// reference block, the lines last first, the footer filled one line less and marked,
// no deposit line.
TEST(ReprintFromDockets, ADocketAcceptedByDocketsReprintsAsItsPage) {
  e2e::Terminal t;
  WriteCompany(t);
  std::vector<records::ProductRecord> products;
  for (const Product& p : kProducts) products.push_back(ProductOf(p));
  e2e::WriteProducts(t, products);
  t.WriteFile("invoi.001", WorkLine(P("DRILL01"), 4500, 2) + WorkLine(P("GENSET"), 9000, 1));
  // Finish the docket, pick ACCT, no delivery, order PO1, billed from today, accept,
  // finish the print, and end with an empty docket.
  const e2e::RunResult made = t.Run(
      "dockets", e2e::Launch(),
      "<Esc>ACCT<Enter><Enter><Down><Down><Enter>po1<Enter><Enter>Y<Enter><Esc>", Printers(t));
  ASSERT_EQ(made.status, e2e::kStatusNormal) << made.screen().ToString() << made.stderr_text;
  const Lines docket = Printed(t, "lpt1.out");
  ASSERT_EQ(docket.size(), 20u + 2 + (55 - 26) + 6) << t.ReadFile("lpt1.out");

  const e2e::RunResult r = RunReprint(t, 1, "1");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;

  Lines want(docket.begin(), docket.begin() + 20);
  const size_t date = want[14].find("Date.|12 MAR 2024");
  ASSERT_NE(date, std::string::npos) << want[14];
  want[14].replace(date, 17, "Date.|12-03-2024 ");
  want.push_back(docket[21]);
  want.push_back(docket[20]);
  want.insert(want.end(), 54 - 26, "");
  want.push_back(kReprintMark);
  want.push_back("");
  want.insert(want.end(), docket.end() - 5, docket.end());
  EXPECT_EQ(Printed(t, "lpt1.out"), want);
}

// The company with `dockets` in its docket files, then a return of docket 7's hire and
// sale lines still out (its third line came back before), accepted and printed by
// credits.
e2e::RunResult ReturnDocketSevenWithCredits(const e2e::Terminal& t,
                                            const std::vector<records::DocketLineRecord>& dockets) {
  WriteCompany(t);
  std::vector<records::ProductRecord> products;
  for (const Product& p : kProducts) products.push_back(ProductOf(p));
  e2e::WriteProducts(t, products);
  t.WriteDataFile(records::kDocketDat, Image(dockets));
  t.WriteDataFile(records::kAccoutDat, Image(dockets));
  t.WriteDataFile(records::kDocketIdx,
                  Image(std::vector{IndexEntry("      6", 1), IndexEntry("      7", 2),
                                    IndexEntry("      8", 5), IndexEntry("      9", 6),
                                    IndexEntry("     10", 7)}));
  return t.Run("credits", e2e::Launch(),
               "<Enter>7<Enter><Enter><Enter>Y<Down><Enter>Y<Esc><Down><Enter>Y<Enter><Esc><Esc>",
               Printers(t));
}

// The return docket credits printed, with the reprint's differences: "RETURNED FROM",
// the docket's date and order number in the reference block, the return number in the
// docket column, the lines last first each in its group, and the reprint footer.
TEST(ReprintFromCredits, AReturnMadeByCreditsReprintsAsItsPage) {
  e2e::Terminal t;
  const e2e::RunResult made = ReturnDocketSevenWithCredits(t, Dockets());
  ASSERT_EQ(made.status, e2e::kStatusNormal) << made.screen().ToString() << made.stderr_text;
  const Lines credited = Printed(t, "lpt3.out");
  ASSERT_EQ(credited.size(), 20u + 2 + (66 - 24 - 10) + 3) << t.ReadFile("lpt3.out");

  const e2e::RunResult r = RunReprint(t, 2, "1");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;

  Lines want(credited.begin(), credited.begin() + 20);
  const auto replace = [&want](size_t line, const std::string& from, const std::string& to) {
    const size_t at = want[line].find(from);
    ASSERT_NE(at, std::string::npos) << want[line];
    want[line].replace(at, from.size(), to);
  };
  replace(7, "CREDITED FROM", "RETURNED FROM");
  replace(14, "Date.|12 MAR 2024", "Date.|09-03-2024 ");
  replace(15, "Order No.|    ", "Order No.|PO77");
  const auto as_returned = [](std::string line) { return line.replace(0, 8, "D1      "); };
  Append(&want, {"", as_returned(credited[21]), "", as_returned(credited[20])});
  want.insert(want.end(), 54 - 26, "");
  want.push_back(std::string(23, ' ') + "This is a Reprinted Return Docket");
  want.push_back("");
  want.insert(want.end(), credited.end() - 3, credited.end());
  EXPECT_EQ(Printed(t, "lpt3.out"), want);
}

// A delivery side that is not found (a job number missing from the job-site files, or
// the "Cleared" a returned line carries) names no one: credits and reprint both print the
// customer column alone, the same block.
TEST(ReprintFromCredits, DeliverySideNotFoundPrintsTheCustomerColumnAloneBothTimes) {
  const struct {
    const char* what;
    const char* job_no;
    const char* deliver_code;
  } cases[] = {
      {"job not in the job-site files", "NOSUCH", "NOSUCH"},
      {"line cleared by an earlier return", "", records::kClearedCode},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    std::vector<records::DocketLineRecord> dockets = Dockets();
    for (size_t i = 1; i <= 2; ++i) {
      dockets[i].job_no = PadTo(c.job_no, 10);
      dockets[i].deliver_code = PadTo(c.deliver_code, 10);
    }
    const e2e::RunResult made = ReturnDocketSevenWithCredits(t, dockets);
    ASSERT_EQ(made.status, e2e::kStatusNormal) << made.screen().ToString() << made.stderr_text;
    const Lines credited = Printed(t, "lpt3.out");
    ASSERT_GT(credited.size(), 13u) << t.ReadFile("lpt3.out");
    EXPECT_EQ(credited[7], "                 CREDITED FROM");
    EXPECT_EQ(credited[8], std::string(16, ' ') + std::string(15, '*'));
    EXPECT_EQ(credited[13], std::string(79, '='));

    const e2e::RunResult r = RunReprint(t, 2, "1");
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
    const Lines reprinted = Printed(t, "lpt3.out");
    ASSERT_GT(reprinted.size(), 13u);
    EXPECT_EQ(reprinted[7], "                 RETURNED FROM");
    for (size_t i = 8; i <= 13; ++i) EXPECT_EQ(reprinted[i], credited[i]) << "line " << i;
  }
}

// ---- other terminals ----

TEST(ReprintConcurrency, NotHeldUpByAnAcceptanceHoldingTheDocketAndInvoiceFiles) {
  e2e::Terminal t;
  WriteEverything(t);
  t.WriteDataFile(records::kDocketIdx, Image(std::vector{IndexEntry("      7", 2)}));
  std::vector<std::unique_ptr<platform::File>> held;
  for (const char* name : {records::kDocketIdx, records::kDocketDat, records::kInvoiceIdx,
                           records::kInvoiceDat}) {
    held.push_back(t.Hold(t.DataPath(name), platform::Access::kReadWrite, platform::Deny::kWrite));
  }
  // A reprint that waited would never end while the files are held.
  const e2e::RunResult r =
      t.Run("reprint", e2e::Launch(), Reprint(1, "7") + Reprint(3, "123") + "<Esc>", Printers(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  EXPECT_EQ(Body(Printed(t, "lpt1.out"), kDocketColumns),
            (Lines{kGensetLine, kBladeLine, kDrillLine}));
  // The one-page invoice.
  EXPECT_EQ(Printed(t, "lpt2.out").size(), 66u - 7);
}

// Settings a reprint cannot do without: the box names the file (as dockets and credits
// show it), and the program ends before anything is logged or printed.
TEST(ReprintSettings, MissingOrBadSettingsAreNamedBeforeAnythingIsLogged) {
  const struct {
    const char* what;
    const char* shown;
  } cases[] = {
      {"no print.ter", "Cannot Find File:- print.ter"},
      {"short toka.dat", "File Incomplete:- toka.dat"},
      {"page length too large", "File Incomplete:- print.ter"},
      {"3 GiB print.ter", "File Damaged:- print.ter"},
      {"3 GiB toka.dat", "File Damaged:- toka.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    WriteEverything(t);
    if (std::string_view(c.what) == "no print.ter") {
      t.Remove("print.ter");
    } else if (std::string_view(c.what) == "short toka.dat") {
      t.WriteDataFile("toka.dat", "ONLY\r\nTWO\r\n");
    } else if (std::string_view(c.what) == "3 GiB print.ter") {
      e2e::WriteHugeFile(t.Path("print.ter"));
    } else if (std::string_view(c.what) == "3 GiB toka.dat") {
      e2e::WriteHugeFile(t.DataPath("toka.dat"));
    } else {
      t.WriteFile("print.ter", "Y\r\n 2147483647 \r\n2Y0Y0Y0Y0Y0Y0\r\n");
    }
    const e2e::RunResult r =
        t.Run("reprint", e2e::Launch(), Reprint(1, "7") + "<Snap><Enter>", Printers(t));
    EXPECT_EQ(r.status, e2e::kStatusUnforeseen) << r.screen().ToString();
    ASSERT_FALSE(r.snaps.empty());
    EXPECT_TRUE(r.snaps[0].Contains(c.shown)) << r.snaps[0].ToString();
    EXPECT_TRUE(r.snaps[0].Contains("Please Press Any Key to Return To Dos!"));
    EXPECT_FALSE(r.screen().Contains("not been foreseen")) << r.screen().ToString();
    EXPECT_FALSE(t.DataExists("7.log"));
    EXPECT_FALSE(t.Exists("lpt1.out"));
  }
}

}  // namespace
