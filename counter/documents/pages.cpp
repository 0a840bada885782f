/*
 * Lays out a delivery docket, an invoice and an invoice reprint as lines of text, page by page.
 * Each kind has a heading, a line and a footer step. The docket and the invoice hand theirs to
 * PrintPages, while the reprint runs its own loop, as its subtotals and carried amounts depend on
 * earlier lines. The steps share a Sheet whose counter tells how far down the page the text has
 * come: the heading sets it and the footer fills from it to a fixed place, so a heading must come
 * before the lines and footer of its page.
 */
#include "counter/documents/pages.h"

#include <string_view>

#include "counter/documents/page_layout.h"
#include "frame/edit_field.h"
#include "frame/print_spool.h"
#include "frame/pictures.h"
#include "records/coding.h"
#include "records/docket_line.h"
#include "records/numeric.h"

namespace documents {

std::vector<std::string> BlankHeading() { return std::vector<std::string>(7); }

PrintedCopy PrintDeliveryDocket(const PageSetup& setup, const DocketDocument& d) {
  // A blank delivery code, or the customer's own, gives the one-column block with the customer's
  // address. The codes are compared as whole strings, so both must be padded alike: "C001" and
  // "C001" with trailing blanks would count as two places.
  const bool two_columns = !frame::IsBlank(d.delivery.code) && d.delivery.code != d.customer.code;

  auto heading = [&](Sheet& sheet, bool continued) {
    frame::PrintedLines& out = sheet.out;
    for (const std::string& line : setup.heading) out.Text(line).NewLine();
    if (two_columns) {
      TwoColumnAddressBlock(out, "DELIVER TO", d.delivery, "INVOICE TO", d.customer);
    } else {
      AddressBlock(out, "DELIVER TO", d.customer);
    }
    out.Text(kRule).NewLine();
    out.Text("Cust Fax|").Text(d.customer.fax).At(34, "Date.|").Text(d.date_text);
    out.At(58, " Docket No.").At(69, "|").Text(Leading(d.docket_no)).NewLine();
    out.Text("Cust Ph |").Text(d.customer.phone).At(30, "Order No.|").Text(d.order_no);
    out.At(58, "Cust Code:-").At(69, "|").Text(d.customer.code).NewLine();
    out.Text(kRule).NewLine();
    out.At(34, "Sale  Replace   Unit").NewLine();
    out.Text("Code       Product Name          Type   Price    Price Per    Qty    Unit Cost")
        .NewLine();
    out.Text(kRule).NewLine();
    // Set outright, not counted from the lines above, so seven or eight heading lines give the
    // same start. With a page length of 66 the page closes at 54, which leaves 30 lines on the
    // first page and 33 on a later one.
    sheet.counter = continued ? 21 : 24;
  };

  // Gets the text alone and not the sheet, so it can't move the counter; counting the line is left
  // to PrintPages. It must print exactly one line for that count to hold.
  auto print_line = [](frame::PrintedLines& out, const DocketPrintLine& line) {
    // One factor is widened before the multiplication, so the product is worked out in 64 bits and
    // can't overflow: 4500 cents by 2 gives 9000, printed as 90.00.
    const int64_t total = int64_t{line.unit_price_cents} * line.quantity;
    out.Text(line.product_code).Text(" ").Text(line.product_name).Text(" ");
    out.Text(std::string(1, line.line_type)).Text(" ");
    out.Text(frame::FormatCents("#####.##", line.replace_price_cents)).Text(" ");
    out.Text(frame::FormatCents("#####.##", line.unit_price_cents)).Text(" ");
    out.Text(std::string(1, line.price_per)).Text(" ");
    out.Text(frame::FormatPicture("########", static_cast<double>(line.quantity))).Text(" ");
    out.Text(frame::FormatCents("#########.##", total)).NewLine();
  };

  auto footer = [&](Sheet& sheet, bool last_page) {
    frame::PrintedLines& out = sheet.out;
    // With a page length of 66 this fills to 54 and two lines follow, the mark and the date line.
    // The other branch fills to 55 and adds one line, so the rule below lands at the same height
    // either way.
    if (d.reprinted) {
      // One line fewer of filling makes room for the reprint's mark; no deposit line.
      sheet.FillTo(setup.page_length - 12);
      out.Text(frame::CentredLine("This is a Reprinted Delivery Docket")).NewLine();
      if (last_page && d.from_tomorrow) {
        out.Text("Date for Invoicing purposes is:- ").Text(frame::DateForm(d.start_date));
      }
      // Ends the date line when there is one, and otherwise prints an empty line in its place, so
      // the footer keeps its height.
      out.NewLine();
    } else {
      sheet.FillTo(setup.page_length - 11);
      if (last_page) {
        // No line end here: the deposit text goes on the same line, from column 58.
        if (d.from_tomorrow)
          out.Text("Date for Invoicing purposes is:- ").Text(frame::DateForm(d.start_date));
        out.At(58, "Deposit Taken ")
            .Text(frame::FormatCents("#####.##", d.extra_deposit_cents))
            .NewLine();
      } else {
        // Stands in for the deposit line, so a continued page is as long as the last one.
        sheet.EmptyLines(1);
      }
    }
    out.Text(kRule).NewLine();
    out.Text("Above Goods Received in Good Order on Behalf of Above Named Client").NewLine();
    sheet.EmptyLines(1);
    out.Text("Name " + std::string(25, '_') + " Signed " + std::string(25, '_')).NewLine();
    out.Raw(kFormFeed).NewLine();
  };

  // If the last line just fills a page, one more page follows with only the heading and the
  // last-page footer, so the deposit line is still printed.
  return PrintPages(d.lines, setup.page_length - 12, heading, print_line, footer);
}

namespace {

// The invoice's heading: the common heading, the "INVOICED TO" block with `job_no`, the
// reference block and the column headings (the reprint's are set one column left).
void InvoiceHeading(Sheet& sheet, const PageSetup& setup, const InvoiceDocument& inv,
                    const std::string& job_no, bool reprint_columns, bool continued) {
  frame::PrintedLines& out = sheet.out;
  for (const std::string& line : setup.heading) out.Text(line).NewLine();
  AddressBlock(out, "INVOICED TO", inv.customer, &job_no);
  out.Text(kRule).NewLine();
  out.Text("Cust Fax|").Text(inv.customer.fax).At(30, "Inv Date.|").Text(inv.date_text);
  out.At(58, "Invoice No.").At(69, "|").Text(Leading(inv.invoice_no)).NewLine();
  out.Text("Cust Ph |").Text(inv.customer.phone);
  out.At(58, "Cust Code:-").At(69, "|").Text(inv.customer.code).NewLine();
  out.Text(kRule).NewLine();
  if (reprint_columns) {
    out.Text("Doc/ret  Product                               Unit                     Line")
        .NewLine();
    out.Text("Number    Code      Product Name               Price    Days    Qty     Price")
        .NewLine();
  } else {
    out.Text("Doc/ret  Product                               Unit                      Line")
        .NewLine();
    out.Text("Number    Code      Product Name               Price    Days    Qty      Price")
        .NewLine();
  }
  out.Text(kRule).NewLine();
  // With a page length of 66 an ordinary invoice closes its pages at 54, so the first page takes
  // 32 lines and a later one 33. Changing these starts moves every page break and the amount of
  // filling before the footer.
  sheet.counter = continued ? 21 : 22;
}

// One invoice line with the days and line total as printed.
void InvoiceLine(frame::PrintedLines& out, const InvoicePrintLine& line, int64_t days,
                 int64_t total_cents) {
  // The number is stripped and then padded on the left to 7, so "42" becomes five blanks and "42"
  // however it was stored. A longer number is not cut and would push the later columns right.
  std::string source_no = Leading(line.source_no);
  if (source_no.size() < 7) source_no.insert(0, 7 - source_no.size(), ' ');
  out.Text(std::string(1, line.source_kind)).Text(source_no).Text(" ");
  // Only the name is cut here. The code is printed at the width it comes in, so it must already be
  // padded for the columns to line up. A name shorter than 21 is accepted but not padded either.
  out.Text(line.product_code).Text(" ").Text(line.product_name.substr(0, 21)).Text(" ");
  out.Text(std::string(1, line.line_type));
  out.Text(frame::FormatCents("#####.##", line.unit_price_cents));
  out.Text(frame::FormatPicture("########", static_cast<double>(days)));
  out.Text(frame::FormatPicture("########", static_cast<double>(line.quantity)));
  out.Text(frame::FormatCents("#########.##", total_cents)).NewLine();
}

}  // namespace

PrintedCopy PrintInvoice(const PageSetup& setup, const InvoiceDocument& inv) {
  auto heading = [&](Sheet& sheet, bool continued) {
    InvoiceHeading(sheet, setup, inv, inv.job_no, false, continued);
  };

  auto print_line = [&](frame::PrintedLines& out, const InvoicePrintLine& line) {
    if (!inv.credit) {
      // Line totals are held as fractional cents and rounded only for printing. The invoice total
      // is rounded from its own gross, not added up from these rounded amounts.
      InvoiceLine(out, line, line.days, records::RoundHalfEven(line.line_total_cents));
      return;
    }
    // A credit line: its return number left-justified, 20 name characters and the
    // discount mark.
    out.Text(std::string(1, line.source_kind)).Text(records::PadTo(Leading(line.source_no), 7));
    out.Text(" ").Text(line.product_code).Text(" ");
    // The mark takes the place of the 21st name character; an undiscounted line prints a blank
    // there, so both kinds of credit line stay in the same columns.
    out.Text(line.product_name.substr(0, 20)).Text(line.discounted ? "*" : " ");
    out.Text(std::string(1, line.line_type));
    out.Text(frame::FormatCents("#####.##", line.unit_price_cents));
    out.Text(frame::FormatPicture("########", static_cast<double>(line.days)));
    out.Text(frame::FormatPicture("########", static_cast<double>(line.quantity)));
    out.Text(frame::FormatCents("#########.##", records::RoundHalfEven(line.line_total_cents)))
        .NewLine();
  };

  auto footer = [&](Sheet& sheet, bool last_page) {
    frame::PrintedLines& out = sheet.out;
    sheet.FillTo(setup.page_length - 10);
    out.Text(kRule).NewLine();
    const std::string owed_rule = std::string(14, '=');
    // Rounded once, before the discount is taken off, so the printed total less the printed
    // discount always equals the printed amount owing.
    const int64_t gross = records::RoundHalfEven(inv.gross_cents);
    if (!last_page) {
      out.At(48, "Invoice Total :- $ TO NEXT PAGE").NewLine();
      out.At(66, owed_rule).NewLine();
      sheet.EmptyLines(4);
    } else if (inv.discount_cents != 0) {
      out.At(48, "Invoice Total :- $").Text(frame::FormatCents("###,###,###.##", gross)).NewLine();
      out.At(66, owed_rule).NewLine();
      if (inv.credit) {
        // The sign is turned for printing only; the amount owing below still subtracts the stored
        // value. A gross of -10000 with a discount of -1000 shows a discount of 10.00 and leaves
        // -9000 cents owing.
        out.At(20, "* Denotes Discounted Item    Discount Amt :- $")
            .Text(frame::FormatCents("###,###,###.##", -inv.discount_cents))
            .NewLine();
      } else {
        out.At(49, "Discount Amt :- $")
            .Text(frame::FormatCents("###,###,###.##", inv.discount_cents))
            .NewLine();
      }
      out.At(66, owed_rule).NewLine();
      out.At(49, "Amount Owing :- $")
          .Text(frame::FormatCents("###,###,###.##", gross - inv.discount_cents))
          .NewLine();
      out.At(66, owed_rule).NewLine();
    } else {
      out.At(48, "Invoice Total :- $").Text(frame::FormatCents("###,###,###.##", gross)).NewLine();
      out.At(66, owed_rule).NewLine();
      sheet.EmptyLines(3);
    }
    out.Raw(kFormFeed).NewLine();
  };

  // A credit invoice never closes a page after its money-credit line: a money credit's
  // one line and its total stay on one page however short the page.
  auto closes_page = [&](const InvoicePrintLine& line) {
    // Codes are held padded to their field width, so trailing blanks are dropped before the
    // comparison.
    return !inv.credit || records::TrimRight(line.product_code) != records::kMoneyCreditCode;
  };
  // A credit closes two lines earlier: at 52 with a page length of 66, which is 30 lines on the
  // first page.
  return PrintPages(inv.lines, setup.page_length - (inv.credit ? 14 : 12), heading, print_line,
                    footer, closes_page);
}

PrintedCopy PrintReprintedInvoice(const PageSetup& setup, const InvoiceDocument& inv) {
  PrintedCopy copy;
  Sheet sheet;
  frame::PrintedLines& out = sheet.out;
  std::string job_no = inv.job_no;  // the first line's, then the last printed line's
  int64_t grand_total = 0;           // the lines' totals as printed

  auto footer = [&](bool last_page) {
    sheet.FillTo(setup.page_length - 13);
    out.Text(frame::CentredLine("Discounts Not Included in Invoice Reprint")).NewLine();
    out.Text(kRule).NewLine();
    const std::string owed_rule = std::string(14, '=');
    if (last_page) {
      out.At(48, "Invoice Total :- $")
          .Text(frame::FormatCents("###,###,###.##", grand_total))
          .NewLine();
      out.At(66, owed_rule).NewLine();
    } else {
      out.At(48, "Invoice Total :- $ TO NEXT PAGE").NewLine();
      out.At(66, owed_rule).NewLine();
      sheet.EmptyLines(1);
    }
    sheet.EmptyLines(3);
    out.Raw(kFormFeed).NewLine();
    ++copy.footers;
  };
  // Called after printing, never before. The footer closes the full page first, and the new
  // heading then sets the counter back to 21. The heading reads job_no as it stands at that
  // moment, so the caller must update it first.
  auto next_page_at = [&](int mark) {
    if (sheet.counter >= mark) {
      footer(false);
      InvoiceHeading(sheet, setup, inv, job_no, true, true);
    }
  };

  InvoiceHeading(sheet, setup, inv, job_no, true, false);
  int64_t carried_cents = 0;
  int64_t carried_days = 0;
  const InvoicePrintLine* group = nullptr;  // the last line printed
  int group_lines = 0;
  int64_t group_quantity = 0;
  for (const InvoicePrintLine& line : inv.lines) {
    // A return line replaces the carried values rather than adding to them, so of two in a row
    // only the second counts. It leaves the group and the counter alone, so lines of one product
    // on both sides of it still form one group.
    if (line.source_kind == 'R') {
      carried_cents = records::RoundHalfEven(line.line_total_cents);
      carried_days = line.days;
      continue;
    }
    if (group != nullptr && (line.product_code != group->product_code ||
                             line.job_no != group->job_no ||
                             line.unit_price_cents != group->unit_price_cents)) {
      if (group_lines > 1) {
        out.At(45, std::string(23, '=')).NewLine();
        out.At(45, "Total Returned ")
            .Text(frame::FormatPicture("########", static_cast<double>(group_quantity)))
            .NewLine();
        sheet.EmptyLines(1);
        // Three lines went out: the rule, the subtotal and the empty line.
        sheet.counter += 3;
      } else {
        sheet.EmptyLines(1);
        sheet.counter += 1;
      }
      group_lines = 0;
      group_quantity = 0;
      // This mark is two lines further down than the one used after a line. With a page length of
      // 66 a line can leave the counter at 51 at most; a subtotal takes it to 54 and closes the
      // page, while a single empty line makes 52 and does not.
      next_page_at(setup.page_length - 12);
    }
    ++group_lines;
    group_quantity += line.quantity;
    group = &line;

    const int64_t line_total = records::RoundHalfEven(line.line_total_cents);
    // The reset lasts beyond this line: later hire lines carry nothing until another return line
    // comes. The carried days are not reset and still come off the sale line's days.
    if (line.line_type == 'S') carried_cents = 0;
    const int64_t printed_total = line.line_type == 'S' ? line_total : line_total + carried_cents;
    // After a return line of 3 days and -2000 cents, a line of 7 days and 10000 cents prints 4
    // days and 80.00, and a following one of 5000 cents prints 30.00. The grand total takes the
    // same reduced amounts.
    InvoiceLine(out, line, line.days - carried_days, printed_total);
    grand_total += carried_cents + line_total;
    // Set before the page check below, so a page closed by this line continues under this line's
    // job number.
    job_no = line.job_no;
    ++sheet.counter;
    next_page_at(setup.page_length - 14);
  }
  footer(true);
  copy.lines = out.lines();
  // Drops one empty entry left after the final line end, so the copy ends with its form feed line.
  if (!copy.lines.empty() && copy.lines.back().empty()) copy.lines.pop_back();
  return copy;
}

}  // namespace documents
