// The counter's printed documents: pages of 80-column text for a spool file, built
// from the document's data alone (no file is read here). The delivery docket and the
// invoice are printed by dockets when a docket is accepted, and again by reprint.
//
// Each page starts with the common heading (the letterhead, or blank lines for
// pre-printed stationery), then the address and reference blocks and the column
// headings (page_layout.h). A line counter starts at 24 (docket) or 22 (invoice) on the
// first page of a copy and at 21 on a continued page; after each printed line it goes
// up by one, and a page whose counter has reached page length - 12 is closed with the
// continued footer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace records {
struct AddressBlock;
}

namespace documents {

// A customer or a delivery address as the documents print it. Texts keep their field
// widths: code 10, name/street/suburb 30, state/postcode 8, phone/fax 18.
struct Party {
  std::string code;
  std::string name;
  std::string street;
  std::string suburb;
  std::string state;
  std::string postcode;
  std::string phone;
  std::string fax;
};

// A customer or a job site, with its code, as the documents name it.
Party PartyOf(const std::string& code, const records::AddressBlock& a);

// What the page layout needs to know of "print.ter" and "toka.dat".
struct PageSetup {
  std::vector<std::string> heading;  // the eight letterhead lines, or seven empty lines
  int page_length = 66;
};

// One docket line as held in the work file.
struct DocketPrintLine {
  std::string product_code;  // 10
  std::string product_name;  // 23
  char line_type = 'H';
  int32_t replace_price_cents = 0;
  int32_t unit_price_cents = 0;
  char price_per = ' ';
  int32_t quantity = 0;
};

struct DocketDocument {
  std::string date_text;  // the launch line's date text
  std::string docket_no;  // 7, right-justified
  std::string order_no;   // 10
  Party customer;
  Party delivery;  // code blank when the goods go to the customer's address
  std::vector<DocketPrintLine> lines;
  bool from_tomorrow = false;
  int32_t start_date = 0;  // yyyymmdd, printed when hire starts tomorrow
  int64_t extra_deposit_cents = 0;
  // Printed again from the ledger: the footer fills to page length - 12, is marked
  // "This is a Reprinted Delivery Docket", and has no deposit line; the invoicing date
  // line (when from_tomorrow) stands alone.
  bool reprinted = false;
};

// One invoice line as printed.
struct InvoicePrintLine {
  char source_kind = 'D';
  std::string source_no;     // 7
  std::string product_code;  // 10
  std::string product_name;  // 23 (the first 21 are printed)
  std::string job_no;        // 10: groups the lines of an invoice reprint
  char line_type = 'S';
  int32_t unit_price_cents = 0;
  int32_t days = 0;
  int32_t quantity = 0;
  double line_total_cents = 0;
  bool discounted = false;  // a credit line with a discount: marked "*"
};

struct InvoiceDocument {
  std::string date_text;
  std::string invoice_no;  // 7, right-justified
  std::string job_no;      // 10
  Party customer;
  std::vector<InvoicePrintLine> lines;
  double gross_cents = 0;
  // The discount total: positive on an invoice, 0 or negative on a credit invoice; the
  // amount owing is gross - discount.
  int64_t discount_cents = 0;
  // A credit invoice (a return's credit): its source numbers left-justified, 20 name
  // characters and "*" on a discounted line, pages closed at page length - 14, and the
  // discount printed as a positive amount after "* Denotes Discounted Item".
  bool credit = false;
};

// Printed text: one entry per line, without the line end (the spool writer adds CR LF).
// The form feed that ends a page is the line "\r\f".
struct PrintedCopy {
  std::vector<std::string> lines;
  int footers = 0;  // pages closed (the invoice logs once per footer)
};

// One copy of the delivery docket.
PrintedCopy PrintDeliveryDocket(const PageSetup& setup, const DocketDocument& docket);
// One copy of the invoice, or of a credit invoice.
PrintedCopy PrintInvoice(const PageSetup& setup, const InvoiceDocument& invoice);

// An invoice printed again from "invoice.dat", lines in file order:
//  - a return line ("R") is not printed: its total (rounded to the cent) becomes the
//    carried amount, added to every later printed line that is not a sale line, and
//    its days the carried days, taken off every later line, until the next return
//    line; a sale line sets the carried amount to 0;
//  - a run of lines of the same product, job number and unit price is a group: before
//    the first line of the next group, a group of more than one line gets the
//    "Total Returned " subtotal of its quantities (23 "=" above it, an empty line
//    below), a group of one line an empty line; the last group gets nothing;
//  - the total is the sum of the printed line totals; no discount is taken off
//    ("Discounts Not Included in Invoice Reprint").
// The heading's job number is invoice.job_no on the first page and the last printed
// line's on later pages; date_text is the invoice date. A page closes when the counter
// reaches page length - 14 after a line, or page length - 12 after a subtotal.
PrintedCopy PrintReprintedInvoice(const PageSetup& setup, const InvoiceDocument& invoice);

// The seven empty lines that stand for the letterhead on pre-printed stationery.
std::vector<std::string> BlankHeading();

}  // namespace documents
