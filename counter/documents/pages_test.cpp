/*
 * Checks the docket and invoice pages against text written out in full, so that a shifted column,
 * a lost blank or a wrong page break shows as a difference. Small builders supply padded parties
 * and lines, and others build the expected blocks for the same data; the tests join these with the
 * filling that the line counter calls for. Line counts are written as sums, such as 55 - 26, to
 * show where each page starts and where its footer begins. The builders and the expected texts
 * must be changed together.
 */
#include "counter/documents/pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/coding.h"

namespace documents {
namespace {

using Lines = std::vector<std::string>;
using records::PadTo;

// Each text is padded to its field width because the pages print it as it comes; the trailing
// blanks in the expected address lines stem from here.
Party Customer() {
  return Party{PadTo("C001", 10),         PadTo("ACME HIRE PTY LTD", 30),
               PadTo("12 MAIN ST", 30),   PadTo("SPRINGVALE", 30),
               PadTo("VIC", 8),           PadTo("3171", 8),
               PadTo("03 9555 1234", 18), PadTo("03 9555 4321", 18)};
}

// Its code differs from Customer()'s, which is what brings out the two-column block. The phone and
// fax are blank, so a docket that took them from the delivery side would fail to match.
Party JobSite() {
  return Party{PadTo("JOB7", 10),      PadTo("NEW SCHOOL SITE", 30),
               PadTo("4 HILL RD", 30), PadTo("BOXHILL", 30),
               PadTo("VIC", 8),        PadTo("3128", 8),
               PadTo("", 18),          PadTo("", 18)};
}

// Replacement price 250.00 and unit price 45.00; two of them make the 90.00 in the expected line.
DocketPrintLine HireDrill() {
  return {PadTo("DRILL01", 10), PadTo("HAMMER DRILL", 23), 'H', 25000, 4500, 'D', 2};
}
// Ten at 4.95 make 49.50, on a docket and on an invoice alike.
DocketPrintLine SoldBlade() {
  return {PadTo("BLADE9", 10), PadTo("SAW BLADE 9 INCH", 23), 'S', 1500, 495, 'D', 10};
}

void Append(Lines* to, const Lines& from) { to->insert(to->end(), from.begin(), from.end()); }
Lines Empty(int n) { return Lines(static_cast<size_t>(n)); }

// Spelled out here rather than taken from page_layout.h, so that a change to the printed rule
// fails the tests.
const std::string kRule(79, '=');
const Lines kDocketFooterTail = {
    kRule, "Above Goods Received in Good Order on Behalf of Above Named Client", "",
    "Name _________________________ Signed _________________________", "\r\f"};

// The one-column address block of Customer() under `title`; `after_name` follows the
// name on its line.
Lines CustomerBlock(const std::string& title, const std::string& after_name = "") {
  // Six lines. The name, street and suburb keep their 30-character width, so `after_name` starts
  // straight after the padded name.
  return {
      "                 " + title,
      "                *************",
      "                ACME HIRE PTY LTD             " + after_name,
      "                12 MAIN ST                    ",
      "                SPRINGVALE                    ",
      "                VIC     3171    ",
  };
}

// Lines 8 to 21 of a docket page for Customer() under seven blank heading lines.
Lines DocketBlocks(const std::string& docket_no_text) {
  // Six address lines and seven more make 13, which with seven heading lines gives the 20 lines
  // above the first docket line. The docket number ends its line, so it is given without padding.
  Lines lines = CustomerBlock("DELIVER TO");
  Append(
      &lines,
      {
          kRule,
          "Cust Fax|03 9555 4321            Date.|17-Dec-2026        Docket No.|" + docket_no_text,
          "Cust Ph |03 9555 1234        Order No.|PO123             Cust Code:-|C001      ",
          kRule,
          "                                 Sale  Replace   Unit",
          "Code       Product Name          Type   Price    Price Per    Qty    Unit Cost",
          kRule,
      });
  return lines;
}

// Two lines take the counter from 24 to 26, so 29 empty lines bring it to 55. The date and the
// deposit then share one line.
TEST(DeliveryDocketTest, SingleAddressPageMatchesLineByLine) {
  DocketDocument d;
  d.date_text = "17-Dec-2026";
  d.docket_no = "     42";
  d.order_no = PadTo("PO123", 10);
  d.customer = Customer();
  d.delivery = Party{};  // no delivery address
  d.lines = {HireDrill(), SoldBlade()};
  d.from_tomorrow = true;
  d.start_date = 20261218;
  d.extra_deposit_cents = 5000;

  PrintedCopy copy = PrintDeliveryDocket(PageSetup{BlankHeading(), 66}, d);

  Lines want = Empty(7);
  Append(&want, DocketBlocks("42"));
  want.push_back("DRILL01    HAMMER DRILL            H   250.00    45.00 D        2        90.00");
  want.push_back("BLADE9     SAW BLADE 9 INCH        S    15.00     4.95 D       10        49.50");
  Append(&want, Empty(55 - 26));  // counter 26 filled to page length - 11
  want.push_back("Date for Invoicing purposes is:- 18-12-2026              Deposit Taken    50.00");
  Append(&want, kDocketFooterTail);
  EXPECT_EQ(copy.lines, want);
  EXPECT_EQ(copy.footers, 1);
}

// One line takes the counter to 25 and 30 empty lines follow. With hire starting today, the
// deposit line has nothing to its left but must still begin in the same column.
TEST(DeliveryDocketTest, DeliveryElsewhereGivesTwoColumnsAndTodayHasNoDateLine) {
  DocketDocument d;
  d.date_text = "17-Dec-2026";
  d.docket_no = "    123";
  d.order_no = PadTo("", 10);
  d.customer = Customer();
  d.delivery = JobSite();
  d.lines = {HireDrill()};

  PrintedCopy copy = PrintDeliveryDocket(PageSetup{BlankHeading(), 66}, d);

  // Stops the test if the page is too short, since the checks below index straight into the lines.
  ASSERT_GE(copy.lines.size(), 20u);
  EXPECT_EQ(copy.lines[7], "                 DELIVER TO                      INVOICE TO");
  EXPECT_EQ(copy.lines[8], "                *************                   *************");
  EXPECT_EQ(copy.lines[9],
            "                NEW SCHOOL SITE                 ACME HIRE PTY LTD             ");
  EXPECT_EQ(copy.lines[12], "                VIC     3128                    VIC     3171    ");
  // The fax is the customer's even though the goods go to the job site.
  EXPECT_EQ(copy.lines[14],
            "Cust Fax|03 9555 4321            Date.|17-Dec-2026        Docket No.|123");
  // Seven heading lines, 13 block lines, one docket line, the filling, the deposit line and the
  // five closing lines.
  EXPECT_EQ(copy.lines.size(), 7 + 13 + 1 + (55 - 25) + 1 + kDocketFooterTail.size());
  EXPECT_EQ(copy.lines[7 + 13 + 1 + 30],
            "                                                         Deposit Taken     0.00");
}

TEST(DeliveryDocketTest, DeliveryCodeEqualToCustomerPrintsOneColumn) {
  DocketDocument d;
  d.customer = Customer();
  // A delivery party that is filled in but has the customer's code must not bring out a second
  // column.
  d.delivery = Customer();
  d.lines = {HireDrill()};
  PrintedCopy copy = PrintDeliveryDocket(PageSetup{BlankHeading(), 66}, d);
  EXPECT_EQ(copy.lines[7], "                 DELIVER TO");
}

// 30 lines fill the first page (counter 24 to 54): it closes with the continued footer,
// and a second page holds only the heading and the last-page footer.
TEST(DeliveryDocketTest, ThirtyLinesCloseFirstPageWithContinuedFooter) {
  DocketDocument d;
  d.date_text = "17-Dec-2026";
  d.docket_no = "      7";
  d.order_no = PadTo("PO123", 10);
  d.customer = Customer();
  for (int i = 0; i < 30; ++i) d.lines.push_back(HireDrill());
  // Eight lines, one more than the blank heading, yet the counter still starts at 24; the page
  // simply comes out one line longer.
  const Lines letterhead = {"   L1", "   L2", "   L3", "   L4", "   L5", "   L6", "   L7", kRule};

  PrintedCopy copy = PrintDeliveryDocket(PageSetup{letterhead, 66}, d);

  const std::string line =
      "DRILL01    HAMMER DRILL            H   250.00    45.00 D        2        90.00";
  Lines want = letterhead;
  Append(&want, DocketBlocks("7"));
  for (int i = 0; i < 30; ++i) want.push_back(line);
  want.push_back("");  // fill 54 -> 55
  want.push_back("");  // continued page: an empty line for the deposit line
  Append(&want, kDocketFooterTail);
  Append(&want, letterhead);
  Append(&want, DocketBlocks("7"));
  // The continued page starts at 21 and holds no docket lines, so the filling is 34 lines.
  Append(&want, Empty(55 - 21));
  want.push_back("                                                         Deposit Taken     0.00");
  Append(&want, kDocketFooterTail);
  EXPECT_EQ(copy.lines, want);
  EXPECT_EQ(copy.footers, 2);
}

TEST(DeliveryDocketTest, LaterPagesHoldThirtyThreeLines) {
  DocketDocument d;
  d.customer = Customer();
  // The first page goes from 24 to 54 with 30 lines, the second from 21 to 54 with 33, and the
  // last line opens a third page.
  for (int i = 0; i < 30 + 33 + 1; ++i) d.lines.push_back(HireDrill());
  PrintedCopy copy = PrintDeliveryDocket(PageSetup{BlankHeading(), 66}, d);
  EXPECT_EQ(copy.footers, 3);
  int form_feeds = 0;
  // Counted from the text itself, as a check that the footer count agrees with the pages really
  // ended; each match adds one.
  for (const std::string& l : copy.lines) form_feeds += l == "\r\f";
  EXPECT_EQ(form_feeds, 3);
}

// A hand-edited page length smaller than the heading still ends: every line closes
// a page.
TEST(DeliveryDocketTest, TinyPageLengthStillEnds) {
  DocketDocument d;
  d.customer = Customer();
  d.lines = {HireDrill(), HireDrill(), HireDrill()};
  // A length of 5 puts the closing mark at -7, which the counter has always passed. Each of the
  // three lines closes a page, and the last-page footer makes the fourth.
  PrintedCopy copy = PrintDeliveryDocket(PageSetup{BlankHeading(), 5}, d);
  EXPECT_EQ(copy.footers, 4);
}

// Turns a docket line into a sale line of an invoice. The days stay 0, which the expected lines
// show in their own column, and the total is the unit price times the quantity, worked out in 64
// bits before it becomes a double.
InvoicePrintLine InvoiceLine(const DocketPrintLine& l, const std::string& docket_no) {
  InvoicePrintLine out;
  out.source_kind = 'D';
  out.source_no = docket_no;
  out.product_code = l.product_code;
  out.product_name = l.product_name;
  out.line_type = 'S';
  out.unit_price_cents = l.unit_price_cents;
  out.quantity = l.quantity;
  out.line_total_cents = static_cast<double>(int64_t{l.unit_price_cents} * l.quantity);
  return out;
}

// Also 13 lines, like the docket's. The job number is written into the name line, so a test using
// this block must set JOB7 on its invoice.
Lines InvoiceBlocks(const std::string& invoice_no_text) {
  Lines lines = CustomerBlock("INVOICED TO", "        Job Number JOB7      ");
  Append(
      &lines,
      {
          kRule,
          "Cust Fax|03 9555 4321        Inv Date.|17-Dec-2026       Invoice No.|" + invoice_no_text,
          "Cust Ph |03 9555 1234                                    Cust Code:-|C001      ",
          kRule,
          "Doc/ret  Product                               Unit                      Line",
          "Number    Code      Product Name               Price    Days    Qty      Price",
          kRule,
      });
  return lines;
}

TEST(InvoicePrintTest, DiscountInvoiceMatchesLineByLine) {
  InvoiceDocument inv;
  inv.date_text = "17-Dec-2026";
  inv.invoice_no = "    123";
  inv.job_no = PadTo("JOB7", 10);
  inv.customer = Customer();
  // The name is longer than the 21 characters an invoice line prints, so the expected line ends it
  // at "PETROL".
  DocketPrintLine big{
      PadTo("GENSET", 10), PadTo("GENERATOR 5KVA PETROL UNIT", 23), 'S', 0, 12000, ' ', 1};
  inv.lines = {InvoiceLine(SoldBlade(), "     42"), InvoiceLine(big, "     42")};
  // 4950 and 12000 cents make the gross of 16950; less the discount of 1695, the amount owing is
  // 15255, printed as 152.55.
  inv.gross_cents = 16950;
  inv.discount_cents = 1695;

  PrintedCopy copy = PrintInvoice(PageSetup{BlankHeading(), 66}, inv);

  Lines want = Empty(7);
  Append(&want, InvoiceBlocks("123"));
  want.push_back("D     42 BLADE9     SAW BLADE 9 INCH      S    4.95       0      10       49.50");
  want.push_back("D     42 GENSET     GENERATOR 5KVA PETROL S  120.00       0       1      120.00");
  Append(&want, Empty(56 - 24));  // counter 24 filled to page length - 10
  want.push_back(kRule);
  want.push_back("                                               Invoice Total :- $        169.50");
  want.push_back("                                                                 ==============");
  want.push_back("                                                Discount Amt :- $         16.95");
  want.push_back("                                                                 ==============");
  want.push_back("                                                Amount Owing :- $        152.55");
  want.push_back("                                                                 ==============");
  want.push_back("\r\f");
  EXPECT_EQ(copy.lines, want);
  EXPECT_EQ(copy.footers, 1);
}

// The counter starts at 22, so 32 lines reach 54 and close the first page, and the 33rd goes alone
// on the second. The gross is 163350 cents, which also brings out the thousands comma.
TEST(InvoicePrintTest, ThirtyThreeLinesMakeTwoPagesWithToNextPage) {
  InvoiceDocument inv;
  inv.date_text = "17-Dec-2026";
  inv.invoice_no = "      9";
  inv.customer = Customer();
  inv.job_no = PadTo("JOB7", 10);
  for (int i = 0; i < 33; ++i) inv.lines.push_back(InvoiceLine(SoldBlade(), "     42"));
  inv.gross_cents = 33 * 4950;

  PrintedCopy copy = PrintInvoice(PageSetup{BlankHeading(), 66}, inv);

  // First page: 7 + 13 heading lines, 32 invoice lines (22 to 54), fill to 56.
  const size_t first_footer = 7 + 13 + 32;
  // The checks below read up to the tenth line of the footer, so the copy must be longer than
  // that.
  ASSERT_GT(copy.lines.size(), first_footer + 9);
  EXPECT_EQ(copy.lines[first_footer], "");
  EXPECT_EQ(copy.lines[first_footer + 1], "");
  EXPECT_EQ(copy.lines[first_footer + 2], kRule);
  EXPECT_EQ(copy.lines[first_footer + 3],
            "                                               Invoice Total :- $ TO NEXT PAGE");
  // The last of the four empty lines that stand where a discounted invoice has its discount and
  // amount owing.
  EXPECT_EQ(copy.lines[first_footer + 8], "");
  EXPECT_EQ(copy.lines[first_footer + 9], "\r\f");
  // Second page: one line, then the last-page footer without a discount.
  Lines tail(copy.lines.end() - 7, copy.lines.end());
  // Without a discount three empty lines follow the total, so the footer from its rule to the form
  // feed is seven lines, against eight on the continued page.
  EXPECT_EQ(
      tail,
      (Lines{kRule,
             "                                               Invoice Total :- $      1,633.50",
             "                                                                 ==============", "",
             "", "", "\r\f"}));
  EXPECT_EQ(copy.footers, 2);
  // The first page is 62 lines. The second has 20 heading lines, one invoice line, 34 empty lines
  // (21 plus one, filled to 56) and the seven of the footer.
  EXPECT_EQ(copy.lines.size(), first_footer + 10 + 7 + 13 + 1 + (56 - 22) + 7);
}

}  // namespace
}  // namespace documents
