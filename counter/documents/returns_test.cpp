// The return docket and the credit invoice, compared line by line with pages written
// out by hand.
#include "counter/documents/returns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/coding.h"

namespace documents {
namespace {

using Lines = std::vector<std::string>;
using records::PadTo;

Party Customer() {
  return Party{PadTo("C001", 10),         PadTo("ACME HIRE PTY LTD", 30),
               PadTo("12 MAIN ST", 30),   PadTo("SPRINGVALE", 30),
               PadTo("VIC", 8),           PadTo("3171", 8),
               PadTo("03 9555 1234", 18), PadTo("03 9555 4321", 18)};
}

// A delivery party whose code differs from the customer's, which is what brings up the second
// address column. Its phone and fax are blank because the reference lines take both numbers from
// the customer.
Party JobSite() {
  return Party{PadTo("JOB7", 10),      PadTo("NEW SCHOOL SITE", 30),
               PadTo("4 HILL RD", 30), PadTo("BOXHILL", 30),
               PadTo("VIC", 8),        PadTo("3128", 8),
               PadTo("", 18),          PadTo("", 18)};
}

// The docket number is right-justified in 7, so it may have at most 7 characters: a longer one
// would make the size subtraction wrap. An empty docket gives seven spaces, the mark of a money
// credit. The one quantity serves as both quantity out and quantity returned.
ReturnPrintLine Line(const std::string& docket, const std::string& code, const std::string& name,
                     int32_t price, char per, int32_t qty) {
  return {docket.empty() ? std::string(7, ' ') : std::string(7 - docket.size(), ' ') + docket,
          PadTo(code, 10), PadTo(name, 23), PadTo("", 10), price, per, qty, qty};
}

void Append(Lines* to, const Lines& from) { to->insert(to->end(), from.begin(), from.end()); }
Lines Empty(int n) { return Lines(static_cast<size_t>(n)); }
const std::string kRule(79, '=');

const Lines kReturnHeads = {
    kRule, "Docket   Product                                    Unit  Period",
    "  No      Code      Product Name    Jobnumber      Price      Qty Out   Qty In", kRule};
const Lines kReturnFooter = {
    kRule, "Above Goods Have Been Received Back into Stock From Above Named Client ", "\r\f"};

// The return number is passed as it is printed, without leading spaces. The order number is blank
// on a first print, but its label stays. The rule that closes this block is the first line of
// kReturnHeads.
Lines ReturnRefs(const std::string& return_no) {
  return {kRule,
          "Cust Fax|03 9555 4321            Date.|12 MAR 2024       Return No. |" + return_no,
          "Cust Ph |03 9555 1234        Order No.|                  Cust Code:-|C001      "};
}

TEST(ReturnDocketTest, ThreeLinesOnOnePageWithoutLetterhead) {
  // The fields left out keep their defaults, so this is a first print. The empty delivery party
  // has a blank code, which gives one address column.
  ReturnDocument r{"12 MAR 2024", "     12", "", Customer(), Party{}, {}};
  // The three lines cover a name cut to 16 characters ("HAMMER DRILL WIT"), a blank price period,
  // and a docket number that fills all seven places.
  r.lines = {Line("251", "DRILL", "HAMMER DRILL WITH CASE", 4500, 'D', 4),
             Line("251", "BLADE", "SAW BLADE", 495, ' ', 10),
             Line("2510000", "GENSET", "GENERATOR", 9000, 'W', 1)};
  const PrintedCopy copy = PrintReturnDocket({BlankHeading(), 66}, r);

  Lines want = Empty(7);
  Append(&want, {"                 CREDITED FROM", "                ***************",
                 "                ACME HIRE PTY LTD             ",
                 "                12 MAIN ST                    ",
                 "                SPRINGVALE                    ", "                VIC     3171    "});
  Append(&want, ReturnRefs("12"));
  Append(&want, kReturnHeads);
  Append(&want,
         {"D251     DRILL      HAMMER DRILL WIT               45.00  D        4         4",
          "D251     BLADE      SAW BLADE                       4.95          10        10",
          "D2510000 GENSET     GENERATOR                      90.00  W        1         1"});
  // The counter starts at 22, the three lines bring it to 25, and a first print is filled to page
  // length - 10 = 56.
  Append(&want, Empty(31));  // 66 - 25 - 10
  Append(&want, kReturnFooter);
  EXPECT_EQ(copy.lines, want);
  EXPECT_EQ(copy.footers, 1);
}

TEST(ReturnDocketTest, JobSiteReturnPrintsTwoColumnsAndMoneyCreditHasNoDocket) {
  ReturnDocument r{"12 MAR 2024", "      3", "", Customer(), JobSite(), {}};
  r.lines = {Line("", "N/Stock", "Dollar Amt Credited", 15000, 'D', 1)};
  const PrintedCopy copy = PrintReturnDocket({BlankHeading(), 66}, r);
  ASSERT_GE(copy.lines.size(), 21u);
  // The six lines after the blank heading are the address block. The delivery party stands on the
  // left under the title and the customer on the right, each with name, street, suburb, and state
  // with postcode.
  const Lines block(copy.lines.begin() + 7, copy.lines.begin() + 13);
  EXPECT_EQ(block, (Lines{
                       "                 CREDITED FROM                   INVOICE TO",
                       "                ***************                 *************",
                       "                NEW SCHOOL SITE                 ACME HIRE PTY LTD             ",
                       "                4 HILL RD                       12 MAIN ST                    ",
                       "                BOXHILL                         SPRINGVALE                    ",
                       "                VIC     3128                    VIC     3171    ",
                   }));
  // Index 20 is the first goods line, after 7 heading lines and 13 of address, references and
  // column heads. With no docket number the column shows seven #.
  EXPECT_EQ(copy.lines[20],
            "D####### N/Stock    Dollar Amt Credi              150.00  D        1         1");
  // Delivery code equal to the customer's: one column.
  r.delivery = Customer();
  EXPECT_EQ(PrintReturnDocket({BlankHeading(), 66}, r).lines[7], "                 CREDITED FROM");
}

TEST(ReturnDocketTest, ThirtyThreeLinesRunOntoASecondPage) {
  ReturnDocument r{"12 MAR 2024", "      1", "", Customer(), Party{}, {}};
  // One line more than a first page holds, so exactly one line is left for the second page.
  for (int i = 0; i < 33; ++i) r.lines.push_back(Line("5", "BLADE", "SAW BLADE", 100, ' ', 1));
  const PrintedCopy copy = PrintReturnDocket({BlankHeading(), 66}, r);
  EXPECT_EQ(copy.footers, 2);
  // Page 1: 20 heading lines, 32 lines (counter 22 to 54), 2 empty lines, the footer;
  // page 2 starts with the heading again.
  EXPECT_EQ(copy.lines[20 + 32 - 1].substr(0, 4), "D5  ");
  EXPECT_EQ(copy.lines[20 + 32], "");
  // Closing happens at 54 but the footer is filled to 56, which gives these two empty lines even
  // on a full page. The three footer lines follow, so the second page starts at index 57.
  EXPECT_EQ(copy.lines[20 + 33], "");
  EXPECT_EQ(copy.lines[20 + 34], kRule);
  EXPECT_EQ(copy.lines[20 + 36], "\r\f");
  EXPECT_EQ(copy.lines[20 + 37 + 7], "                 CREDITED FROM");
  EXPECT_EQ(copy.lines[20 + 37 + 20].substr(0, 4), "D5  ");
}

// ---- the credit invoice ----

InvoicePrintLine CreditLine(const std::string& ret, const std::string& code,
                            const std::string& name, char type, int32_t price, int32_t qty,
                            int64_t total, bool discounted) {
  // A return's line on an invoice: no hire days, a positive quantity and a total that the caller
  // passes as negative. The number is right-justified in 7 and so must not be longer than that.
  InvoicePrintLine l;
  l.source_kind = 'R';
  l.source_no = std::string(7 - ret.size(), ' ') + ret;
  l.product_code = PadTo(code, 10);
  l.product_name = PadTo(name, 23);
  l.line_type = type;
  l.unit_price_cents = price;
  l.days = 0;
  l.quantity = qty;
  l.line_total_cents = static_cast<double>(total);
  l.discounted = discounted;
  return l;
}

// The parts the credit tests share. Each test sets the lines, the gross amount and, where there is
// one, the discount by hand, so those must agree with each other for the printed amounts to add
// up.
InvoiceDocument Credit() {
  InvoiceDocument inv;
  inv.date_text = "12 MAR 2024";
  inv.invoice_no = "     40";
  inv.job_no = PadTo("", 10);
  inv.customer = Customer();
  inv.credit = true;
  return inv;
}

// Twenty lines, the same on every page of a credit invoice. The job number sits on the customer's
// name line and is blank here, so only its label and padding show.
Lines CreditHeading() {
  Lines want = Empty(7);
  Append(&want, {"                 INVOICED TO", "                *************",
                 "                ACME HIRE PTY LTD                     Job Number           ",
                 "                12 MAIN ST                    ",
                 "                SPRINGVALE                    ", "                VIC     3171    ",
                 kRule,
                 "Cust Fax|03 9555 4321        Inv Date.|12 MAR 2024       Invoice No.|40",
                 "Cust Ph |03 9555 1234                                    Cust Code:-|C001      ",
                 kRule,
                 "Doc/ret  Product                               Unit                      Line",
                 "Number    Code      Product Name               Price    Days    Qty      Price",
                 kRule});
  return want;
}

TEST(CreditInvoiceTest, DiscountedCreditMarksTheLineAndPrintsTheDiscountPositive) {
  InvoiceDocument inv = Credit();
  inv.lines = {CreditLine("12", "PAINT", "PAINT 4 LITRE TINS EXTRA", 'S', 2000, 3, -6000, true)};
  inv.gross_cents = -6000;
  inv.discount_cents = -300;
  const PrintedCopy copy = PrintInvoice({BlankHeading(), 66}, inv);
  Lines want = CreditHeading();
  // The name is cut to 20 characters, and the star for a discounted line takes the next column,
  // just before the line type. An undiscounted line has a space there.
  want.push_back("R12      PAINT      PAINT 4 LITRE TINS E*S   20.00       0       3      -60.00");
  // One line brings the counter from 22 to 23, and the page is filled to 56, which makes 33 empty
  // lines.
  Append(&want, Empty(66 - 23 - 10));
  // The discount is held as -300 but printed as 3.00, and the amount owing is -60.00 + 3.00 =
  // -57.00. Gross and owing keep their minus sign because the money goes back to the customer.
  Append(&want,
         {kRule, "                                               Invoice Total :- $        -60.00",
          "                                                                 ==============",
          "                   * Denotes Discounted Item    Discount Amt :- $          3.00",
          "                                                                 ==============",
          "                                                Amount Owing :- $        -57.00",
          "                                                                 ==============", "\r\f"});
  EXPECT_EQ(copy.lines, want);
}

TEST(CreditInvoiceTest, CreditWithoutDiscountEndsWithTheTotal) {
  InvoiceDocument inv = Credit();
  inv.lines = {CreditLine("3", "N/Stock", "Dollar Amt Credited", 'H', 15000, 1, -15000, false)};
  inv.gross_cents = -15000;
  const PrintedCopy copy = PrintInvoice({BlankHeading(), 66}, inv);
  Lines want = CreditHeading();
  want.push_back("R3       N/Stock    Dollar Amt Credited  H  150.00       0       1     -150.00");
  Append(&want, Empty(66 - 23 - 10));
  // With no discount set, three empty lines stand where the discount and amount owing would be, so
  // this footer is one line shorter than the discounted one.
  Append(&want,
         {kRule, "                                               Invoice Total :- $       -150.00",
          "                                                                 ==============", "", "",
          "", "\r\f"});
  EXPECT_EQ(copy.lines, want);
}

TEST(CreditInvoiceTest, PagesCloseFourteenLinesBeforeTheEnd) {
  InvoiceDocument inv = Credit();
  // Six equal lines of -1.00 and a short page length make the break easy to follow by hand; the
  // gross amount set below is their sum.
  for (int i = 0; i < 6; ++i) inv.lines.push_back(CreditLine("9", "BLADE", "SAW BLADE", 'S', 100, 1, -100, false));
  inv.gross_cents = -600;
  // Page length 40: the first page closes at counter 26 (4 lines), the next page
  // starts at 21 and takes the last 2.
  const PrintedCopy copy = PrintInvoice({BlankHeading(), 40}, inv);
  EXPECT_EQ(copy.footers, 2);
  const std::string line =
      "R9       BLADE      SAW BLADE            S    1.00       0       1       -1.00";
  Lines want = CreditHeading();
  Append(&want, Lines(4, line));
  // The first page closes at 26 and is filled to 30, giving four empty lines. Its footer says
  // where the total is instead of printing it, and has one empty line more than the last page's
  // footer.
  Append(&want, Empty(40 - 26 - 10));
  Append(&want,
         {kRule, "                                               Invoice Total :- $ TO NEXT PAGE",
          "                                                                 ==============", "", "",
          "", "", "\r\f"});
  Append(&want, CreditHeading());
  Append(&want, Lines(2, line));
  // The later page starts one lower, at 21, so two lines bring it to 23 and seven empty lines fill
  // it to 30. The full -6.00 appears only here.
  Append(&want, Empty(40 - 23 - 10));
  Append(&want,
         {kRule, "                                               Invoice Total :- $         -6.00",
          "                                                                 ==============", "", "",
          "", "\r\f"});
  EXPECT_EQ(copy.lines, want);
}

}  // namespace
}  // namespace documents
