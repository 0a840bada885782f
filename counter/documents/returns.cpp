/*
 * Builds the lines of one return docket copy. One lambda writes the heading and sets the line
 * counter, another writes a goods line. A first print hands both to PrintPages; a reprint runs its
 * own loop, because empty lines and group totals between the goods lines also use up the page. The
 * counter decides when a page closes, so whatever goes between heading and footer must be counted.
 */
#include "counter/documents/returns.h"

#include "counter/documents/page_layout.h"
#include "frame/edit_field.h"
#include "frame/pictures.h"
#include "frame/print_spool.h"
#include "records/coding.h"

namespace documents {

PrintedCopy PrintReturnDocket(const PageSetup& setup, const ReturnDocument& r) {
  // The codes are compared with their padding, so both parties must be padded to the same width
  // for a match to give one column.
  const bool two_columns = !frame::IsBlank(r.delivery.code) && r.delivery.code != r.customer.code;
  constexpr size_t kCreditedStars = 15;
  const std::string_view title = r.reprinted ? "RETURNED FROM" : "CREDITED FROM";

  auto heading = [&](Sheet& sheet, bool continued) {
    frame::PrintedLines& out = sheet.out;
    for (const std::string& line : setup.heading) out.Text(line).NewLine();
    if (two_columns) {
      TwoColumnAddressBlock(out, title, r.delivery, "INVOICE TO", r.customer, kCreditedStars);
    } else {
      AddressBlock(out, title, r.customer, nullptr, kCreditedStars);
    }
    out.Text(kRule).NewLine();
    out.Text("Cust Fax|").Text(r.customer.fax).At(34, "Date.|").Text(r.date_text);
    out.At(58, "Return No.").At(69, "|").Text(Leading(r.return_no)).NewLine();
    out.Text("Cust Ph |").Text(r.customer.phone).At(30, "Order No.|").Text(r.order_no);
    out.At(58, "Cust Code:-").At(69, "|").Text(r.customer.code).NewLine();
    out.Text(kRule).NewLine();
    out.Text("Docket   Product                                    Unit  Period").NewLine();
    out.Text("  No      Code      Product Name    Jobnumber      Price      Qty Out   Qty In")
        .NewLine();
    out.Text(kRule).NewLine();
    sheet.counter = continued ? 21 : 22;
  };

  auto print_line = [](frame::PrintedLines& out, const ReturnPrintLine& line) {
    // A money credit has no docket number, so seven # fill the column. Otherwise the number moves
    // left: "    251" prints as "251    ".
    const std::string docket =
        frame::IsBlank(line.docket_no) ? "#######" : records::PadTo(Leading(line.docket_no), 7);
    out.Text("D").Text(docket).Text(" ");
    out.Text(records::PadTo(line.product_code, 10)).Text(" ");
    out.Text(records::PadTo(line.product_name, 16).substr(0, 16)).Text(" ");
    out.Text(records::PadTo(line.job_no, 10)).Text(" ");
    out.Text(frame::FormatCents("#####.##", line.unit_price_cents)).Text("  ");
    out.Text(std::string(1, line.price_per)).Text(" ");
    out.Text(frame::FormatPicture("########", static_cast<double>(line.qty_out))).Text("  ");
    out.Text(frame::FormatPicture("########", static_cast<double>(line.qty_returned))).NewLine();
  };

  auto footer = [&](Sheet& sheet, bool) {
    frame::PrintedLines& out = sheet.out;
    sheet.FillTo(setup.page_length - 10);
    out.Text(kRule).NewLine();
    out.Text("Above Goods Have Been Received Back into Stock From Above Named Client ").NewLine();
    out.Raw(kFormFeed).NewLine();
  };

  if (!r.reprinted) {
    return PrintPages(r.lines, setup.page_length - 12, heading, print_line, footer);
  }

  // The reprint: its own footer, and the groups with their totals between the lines.
  const int close_at = setup.page_length - 12;
  PrintedCopy copy;
  Sheet sheet;
  frame::PrintedLines& out = sheet.out;
  auto end_page = [&](bool last_page) {
    // The mark and date lines that follow take two lines, so filling stops two short of the first
    // print's footer and the rule lands on the same row: at length 66, 54 + 2 = 56.
    sheet.FillTo(setup.page_length - 12);
    out.Text(frame::CentredLine("This is a Reprinted Return Docket")).NewLine();
    if (last_page && r.from_tomorrow) {
      out.Text("Date for Invoicing purposes is:- ").Text(frame::DateForm(r.start_date));
    }
    // Ends the date line, or leaves an empty one in its place, so the footer keeps its height.
    out.NewLine();
    out.Text(kRule).NewLine();
    out.Text("Above Goods Have Been Received Back into Stock From Above Named Client ").NewLine();
    out.Raw(kFormFeed).NewLine();
    ++copy.footers;
  };
  auto next_page_when_full = [&] {
    if (sheet.counter >= close_at) {
      end_page(false);
      heading(sheet, true);
    }
  };

  heading(sheet, false);
  const ReturnPrintLine* group = nullptr;
  int group_lines = 0;
  int64_t group_returned = 0;
  for (const ReturnPrintLine& line : r.lines) {
    if (group == nullptr || line.product_code != group->product_code ||
        line.job_no != group->job_no || line.unit_price_cents != group->unit_price_cents) {
      // A total can be written only once the next group is seen, which is why the last group has
      // none. A single line needs none.
      if (group_lines > 1) {
        out.At(56, std::string(23, '=')).NewLine();
        out.At(56, "Total Returned ")
            .Text(frame::FormatPicture("########", static_cast<double>(group_returned)))
            .NewLine();
        sheet.counter += 2;
      }
      sheet.EmptyLines(1);
      sheet.counter += 1;
      // Total and empty line can carry the counter past close_at, so the page is checked again
      // before the group's first line.
      next_page_when_full();
      group_lines = 0;
      group_returned = 0;
    }
    ++group_lines;
    group_returned += line.qty_returned;
    // Points at the previous line inside r.lines, so each line is compared with its neighbour.
    group = &line;
    print_line(out, line);
    ++sheet.counter;
    next_page_when_full();
  }
  end_page(true);
  copy.lines = out.lines();
  // Drops an empty line left after the last NewLine, so the copy ends with the form feed.
  if (!copy.lines.empty() && copy.lines.back().empty()) copy.lines.pop_back();
  return copy;
}

}  // namespace documents
