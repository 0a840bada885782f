// The documents printed again: the delivery docket's reprint footer, the invoice
// reprint's carried return lines, groups and total, and the purchase order form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "counter/documents/order_form.h"
#include "counter/documents/pages.h"
#include "counter/documents/returns.h"
#include "records/coding.h"

namespace documents {
namespace {

using Lines = std::vector<std::string>;
using records::PadTo;

const std::string kRule(79, '=');

void Append(Lines* to, const Lines& from) { to->insert(to->end(), from.begin(), from.end()); }
Lines Empty(int n) { return Lines(static_cast<size_t>(n)); }
// Clamps at the end of the page instead of running past it. A count of 99 therefore means "all
// that is left", and comparing such a slice with an expected footer also fails when extra lines
// follow the footer.
Lines Slice(const Lines& lines, size_t from, size_t count) {
  if (from >= lines.size()) return {};
  return Lines(lines.begin() + static_cast<long>(from),
               lines.begin() + static_cast<long>(std::min(lines.size(), from + count)));
}

// The fields are positional: code, name, street, suburb, state, postcode, phone, fax. Phone comes
// before fax here although the printed block shows the fax first, so swapping the last two would
// exchange the numbers on the page.
Party Customer() {
  return Party{PadTo("C001", 10),         PadTo("ACME HIRE PTY LTD", 30),
               PadTo("12 MAIN ST", 30),   PadTo("SPRINGVALE", 30),
               PadTo("VIC", 8),           PadTo("3171", 8),
               PadTo("03 9555 1234", 18), PadTo("03 9555 4321", 18)};
}

// ---- the delivery docket printed again ----

const Lines kDocketFooterTail = {
    kRule, "Above Goods Received in Good Order on Behalf of Above Named Client", "",
    "Name _________________________ Signed _________________________", "\r\f"};
const std::string kDocketMark = std::string(23, ' ') + "This is a Reprinted Delivery Docket";

// A docket with one hire line, marked as a reprint. Numbers are right-justified in 7 and texts
// padded to their record width, as the page builder receives them; the tests change only the dates
// and the number of lines.
DocketDocument ReprintedDocket() {
  DocketDocument d;
  d.date_text = "09-03-2024";
  d.docket_no = "     42";
  d.order_no = PadTo("PO77", 10);
  d.customer = Customer();
  d.lines = {{PadTo("DRILL01", 10), PadTo("HAMMER DRILL", 23), 'H', 25000, 4500, 'D', 2}};
  d.extra_deposit_cents = 5000;  // never printed on a reprint
  d.reprinted = true;
  return d;
}

TEST(DocketReprintPage, FooterIsMarkedAndHasNoDepositLine) {
  struct Case {
    bool from_tomorrow;
    std::string date_line;
  };
  // The start date is set in both cases, so the from_tomorrow flag alone decides whether the date
  // line is filled. When it is not, an empty line takes its place and the footer keeps its height.
  for (const Case& c : {Case{false, ""},
                        Case{true, "Date for Invoicing purposes is:- 10-03-2024"}}) {
    DocketDocument d = ReprintedDocket();
    d.from_tomorrow = c.from_tomorrow;
    d.start_date = 20240310;
    const PrintedCopy copy = PrintDeliveryDocket(PageSetup{BlankHeading(), 66}, d);
    // Seven heading lines, 13 lines of address, references and column heads, one goods line, 29
    // empty lines, then the mark, the date line and the five-line tail: 57 in all. The goods line
    // is therefore at index 20.
    ASSERT_EQ(copy.lines.size(), 7 + 13 + 1 + (54 - 25) + 2 + kDocketFooterTail.size());
    EXPECT_EQ(copy.lines[14],
              "Cust Fax|03 9555 4321            Date.|09-03-2024         Docket No.|42");
    EXPECT_EQ(copy.lines[15],
              "Cust Ph |03 9555 1234        Order No.|PO77              Cust Code:-|C001      ");
    // Counter 25 after the line, filled to page length - 12.
    EXPECT_EQ(Slice(copy.lines, 21, 29), Empty(29));
    Lines tail = {kDocketMark, c.date_line};
    Append(&tail, kDocketFooterTail);
    EXPECT_EQ(Slice(copy.lines, 50, 99), tail) << c.from_tomorrow;
  }
}

TEST(DocketReprintPage, ContinuedPageIsMarkedWithAnEmptyLine) {
  DocketDocument d = ReprintedDocket();
  d.from_tomorrow = true;
  d.start_date = 20240310;
  // Thirty lines bring the counter exactly to 54, page length - 12, so the first page closes after
  // the last line and a second page follows that has only its heading and footer.
  d.lines.assign(30, d.lines.front());
  const PrintedCopy copy = PrintDeliveryDocket(PageSetup{BlankHeading(), 66}, d);
  ASSERT_EQ(copy.footers, 2);
  // First page: 20 heading lines, 30 lines (counter 24 to 54), no filling.
  Lines first_footer = {kDocketMark, ""};
  Append(&first_footer, kDocketFooterTail);
  EXPECT_EQ(Slice(copy.lines, 50, 7), first_footer);
  // The date line stands just before the five-line tail, so it is sixth from the end. Only the
  // last page carries it; the continued page above has an empty line there, although from_tomorrow
  // is set.
  EXPECT_EQ(copy.lines[copy.lines.size() - 6], "Date for Invoicing purposes is:- 10-03-2024");
}

// ---- the invoice printed again ----

InvoicePrintLine Line(char kind, const char* source, const char* code, const char* job, char type,
                      int32_t price, int32_t days, int32_t qty, double total) {
  InvoicePrintLine l;
  l.source_kind = kind;
  l.source_no = source;
  l.product_code = PadTo(code, 10);
  // Comparing with a std::string compares the text; two plain char pointers would compare
  // addresses. Any code other than DRILL01 gets the saw blade's name.
  l.product_name = PadTo(code == std::string("DRILL01") ? "HAMMER DRILL" : "SAW BLADE 9 INCH", 23);
  l.job_no = PadTo(job, 10);
  l.line_type = type;
  l.unit_price_cents = price;
  l.days = days;
  l.quantity = qty;
  l.line_total_cents = total;
  return l;
}

// A sale has no hire days and its total is quantity times 4.95, so three make 14.85. Product and
// quantity are the only things that differ between sales, which leaves grouping to depend on the
// product.
InvoicePrintLine Sale(const char* code, int32_t qty) {
  return Line('D', "     42", code, "JOB7", 'S', 495, 0, qty, 495.0 * qty);
}

const std::string kBladeLine1 =
    "D     42 BLADE9     SAW BLADE 9 INCH      S    4.95       0       1        4.95";
const std::string kBladeLine2 =
    "D     42 BLADE9     SAW BLADE 9 INCH      S    4.95       0       2        9.90";
const std::string kDrillSale =
    "D     42 DRILL01    HAMMER DRILL          S    4.95       0       3       14.85";
// The rule is 23 wide because it covers "Total Returned " (15 characters) and a quantity field of
// 8, which callers must pass already padded.
const std::string kSubtotalRule = std::string(44, ' ') + std::string(23, '=');
std::string Subtotal(const char* qty) {
  return std::string(44, ' ') + "Total Returned " + qty;
}
// The label ends at column 65 and an amount is 14 wide, so the line is 79 wide like the page rule.
// Callers pass the amount with its leading spaces.
std::string TotalLine(const char* amount) {
  return std::string(47, ' ') + "Invoice Total :- $" + amount;
}

InvoiceDocument Invoice(std::vector<InvoicePrintLine> lines) {
  InvoiceDocument inv;
  inv.date_text = "12-03-2024";
  inv.invoice_no = "    123";
  inv.job_no = PadTo("JOB7", 10);
  inv.customer = Customer();
  inv.lines = std::move(lines);
  return inv;
}

// Each case gives the lines in work file order, the body expected under the heading and the
// invoice total. An empty line separates groups, and a group of more than one line gets a quantity
// total unless it is the last.
TEST(InvoiceReprintPage, LinesGroupsCarriedReturnsAndTotal) {
  struct Case {
    const char* what;
    std::vector<InvoicePrintLine> lines;
    Lines body;
    const char* total;
  };
  // The carried return is the hard part. A return of 2 days and -12.50 before a hire of 7 days and
  // 40.00 prints one line of 5 days and 27.50. In the longer case the next hire still takes both:
  // 12.00 - 12.50 gives -0.50. The sale prints its own 4.95, ending the carried amount, but its
  // days become 0 - 2 = -2. The last hire then prints 12.00 and 1 day. The four lines add up to
  // 43.95.
  const Case cases[] = {
      {"two sale lines of different products",
       {Sale("BLADE9", 1), Sale("DRILL01", 3)},
       {kBladeLine1, "", kDrillSale},
       "         19.80"},
      {"a group followed by another product",
       {Sale("BLADE9", 1), Sale("BLADE9", 2), Sale("BLADE9", 1), Sale("DRILL01", 3)},
       {kBladeLine1, kBladeLine2, kBladeLine1, kSubtotalRule, Subtotal("       4"), "",
        kDrillSale},
       "         34.65"},
      {"a group last",
       {Sale("DRILL01", 3), Sale("BLADE9", 1), Sale("BLADE9", 2)},
       {kDrillSale, "", kBladeLine1, kBladeLine2},
       "         29.70"},
      {"a return carried into the next hire line",
       {Line('R', "      5", "DRILL01", "JOB7", 'H', 4000, 2, 1, -1250),
        Line('D', "     10", "DRILL01", "JOB7", 'H', 4000, 7, 1, 4000)},
       {"D     10 DRILL01    HAMMER DRILL          H   40.00       5       1       27.50"},
       "         27.50"},
      {"the carried amount stays until a sale line, the days until the next return",
       {Line('R', "      5", "DRILL01", "JOB7", 'H', 4000, 2, 1, -1250),
        Line('D', "     10", "DRILL01", "JOB7", 'H', 4000, 7, 1, 4000),
        Line('D', "     11", "DRILL01", "JOB8", 'H', 4000, 3, 1, 1200),
        Line('D', "     12", "BLADE9", "JOB8", 'S', 495, 0, 1, 495),
        Line('D', "     13", "DRILL01", "JOB8", 'H', 4000, 3, 1, 1200)},
       {"D     10 DRILL01    HAMMER DRILL          H   40.00       5       1       27.50", "",
        "D     11 DRILL01    HAMMER DRILL          H   40.00       1       1       -0.50", "",
        "D     12 BLADE9     SAW BLADE 9 INCH      S    4.95      -2       1        4.95", "",
        "D     13 DRILL01    HAMMER DRILL          H   40.00       1       1       12.00"},
       "         43.95"},
      {"a credit invoice of return lines only",
       {Line('R', "      5", "DRILL01", "JOB7", 'H', 4000, 2, 1, -1250),
        Line('R', "      6", "BLADE9", "JOB7", 'S', 495, 0, 2, -990)},
       {},
       "          0.00"},
  };
  for (const Case& c : cases) {
    const PrintedCopy copy = PrintReprintedInvoice(PageSetup{BlankHeading(), 66}, Invoice(c.lines));
    EXPECT_EQ(copy.footers, 1) << c.what;
    EXPECT_EQ(Slice(copy.lines, 20, c.body.size()), c.body) << c.what;
    // Filled to page length - 13, then the footer.
    const size_t footer = 7 + 13 + (53 - 22);
    // Carried returns reach the total only through the lines they are carried into. A reprint with
    // nothing but returns therefore has an empty body and a total of 0.00.
    Lines want_footer = {std::string(19, ' ') + "Discounts Not Included in Invoice Reprint",
                         kRule,
                         TotalLine(c.total),
                         std::string(65, ' ') + std::string(14, '='),
                         "",
                         "",
                         "",
                         "\r\f"};
    EXPECT_EQ(Slice(copy.lines, footer, 99), want_footer) << c.what;
  }
}

TEST(InvoiceReprintPage, HeadingHasReprintColumnsAndLaterPagesTheLastJob) {
  std::vector<InvoicePrintLine> lines(31, Line('D', "     42", "BLADE9", "JOB9", 'S', 495, 0, 1, 495));
  InvoiceDocument inv = Invoice(lines);
  // The header job and the lines' job differ on purpose: the first heading shows JOB1 from the
  // document, the second JOB9 from the last line printed.
  inv.job_no = PadTo("JOB1", 10);  // the first line's, as the caller found it
  const PrintedCopy copy = PrintReprintedInvoice(PageSetup{BlankHeading(), 66}, inv);
  ASSERT_EQ(copy.footers, 2);
  EXPECT_EQ(copy.lines[9], "                ACME HIRE PTY LTD                     Job Number JOB1      ");
  EXPECT_EQ(copy.lines[14], "Cust Fax|03 9555 4321        Inv Date.|12-03-2024        Invoice No.|123");
  EXPECT_EQ(copy.lines[17],
            "Doc/ret  Product                               Unit                     Line");
  EXPECT_EQ(copy.lines[18],
            "Number    Code      Product Name               Price    Days    Qty     Price");
  // 30 lines take the first page (counter 22 to 52 = page length - 14); its footer
  // carries the total on.
  const size_t first_footer = 20 + 30 + 1;
  EXPECT_EQ(copy.lines[first_footer - 1], "");
  EXPECT_EQ(copy.lines[first_footer], std::string(19, ' ') + "Discounts Not Included in Invoice Reprint");
  EXPECT_EQ(copy.lines[first_footer + 2], TotalLine(" TO NEXT PAGE"));
  // The footer of a continued page is nine lines, one more than the eight of the last page, so the
  // second heading starts nine lines after the first footer.
  const size_t second_page = first_footer + 9;
  EXPECT_EQ(copy.lines[second_page - 1], "\r\f");
  EXPECT_EQ(copy.lines[second_page + 9],
            "                ACME HIRE PTY LTD                     Job Number JOB9      ");
  EXPECT_EQ(copy.lines[second_page + 20], kBladeLine1);
  // The total covers both pages: 31 sales at 4.95 make 153.45. It is the third of the eight footer
  // lines, hence sixth from the end.
  EXPECT_EQ(copy.lines[copy.lines.size() - 6], TotalLine("        153.45"));
}

// ---- the return docket printed again ----

ReturnPrintLine Returned(const char* code, int32_t returned) {
  return {"      7", PadTo(code, 10), PadTo(code, 23), PadTo("", 10), 4500, 'D', 5, returned};
}
// Works for a single-digit count only: the spaces before it are fixed, while the real field is 8
// wide and right-justified.
std::string ReturnedLine(const char* code, int returned) {
  return "D7       " + PadTo(code, 10) + " " + PadTo(code, 16) + " " + std::string(10, ' ') +
         "    45.00  D        5         " + std::to_string(returned);
}
const std::string kReturnMark = std::string(23, ' ') + "This is a Reprinted Return Docket";
const Lines kReturnFooterTail = {
    kRule, "Above Goods Have Been Received Back into Stock From Above Named Client ", "\r\f"};

ReturnDocument ReprintedReturn(std::vector<ReturnPrintLine> lines) {
  ReturnDocument r;
  r.date_text = "09-03-2024";
  r.return_no = "      7";
  r.order_no = PadTo("PO77", 10);
  r.customer = Customer();
  r.lines = std::move(lines);
  r.reprinted = true;
  return r;
}

// Two orders of the same products show that grouping follows neighbouring lines and that a total
// appears only when another group comes after. In the second case 1 + 2 gives the 3 under the
// rule; in the first, the pair at the end has none.
TEST(ReturnReprintPage, GroupsOfTheSameProductJobAndPrice) {
  const std::string totals_rule = std::string(55, ' ') + std::string(23, '=');
  const struct {
    const char* what;
    std::vector<ReturnPrintLine> lines;  // as printed: the work file's order
    Lines body;
  } cases[] = {
      {"B, A, A: the last group has no total",
       {Returned("B", 1), Returned("A", 1), Returned("A", 1)},
       {"", ReturnedLine("B", 1), "", ReturnedLine("A", 1), ReturnedLine("A", 1)}},
      {"A, A, B: the total of A before B",
       {Returned("A", 1), Returned("A", 2), Returned("B", 1)},
       {"", ReturnedLine("A", 1), ReturnedLine("A", 2), totals_rule,
        std::string(55, ' ') + "Total Returned        3", "", ReturnedLine("B", 1)}},
  };
  for (const auto& c : cases) {
    const PrintedCopy copy = PrintReturnDocket(PageSetup{BlankHeading(), 66}, ReprintedReturn(c.lines));
    EXPECT_EQ(copy.footers, 1) << c.what;
    EXPECT_EQ(copy.lines[7], "                 RETURNED FROM") << c.what;
    EXPECT_EQ(copy.lines[14],
              "Cust Fax|03 9555 4321            Date.|09-03-2024        Return No. |7")
        << c.what;
    EXPECT_EQ(copy.lines[15],
              "Cust Ph |03 9555 1234        Order No.|PO77              Cust Code:-|C001      ")
        << c.what;
    EXPECT_EQ(Slice(copy.lines, 20, c.body.size()), c.body) << c.what;
    // Filled to page length - 12, marked, no invoicing date.
    const size_t footer = 20 + c.body.size() + (54 - (22 + c.body.size()));
    Lines tail = {kReturnMark, ""};
    Append(&tail, kReturnFooterTail);
    EXPECT_EQ(Slice(copy.lines, footer, 99), tail) << c.what;
  }
}

TEST(ReturnReprintPage, InvoicingDateOnTheLastPageAndAGroupLineThatFillsThePage) {
  // 31 lines of one group: counter 22, the group's empty line (23), then 31 lines reach
  // 54 = page length - 12 after the last: a continued page, then the last page.
  ReturnDocument r = ReprintedReturn(std::vector<ReturnPrintLine>(31, Returned("A", 1)));
  r.from_tomorrow = true;
  r.start_date = 20240310;
  const PrintedCopy copy = PrintReturnDocket(PageSetup{BlankHeading(), 66}, r);
  ASSERT_EQ(copy.footers, 2);
  // The page is exactly full, so the mark follows the last goods line without filling. The date
  // line stays empty here because another page follows, even though that page holds no goods
  // lines.
  Lines continued = {kReturnMark, ""};
  Append(&continued, kReturnFooterTail);
  EXPECT_EQ(Slice(copy.lines, 20 + 1 + 31, 5), continued);
  EXPECT_EQ(copy.lines[copy.lines.size() - 4], "Date for Invoicing purposes is:- 10-03-2024");
  EXPECT_EQ(copy.lines[copy.lines.size() - 5], kReturnMark);
}

// ---- the purchase order form ----

records::OrderRecord OrderLine(const char* code, int32_t qty) {
  records::OrderRecord o;
  o.order_no = "     42";
  o.product_code = PadTo(code, 10);
  o.product_name = PadTo("SCAFFOLD FRAME 1.8M", 23);
  o.manufacturer_code = PadTo("SF-1800", 20);
  o.ordered_qty = qty;
  return o;
}

OrderDocument Order(int lines) {
  OrderDocument order;
  order.order_no = "     42";
  order.date_text = "11-03-2024";
  order.supplier = Customer();
  for (int i = 0; i < lines; ++i) order.lines.push_back(OrderLine("SCAFFRME", 20));
  return order;
}

const Lines kLetterhead = {"   L1", "   L2", "   L3", "   L4", "   L5", "   L6", "   L7", kRule};
// The manufacturer's code comes first, 20 wide, under "Your Code" because the form goes to the
// supplier. Our code, the name and a quantity field of 8 follow.
const std::string kOrderLine =
    "SF-1800              SCAFFRME   SCAFFOLD FRAME 1.8M          20";

Lines OrderHeading(const Lines& letterhead) {
  Lines want = Empty(static_cast<int>(11 - letterhead.size()));
  Append(&want, letterhead);
  Append(&want, {
                    "                 ORDERED FROM                    DELIVER TO",
                    "                *************                   *************",
                    "                ACME HIRE PTY LTD             ",
                    "                12 MAIN ST                      ADDRESS ABOVE",
                    "                SPRINGVALE                    ",
                    "                VIC     3171    ",
                    kRule,
                    "Date. Ordered |11-03-2024                                Order No.  |42",
                    kRule,
                    "Your Code           Our Code    Product Name               Qty      Unit Cost",
                    kRule,
                });
  return want;
}

// The caller passes the filling, worked out as page length - counter - 11. The counter starts at
// 24 on the first page and 23 on later ones.
Lines OrderFooter(int empty_lines) {
  Lines want = Empty(empty_lines);
  Append(&want, {std::string(23, ' ') + "This is a Reprinted Purchase Order", kRule,
                 "Please Advise of Unit Cost When Delivering the Above Goods", "",
                 "Name _________________________ Signed _________________________", "\r\f"});
  return want;
}

TEST(OrderForm, OnePageUnderTheLetterheadOrElevenEmptyLines) {
  for (const Lines& letterhead : {kLetterhead, BlankHeading()}) {
    const PrintedCopy copy = PrintReprintedOrder(PageSetup{letterhead, 66}, Order(2));
    Lines want = OrderHeading(letterhead);
    Append(&want, {kOrderLine, kOrderLine});
    // Two lines bring the counter from 24 to 26, leaving 29 empty lines before the footer.
    Append(&want, OrderFooter(66 - 26 - 11));
    EXPECT_EQ(copy.lines, want);
    EXPECT_EQ(copy.footers, 1);
  }
}

TEST(OrderForm, ThirtyLinesAtSixtySixEndTheFirstPage) {
  const PrintedCopy copy = PrintReprintedOrder(PageSetup{kLetterhead, 66}, Order(30));
  Lines want = OrderHeading(kLetterhead);
  for (int i = 0; i < 30; ++i) want.push_back(kOrderLine);
  Append(&want, OrderFooter(1));  // counter 54: 66 - 54 - 11
  Append(&want, OrderHeading(kLetterhead));
  // The second page has no order lines: the thirtieth closed the first page, and the form still
  // ends with a last page. Its counter starts at 23, so 32 empty lines fill it.
  Append(&want, OrderFooter(66 - 23 - 11));
  EXPECT_EQ(copy.lines, want);
  EXPECT_EQ(copy.footers, 2);
}

TEST(OrderForm, LaterPagesHoldThirtyOneAndShortPagesOneLine) {
  // The second page takes 31 lines from 23 to 54 and closes, which adds a third, empty page. With
  // one line fewer it stops at 53 and is itself the last page.
  EXPECT_EQ(PrintReprintedOrder(PageSetup{kLetterhead, 66}, Order(30 + 31)).footers, 3);
  EXPECT_EQ(PrintReprintedOrder(PageSetup{kLetterhead, 66}, Order(30 + 30)).footers, 2);
  // At 36 the first page closes at counter 24, where it starts: a page per line.
  const PrintedCopy copy = PrintReprintedOrder(PageSetup{kLetterhead, 36}, Order(3));
  // Each of the three lines closes its own page, and the fourth page is the empty last one. A line
  // is printed before the page is checked, so even a page this short makes progress.
  EXPECT_EQ(copy.footers, 4);
  Lines first_page = OrderHeading(kLetterhead);
  first_page.push_back(kOrderLine);
  Append(&first_page, OrderFooter(0));
  EXPECT_EQ(Slice(copy.lines, 0, first_page.size()), first_page);
}

}  // namespace
}  // namespace documents
