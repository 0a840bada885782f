/*
 * Lays out a reprinted purchase order by handing PrintPages three callables, for heading, order
 * line and footer. They work on one shared Sheet. The heading sets its counter, PrintPages adds
 * one per order line, and the footer fills the page from wherever the counter stands.
 */
#include "counter/documents/order_form.h"

#include "counter/documents/page_layout.h"
#include "frame/pictures.h"
#include "frame/print_spool.h"

namespace documents {

namespace {

// The order form's letterhead stands in eleven lines: the common heading under as many
// empty lines as make up the eleven (three over the eight letterhead lines).
constexpr size_t kLetterheadLines = 11;

}  // namespace

PrintedCopy PrintReprintedOrder(const PageSetup& setup, const OrderDocument& order) {
  auto heading = [&](Sheet& sheet, bool continued) {
    frame::PrintedLines& out = sheet.out;
    // The sizes are unsigned, so without this test a letterhead of more than eleven lines would
    // wrap the subtraction.
    if (setup.heading.size() < kLetterheadLines) {
      sheet.EmptyLines(static_cast<int>(kLetterheadLines - setup.heading.size()));
    }
    for (const std::string& line : setup.heading) out.Text(line).NewLine();
    const Party& s = order.supplier;
    out.At(18, "ORDERED FROM").At(50, "DELIVER TO").NewLine();
    out.At(17, std::string(13, '*')).At(49, std::string(13, '*')).NewLine();
    out.At(17, s.name).NewLine();
    out.At(17, s.street).Text("  ").Text("ADDRESS ABOVE").NewLine();
    out.At(17, s.suburb).NewLine();
    out.At(17, StatePostcode(s)).NewLine();
    out.Text(kRule).NewLine();
    out.Text("Date. Ordered |").Text(order.date_text);
    out.At(58, "Order No.").At(69, "|").Text(Leading(order.order_no)).NewLine();
    out.Text(kRule).NewLine();
    out.Text("Your Code           Our Code    Product Name               Qty      Unit Cost")
        .NewLine();
    out.Text(kRule).NewLine();
    // A mark for closing the page, not a count of rows: an eleven-line letterhead and the rows
    // above come to 22.
    sheet.counter = continued ? 23 : 24;
  };

  auto print_line = [](frame::PrintedLines& out, const records::OrderRecord& line) {
    out.Text(line.manufacturer_code).Text(" ").Text(line.product_code).Text(" ");
    out.Text(line.product_name);
    out.Text(frame::FormatPicture("########", static_cast<double>(line.ordered_qty))).NewLine();
  };

  auto footer = [&](Sheet& sheet, bool) {
    frame::PrintedLines& out = sheet.out;
    // At page length 66 this fills to 55: one empty line after a page closed at 54, thirty on a
    // first page with one order line.
    sheet.FillTo(setup.page_length - 11);
    out.Text(frame::CentredLine("This is a Reprinted Purchase Order")).NewLine();
    out.Text(kRule).NewLine();
    out.Text("Please Advise of Unit Cost When Delivering the Above Goods").NewLine();
    sheet.EmptyLines(1);
    out.Text("Name " + std::string(25, '_') + " Signed " + std::string(25, '_')).NewLine();
    out.Raw(kFormFeed).NewLine();
  };

  // Exactly 30 lines at page length 66 close the first page, and a second still follows with
  // heading and footer but no order lines.
  return PrintPages(order.lines, setup.page_length - 12, heading, print_line, footer);
}

}  // namespace documents
