/*
 * Builds the credits tests' company as records in memory and writes them into a terminal's data
 * directory as file images. One product table feeds both the products file and the line builders,
 * so a docket, invoice or return line carries the same product name as the stock it refers to.
 * Customers, products and dockets are written here, while single invoice and return lines are
 * handed back for the test to adjust and write itself.
 */
#include "counter/credits/tests/company.h"

#include <sys/stat.h>

#include <map>
#include <utility>

#include "records/customer.h"
#include "records/number_index.h"
#include "records/test_support.h"
#include "tests/e2e/fixture.h"

namespace credits_test {

namespace {

// The rate is in hundredths of a percent: 1000 is 10 %, 500 is 5 %. The record holds no customer
// code; the code is the key paired with it when the file is written.
records::CustomerRecord Customer(const char* name, int16_t rate, char account) {
  records::CustomerRecord r;
  r.name = name;
  r.street = "1 MAIN ST";
  r.suburb = "GREENVALE";
  r.state = "N.S.W";
  r.postcode = "2150";
  r.phone = "9631 4410";
  r.fax = "9631 4411";
  r.discount_rate = rate;
  r.account_flag = account;
  return r;
}

// Stock on the shelf and stock on hire are separate counts, and the total is their sum: DRILL has
// 7 available and 5 on hire, so 12 in total.
records::ProductRecord Product(const char* code, const char* name, char type, int32_t hire,
                               int32_t stock, int32_t on_hire, char discountable) {
  records::ProductRecord r;
  r.product_code = code;
  r.product_name = name;
  r.product_type = type;
  r.hire_price = hire;
  r.price_per = type == 'S' ? ' ' : 'D';
  r.replacement_price = 25000;
  r.stock_available = stock;
  r.stock_controlled = 'Y';
  r.trade_price = 2000;
  r.retail_price = 2000;
  r.main_category = "TOOLS";
  r.sub_category = "POWER TOOLS";
  r.category_file_no = 1;
  r.location = "SHELF A";
  r.on_hire_qty = on_hire;
  r.total_hired = on_hire;
  r.total_stock = stock + on_hire;
  r.discountable = discountable;
  return r;
}

const std::vector<records::ProductRecord>& Products() {
  // Tests repeat these quantities in their expected results (DRILL 7 + 4 after a return of 4), so
  // a change here must be made there too.
  static const std::vector<records::ProductRecord> products = {
      Product("BLADE", "SAW BLADE 9 INCH", 'S', 0, 100, 0, 'N'),
      Product("DRILL", "HAMMER DRILL WITH A LONG NAME", 'H', 4000, 7, 5, 'Y'),
      Product("GENSET", "GENERATOR 5KVA", 'H', 9000, 5, 4, 'N'),
      Product("PAINT", "PAINT 4 LITRE", 'S', 0, 20, 0, 'Y'),
  };
  return products;
}

}  // namespace

void WriteCompany(const e2e::Terminal& t) {
  e2e::WriteCustomers(t, {{"ACCT", Customer("ACCOUNT BUILDERS", 0, 'Y')},
                          {"DISC10", Customer("DISCOUNT PTY LTD", 1000, 'Y')},
                          {"JOBCO", Customer("JOB COMPANY", 500, 'Y')}});
  e2e::WriteProducts(t, Products());
  std::string toka;
  for (int i = 1; i <= 14; ++i) toka += "OWNER LINE " + std::to_string(i) + "\r\n";
  t.WriteDataFile("toka.dat", toka);
  t.WriteFile("print.ter", "N\r\n 66 \r\n1N1N1\r\n");
}

records::ProductRecord ProductRec(const std::string& code) {
  for (const auto& p : Products()) {
    // Only the table's side is trimmed, so the code must be passed without trailing blanks.
    if (records::TrimRight(p.product_code) == code) return p;
  }
  // An unknown code gives a default record and no failure, so a mistyped product shows up only in
  // the line built from it.
  return {};
}

records::DocketLineRecord DocketLine(const std::string& doc_no, const std::string& customer,
                                     const std::string& product, char type, int32_t price,
                                     int32_t qty_out, int32_t qty_returned, char closed,
                                     const std::string& job_no) {
  const records::ProductRecord p = ProductRec(product);
  records::DocketLineRecord d;
  // Right-aligns the number in seven places: "251" gets four blanks in front. The min keeps the
  // unsigned subtraction from wrapping round when the number is longer than seven.
  d.doc_no = records::PadTo(std::string(7 - std::min<size_t>(7, doc_no.size()), ' ') + doc_no, 7);
  d.job_no = records::PadTo(job_no, 10);
  d.customer_code = records::PadTo(customer, 10);
  d.deliver_code = records::PadTo(job_no, 10);
  d.product_code = records::PadTo(product, 10);
  d.product_name = records::PadTo(p.product_name, 23);
  d.line_type = type;
  d.unit_price_cents = price;
  d.qty_out = qty_out;
  d.price_per = type == 'H' ? 'D' : ' ';
  d.replace_price_cents = p.replacement_price;
  d.date_done = 20240301;
  d.date_out = 20240301;
  d.time_out = 900;
  d.qty_returned = qty_returned;
  d.cross_ref = std::string(7, ' ');
  d.sent_by = 7;
  d.closed_flag = closed;
  d.order_no = records::PadTo("ORD1", 10);
  return d;
}

void WriteDockets(const e2e::Terminal& t, const std::vector<records::DocketLineRecord>& lines) {
  std::vector<records::NumberIndexRecord> index;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Only the line just before is compared, so a docket whose lines are split up would get a
    // second index entry.
    if (i > 0 && lines[i].doc_no == lines[i - 1].doc_no) continue;
    records::NumberIndexRecord e;
    e.number = lines[i].doc_no;
    // Record numbers count from 1: after a first docket of two lines, the next docket starts at
    // record 3.
    e.first_record = static_cast<int32_t>(i + 1);
    index.push_back(e);
  }
  t.WriteDataFile(records::kDocketIdx, records::test::Image(index));
  t.WriteDataFile(records::kDocketDat, records::test::Image(lines));
  t.WriteDataFile(records::kAccoutDat, records::test::Image(lines));
}

