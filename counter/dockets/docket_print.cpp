/*
 * Lays out delivery dockets and invoices as text, page by page, and returns the finished lines
 * with a count of the footers made. Each print function works through its own heading and footer
 * lambdas, which share one output buffer and one line counter. The heading sets the counter, each
 * item line adds one, and at the closing mark a footer and a continued heading follow. The footer
 * fills up to a fixed mark from the counter, so a heading must have run before it; the last footer
 * carries the deposit or the invoice totals.
 */
#include "counter/dockets/docket_print.h"

#include <string_view>

#include "frame/numeric.h"
#include "frame/pictures.h"

namespace dockets {

namespace {

const std::string kRule(79, '=');
constexpr std::string_view kFormFeed = "\r\f";

// Cuts trailing spaces only; a field of nothing but spaces comes back empty, which is how a blank
// delivery code is recognised.
std::string Trimmed(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return std::string(text.substr(0, n));
}

std::string Leading(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return std::string(text.substr(i));
}

// The lines made, without the empty line that follows the last line end.
std::vector<std::string> Finished(const frame::PrintedLines& out) {
  std::vector<std::string> lines = out.lines();
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Only the state is trimmed, so the postcode's column moves with the state's length.
std::string StatePostcode(const Party& p) { return Trimmed(p.state) + "     " + p.postcode; }

}  // namespace

// Each empty string still prints a line end, so the page keeps seven lines at its top. The line
// counters start at fixed values whatever setup.heading holds: a heading of another length moves
// the footer by the difference.
std::vector<std::string> BlankHeading() { return std::vector<std::string>(7); }

PrintedCopy PrintDeliveryDocket(const PageSetup& setup, const DocketDocument& d) {
  PrintedCopy copy;
  frame::PrintedLines out;
  // With a page_length of 66, a page closes when the counter reaches 54 and the footer fills to
  // 55, so a full page has one empty line before its footer text.
  const int close_at = setup.page_length - 12;
  const int fill_to = setup.page_length - 11;
  // A blank delivery code, or one equal to the customer's, gives a single address block, filled
  // from the customer and not from d.delivery.
  const bool two_columns = Trimmed(d.delivery.code) != "" && d.delivery.code != d.customer.code;
  int counter = 0;

  auto heading = [&](bool continued) {
    for (const std::string& line : setup.heading) out.Text(line).NewLine();
    if (two_columns) {
      out.At(18, "DELIVER TO").At(50, "INVOICE TO").NewLine();
      out.At(17, std::string(13, '*')).At(49, std::string(13, '*')).NewLine();
      // The customer's text follows two spaces after the delivery text, so it starts under column
      // 49 only if the delivery field is 30 characters wide (17 + 30 + 2). The state line uses
      // At(49) because its trimmed text varies in length.
      out.At(17, d.delivery.name).Text("  ").Text(d.customer.name).NewLine();
      out.At(17, d.delivery.street).Text("  ").Text(d.customer.street).NewLine();
      out.At(17, d.delivery.suburb).Text("  ").Text(d.customer.suburb).NewLine();
      out.At(17, StatePostcode(d.delivery)).At(49, StatePostcode(d.customer)).NewLine();
    } else {
      out.At(18, "DELIVER TO").NewLine();
      out.At(17, std::string(13, '*')).NewLine();
      out.At(17, d.customer.name).NewLine();
      out.At(17, d.customer.street).NewLine();
      out.At(17, d.customer.suburb).NewLine();
      out.At(17, StatePostcode(d.customer)).NewLine();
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
    // A starting value, not a count of the lines above. At page_length 66 the first page takes 30
    // item lines (24 to 54) and a continued page 33 (21 to 54).
    counter = continued ? 21 : 24;
  };

  auto footer = [&](bool last_page) {
    while (counter < fill_to) {
      out.Text("").NewLine();
      ++counter;
    }
    // The invoicing date and the deposit share one line, and other pages print an empty line in
    // its place, so the signature block stays at the same height.
    if (last_page) {
      if (d.from_tomorrow)
        out.Text("Date for Invoicing purposes is:- ").Text(frame::DateForm(d.start_date));
      out.At(58, "Deposit Taken ")
          .Text(frame::FormatCents("#####.##", d.extra_deposit_cents))
          .NewLine();
    } else {
      out.Text("").NewLine();
    }
    out.Text(kRule).NewLine();
    out.Text("Above Goods Received in Good Order on Behalf of Above Named Client").NewLine();
    out.Text("").NewLine();
    out.Text("Name " + std::string(25, '_') + " Signed " + std::string(25, '_')).NewLine();
    out.Text(kFormFeed).NewLine();
    ++copy.footers;
  };

  heading(false);
  for (const DocketPrintLine& line : d.lines) {
    // Widened before multiplying, so a large price times a large quantity does not overflow 32
    // bits.
    const int64_t total = int64_t{line.unit_price_cents} * line.quantity;
    out.Text(line.product_code).Text(" ").Text(line.product_name).Text(" ");
    out.Text(std::string(1, line.line_type)).Text(" ");
    out.Text(frame::FormatCents("#####.##", line.replace_price_cents)).Text(" ");
    out.Text(frame::FormatCents("#####.##", line.unit_price_cents)).Text(" ");
    out.Text(std::string(1, line.price_per)).Text(" ");
    out.Text(frame::FormatPicture("########", static_cast<double>(line.quantity))).Text(" ");
    out.Text(frame::FormatCents("#########.##", total)).NewLine();
    ++counter;
    // Tested after the line is printed: a docket whose last line fills the page still gets a
    // continued page, with a heading and the last footer but no items.
    if (counter >= close_at) {
      footer(false);
      heading(true);
    }
  }
  footer(true);
  copy.lines = Finished(out);
  return copy;
}

PrintedCopy PrintInvoice(const PageSetup& setup, const InvoiceDocument& inv) {
  PrintedCopy copy;
  frame::PrintedLines out;
  // With a page_length of 66, items stop at 54 and filling runs to 56. The counter starts at 22 on
  // the first page, giving 32 items, and at 21 on later ones, giving 33.
  const int close_at = setup.page_length - 12;
  const int fill_to = setup.page_length - 10;
  int counter = 0;

  auto heading = [&](bool continued) {
    for (const std::string& line : setup.heading) out.Text(line).NewLine();
    out.At(18, "INVOICED TO").NewLine();
    out.At(17, std::string(13, '*')).NewLine();
    out.At(17, inv.customer.name).At(55, "Job Number ").Text(inv.job_no).NewLine();
    out.At(17, inv.customer.street).NewLine();
    out.At(17, inv.customer.suburb).NewLine();
    out.At(17, StatePostcode(inv.customer)).NewLine();
    out.Text(kRule).NewLine();
    out.Text("Cust Fax|").Text(inv.customer.fax).At(30, "Inv Date.|").Text(inv.date_text);
    out.At(58, "Invoice No.").At(69, "|").Text(Leading(inv.invoice_no)).NewLine();
    out.Text("Cust Ph |").Text(inv.customer.phone);
    out.At(58, "Cust Code:-").At(69, "|").Text(inv.customer.code).NewLine();
    out.Text(kRule).NewLine();
    out.Text("Doc/ret  Product                               Unit                      Line")
        .NewLine();
    out.Text("Number    Code      Product Name               Price    Days    Qty      Price")
        .NewLine();
    out.Text(kRule).NewLine();
    counter = continued ? 21 : 22;
  };

  auto footer = [&](bool last_page) {
    while (counter < fill_to) {
      out.Text("").NewLine();
      ++counter;
    }
    out.Text(kRule).NewLine();
    const std::string owed_rule = std::string(14, '=');
    if (!last_page) {
      out.At(48, "Invoice Total :- $ TO NEXT PAGE").NewLine();
      out.At(66, owed_rule).NewLine();
      for (int i = 0; i < 4; ++i) out.Text("").NewLine();
    } else if (inv.discount_cents != 0) {
      // The gross is rounded to whole cents before the discount comes off, so the three printed
      // amounts agree: 10000.5 rounds to 10000, and less 500 leaves 9500.
      const auto gross = frame::RoundHalfEven(inv.gross_cents);
      out.At(48, "Invoice Total :- $").Text(frame::FormatCents("###,###,###.##", gross)).NewLine();
      out.At(66, owed_rule).NewLine();
      out.At(49, "Discount Amt :- $")
          .Text(frame::FormatCents("###,###,###.##", inv.discount_cents))
          .NewLine();
      out.At(66, owed_rule).NewLine();
      out.At(49, "Amount Owing :- $")
          .Text(frame::FormatCents("###,###,###.##", gross - inv.discount_cents))
          .NewLine();
      out.At(66, owed_rule).NewLine();
    } else {
      out.At(48, "Invoice Total :- $")
          .Text(frame::FormatCents("###,###,###.##", frame::RoundHalfEven(inv.gross_cents)))
          .NewLine();
      out.At(66, owed_rule).NewLine();
      for (int i = 0; i < 3; ++i) out.Text("").NewLine();
    }
    out.Text(kFormFeed).NewLine();
    ++copy.footers;
  };

  heading(false);
  for (const InvoicePrintLine& line : inv.lines) {
    std::string source_no = Leading(line.source_no);
    // Right-aligns the number in seven places whatever spaces it came with: "123" gets four in
    // front. A longer number is kept whole and pushes the rest of the row right.
    if (source_no.size() < 7) source_no.insert(0, 7 - source_no.size(), ' ');
    out.Text(std::string(1, line.source_kind)).Text(source_no).Text(" ");
    out.Text(line.product_code).Text(" ").Text(line.product_name.substr(0, 21)).Text(" ");
    out.Text(std::string(1, line.line_type));
    out.Text(frame::FormatCents("#####.##", line.unit_price_cents));
    out.Text(frame::FormatPicture("########", static_cast<double>(line.days)));
    out.Text(frame::FormatPicture("########", static_cast<double>(line.quantity)));
    // Rounded for this row only. The invoice total is rounded from inv.gross_cents and not added
    // up from these figures, so the printed rows may differ from it by some cents.
    out.Text(frame::FormatCents("#########.##", frame::RoundHalfEven(line.line_total_cents)))
        .NewLine();
    ++counter;
    if (counter >= close_at) {
      footer(false);
      heading(true);
    }
  }
  footer(true);
  copy.lines = Finished(out);
  return copy;
}

}  // namespace dockets
