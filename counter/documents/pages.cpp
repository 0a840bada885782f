#include "counter/documents/pages.h"

#include <string_view>

#include "counter/documents/page_layout.h"
#include "frame/edit_field.h"
#include "frame/pictures.h"
#include "records/coding.h"
#include "records/numeric.h"

namespace documents {

std::vector<std::string> BlankHeading() { return std::vector<std::string>(7); }

PrintedCopy PrintDeliveryDocket(const PageSetup& setup, const DocketDocument& d) {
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
    sheet.counter = continued ? 21 : 24;
  };

  auto print_line = [](frame::PrintedLines& out, const DocketPrintLine& line) {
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
    sheet.FillTo(setup.page_length - 11);
    if (last_page) {
      if (d.from_tomorrow)
        out.Text("Date for Invoicing purposes is:- ").Text(frame::DateForm(d.start_date));
      out.At(58, "Deposit Taken ")
          .Text(frame::FormatCents("#####.##", d.extra_deposit_cents))
          .NewLine();
    } else {
      sheet.EmptyLines(1);
    }
    out.Text(kRule).NewLine();
    out.Text("Above Goods Received in Good Order on Behalf of Above Named Client").NewLine();
    sheet.EmptyLines(1);
    out.Text("Name " + std::string(25, '_') + " Signed " + std::string(25, '_')).NewLine();
    out.Text(kFormFeed).NewLine();
  };

  return PrintPages(d.lines, setup.page_length - 12, heading, print_line, footer);
}

PrintedCopy PrintInvoice(const PageSetup& setup, const InvoiceDocument& inv) {
  auto heading = [&](Sheet& sheet, bool continued) {
    frame::PrintedLines& out = sheet.out;
    for (const std::string& line : setup.heading) out.Text(line).NewLine();
    AddressBlock(out, "INVOICED TO", inv.customer, &inv.job_no);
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
    sheet.counter = continued ? 21 : 22;
  };

  auto print_line = [](frame::PrintedLines& out, const InvoicePrintLine& line) {
    std::string source_no = Leading(line.source_no);
    if (source_no.size() < 7) source_no.insert(0, 7 - source_no.size(), ' ');
    out.Text(std::string(1, line.source_kind)).Text(source_no).Text(" ");
    out.Text(line.product_code).Text(" ").Text(line.product_name.substr(0, 21)).Text(" ");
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
    const int64_t gross = records::RoundHalfEven(inv.gross_cents);
    if (!last_page) {
      out.At(48, "Invoice Total :- $ TO NEXT PAGE").NewLine();
      out.At(66, owed_rule).NewLine();
      sheet.EmptyLines(4);
    } else if (inv.discount_cents != 0) {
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
      out.At(48, "Invoice Total :- $").Text(frame::FormatCents("###,###,###.##", gross)).NewLine();
      out.At(66, owed_rule).NewLine();
      sheet.EmptyLines(3);
    }
    out.Text(kFormFeed).NewLine();
  };

  return PrintPages(inv.lines, setup.page_length - 12, heading, print_line, footer);
}

}  // namespace documents