records::InvoiceLineRecord InvoiceLine(const std::string& invoice_no, char kind,
                                       const std::string& source_no, const std::string& product,
                                       int32_t price, int64_t total_cents,
                                       const std::string& job_no) {
  records::InvoiceLineRecord r;
  // The text must start with a number, as stoi throws on a blank one.
  r.invoice_no = records::FormatDocNumber(std::stoi(invoice_no));
  r.source_kind = kind;
  r.source_no = records::FormatDocNumber(std::stoi(source_no));
  r.invoice_date = 20240305;
  // Customer, line type and quantity are fixed defaults; a test needing others overwrites them in
  // the returned record.
  r.customer_code = records::PadTo("DISC10", 10);
  r.job_no = records::PadTo(job_no, 10);
  r.product_code = records::PadTo(product, 10);
  r.product_name = records::PadTo(ProductRec(product).product_name, 23);
  r.line_type = 'H';
  r.unit_price_cents = price;
  r.quantity = 1;
  r.price_per = 'D';
  // The total is taken as given, not worked out from price and quantity, so a test that changes
  // the quantity to 3 at 2000 must itself pass 6000.
  r.line_total_cents = static_cast<double>(total_cents);
  r.days = 1;
  r.date_out = 20240301;
  r.invoiced_by = 7;
  return r;
}

records::DocketLineRecord ReturnLine(const std::string& return_no, const std::string& docket_no,
                                     const std::string& product, int32_t price, int32_t qty,
                                     const std::string& job_no) {
  // Starts as a closed docket line with the whole quantity returned, then takes the return's
  // number, and the docket's number moves to the cross reference.
  records::DocketLineRecord r = DocketLine(docket_no, "DISC10", product, 'H', price, qty, qty, 'Y', job_no);
  r.doc_no = records::FormatDocNumber(std::stoi(return_no));
  r.cross_ref = records::FormatDocNumber(std::stoi(docket_no));
  r.deliver_code = records::PadTo(records::kClearedCode, 10);
  return r;
}

// A stand-in customer picker in the terminal's folder that picks `code`.
e2e::RunOptions PickerAnswering(const e2e::Terminal& t, const std::string& code) {
  const std::string bin = t.Path("picker-bin");
  ::mkdir(bin.c_str(), 0755);
  // The script is named as the section asks for its picker, and it writes its answer to a relative
  // path, so it must run in the terminal's folder. The doubled backslashes leave the line end for
  // the shell's printf to produce.
  e2e::WriteBytes(bin + "/customer", "#!/bin/sh\nprintf '" + code + "\\r\\n' > cust8-1.001\n");
  ::chmod((bin + "/customer").c_str(), 0755);
  e2e::RunOptions options;
  options.env.push_back({"PATH", bin});
  return options;
}

}  // namespace credits_test
