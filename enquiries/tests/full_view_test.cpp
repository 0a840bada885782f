// The full views and detail panels of every enquiry program, whole program: stepping
// from a record with a real date and an amount printed whole past its picture (after a
// "%") to one with a zero date and a small amount shows the second record alone, as
// opening its view from the list does, with nothing of the first left beside it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "enquiries/tests/enquiry_fixture.h"
#include "records/account_total.h"
#include "records/deposit.h"
#include "records/invoice.h"
#include "records/order.h"
#include "records/payment.h"
#include "records/product.h"
#include "records/test_support.h"
#include "tests/e2e/fixture.h"
#include "tests/e2e/harness.h"

namespace {

using enquiry_test::Item;
using records::PadTo;

constexpr int32_t kWideCents = 12345678;        // 123456.78: wider than "#####.##"
constexpr int32_t kWiderCents = 123456789;      // 1234567.89: wider than "######.##"
constexpr double kWidestCents = 12345678900.0;  // 123456789.00: wider than "########.##"
constexpr int32_t kDate = 20240301;

std::string Number(const std::string& n) { return std::string(7 - n.size(), ' ') + n; }

// ---- one record of each file: W (wide amounts, real dates) and N (50 cents, no dates) ----

records::DocketLineRecord DocketLine(const char* doc, bool wide) {
  enquiry_test::L l{doc,  "ABBEYCON", "", "BRIGGS", "DRILL01", "HAMMER DRILL", 'H',
                    50,   1,          1,  0};
  records::DocketLineRecord r = enquiry_test::Record(l);
  if (wide) {
    r.unit_price_cents = r.replace_price_cents = kWideCents;
    r.date_done = r.date_out = r.return_done_date = r.date_in = kDate;
    r.time_in = 1015;
    r.cross_ref = Number("2001");
  } else {  // a money credit: no goods, no dates, no times
    r.product_code = PadTo("N/Stock", 10);
    r.product_name = PadTo("Dollar Amt Credited", 23);
    r.replace_price_cents = 0;
    r.date_done = r.date_out = r.return_done_date = r.date_in = 0;
    r.time_out = r.time_in = 0;
  }
  return r;
}

std::string DocketLines() {
  return records::test::Image(
      std::vector<records::DocketLineRecord>{DocketLine("11", false), DocketLine("12", true)});
}

records::InvoiceLineRecord InvoiceLine(const char* no, bool wide) {
  records::InvoiceLineRecord r;
  r.invoice_no = Number(no);
  r.source_kind = 'D';
  r.source_no = Number("1001");
  r.invoice_date = r.date_out = wide ? kDate : 0;
  r.customer_code = PadTo("ABBEYCON", 10);
  r.job_no = PadTo("", 10);
  r.product_code = PadTo("DRILL01", 10);
  r.product_name = PadTo("HAMMER DRILL", 23);
  r.line_type = 'H';
  r.unit_price_cents = wide ? kWiderCents : 50;
  r.quantity = 1;
  r.price_per = 'D';
  r.line_total_cents = wide ? kWidestCents : 50;
  r.days = 1;
  r.invoiced_by = 7;
  return r;
}

std::string InvoiceLines() {
  return records::test::Image(
      std::vector<records::InvoiceLineRecord>{InvoiceLine("11", false), InvoiceLine("12", true)});
}

std::string Deposits() {
  records::DepositRecord n, w;
  n.docket_no = Number("11");
  w.docket_no = Number("12");
  for (records::DepositRecord* d : {&n, &w}) {
    d->customer_code = PadTo("BRIGGS", 10);
    d->customer_name = PadTo("J & M BRIGGS", 30);
  }
  n.deposit_cents = 50;
  w.deposit_cents = kWideCents;
  w.date_taken = kDate;
  return records::test::Image(std::vector<records::DepositRecord>{n, w});
}

std::string Payments() {
  records::PaymentRecord n, w;
  n.invoice_no = Number("11");
  w.invoice_no = Number("12");
  n.customer_code = w.customer_code = PadTo("ABBEYCON", 10);
  n.amount_cents = 50;
  w.amount_cents = kWidestCents;
  w.date_paid = kDate;
  return records::test::Image(std::vector<records::PaymentRecord>{n, w});
}

std::string Orders() {
  records::OrderRecord n, w;
  n.order_no = Number("2");
  w.order_no = Number("3");
  for (records::OrderRecord* o : {&n, &w}) {
    o->product_code = "DRILL01";
    o->product_name = "HAMMER DRILL";
    o->supplier_code = "BRIGGS";
    o->ordered_qty = 1;
  }
  n.unit_cost = n.total_cost = 50;
  w.unit_cost = w.total_cost = kWiderCents;
  w.date_ordered = w.date_arrived = kDate;
  // Listed newest first: the wider order on top.
  return records::test::Image(std::vector<records::OrderRecord>{n, w});
}

records::ProductRecord Product(const char* code, int32_t cents) {
  records::ProductRecord p;
  p.product_code = code;
  p.product_name = "HAMMER DRILL";
  p.supplier_code = "BRIGGS";
  p.product_type = 'H';
  p.price_per = 'D';
  p.stock_controlled = 'Y';
  p.hire_price = p.replacement_price = p.average_cost = p.cost_price = p.trade_price =
      p.retail_price = cents;
  return p;
}

// debtvw: ABBEYCON owes the widest amounts on its account and two invoices, 12 (wide,
// dated) and 11 (50 cents, no date); BRIGGS owes 50 cents.
void WriteDebtvwFiles(const e2e::Terminal& t) {
  records::AccountTotalRecord w, n;
  w.customer_code = "ABBEYCON";
  w.customer_name = "ABBEY CONSTRUCTIONS";
  w.current_cents = w.days30_cents = w.days60_cents = w.days90_cents = kWidestCents;
  w.total_owing_cents = 4 * kWidestCents;
  n.customer_code = "BRIGGS";
  n.customer_name = "J & M BRIGGS";
  n.current_cents = n.days30_cents = n.days60_cents = n.days90_cents = 50;
  n.total_owing_cents = 200;
  t.WriteDataFile(records::kAccountTot,
                  records::test::Image(std::vector<records::AccountTotalRecord>{w, n}));
  records::InvoiceTotalRecord wide, narrow;
  wide.invoice_no = Number("12");
  narrow.invoice_no = Number("11");
  wide.customer_code = narrow.customer_code = "ABBEYCON";
  wide.invoice_date = kDate;
  wide.invoice_total_cents = wide.amount_paid_cents = wide.last_paid_cents = kWidestCents;
  wide.amount_owing_cents = kWidestCents;
  wide.date_last_paid = kDate;
  narrow.invoice_total_cents = narrow.amount_owing_cents = 50;
  t.WriteDataFile(records::kInvoiceTot,
                  records::test::Image(std::vector<records::InvoiceTotalRecord>{wide, narrow}));
  t.WriteDataFile(records::kInvoiceDat,
                  records::test::Image(std::vector<records::InvoiceLineRecord>{
                      InvoiceLine("12", true), InvoiceLine("11", false)}));
}

// A value the view must show at (row, column): the narrow record's text followed by the
// blanks that clear what the wide record had there.
struct Field {
  int row, column;
  std::string text;
};

// No date (0) in a full view, and in debtvw's views, which write dates as the
// documents and lists print them.
const std::string kZeroDate = "0--0      ";
const std::string kPrintedZeroDate = "--0       ";

TEST(FullViewTest, NextRecordLeavesNothingOfTheOneBeforeInEveryView) {
  const struct {
    const char* what;
    const char* program;
    int top, bottom;  // the rows of the view's box
    void (*write)(const e2e::Terminal& t);
    // From the start to the list with W on line 1 and N on line 2, the bar on W.
    std::string to_list;
    // From N's view to the end of the program.
    std::string leave;
    std::vector<Field> fields;
    // What N's list line (on line 1 now: the view moved the page) shows back in the
    // list: its dates as the lists print them.
    std::vector<Field> list = {};
  } kCases[] = {
      {"chitvw",
       "chitvw",
       2, 23,
       [](const e2e::Terminal& t) { t.WriteDataFile("docket.dat", DocketLines()); },
       Item(2) + "10<Enter>20<Enter>",
       "<Esc><Esc><Esc><Esc>",
       {{10, 29, "    0.50  "},
        {12, 27, kZeroDate},
        {13, 27, kZeroDate},
        {15, 29, "    0.00  "},
        {17, 27, "            "},
        {18, 27, "            "},
        {19, 27, "            "},
        {20, 29, "        "}}},
      {"backvw, a money credit",
       "backvw",
       2, 23,
       [](const e2e::Terminal& t) { t.WriteDataFile("returns.dat", DocketLines()); },
       Item(2) + "10<Enter>20<Enter>",
       "<Esc><Esc><Esc><Esc>",
       {{5, 24, "N/Stock   "},
        {10, 29, "    0.50  "},
        {12, 27, kZeroDate},
        {13, 27, kZeroDate},
        {14, 32, "00:00"},
        {15, 29, "    0.00  "},
        {17, 27, kZeroDate},
        {18, 27, kZeroDate},
        {19, 32, "00:00"}}},
      {"chrgvw",
       "chrgvw",
       4, 23,
       [](const e2e::Terminal& t) { t.WriteDataFile("invoice.dat", InvoiceLines()); },
       Item(2) + "10<Enter>20<Enter>",
       "<Esc><Esc><Esc><Esc>",
       {{13, 29, "    0.50   "},
        {14, 26, "       0.50  "},
        {15, 27, kZeroDate},
        {17, 27, kZeroDate}},
       {{5, 70, kPrintedZeroDate}}},
      {"bondvw",
       "bondvw",
       11, 23,
       [](const e2e::Terminal& t) { t.WriteDataFile("deposit.dat", Deposits()); },
       Item(7),
       "<Esc><Esc><Esc><Esc>",
       {{14, 24, kZeroDate}, {15, 26, "    0.50  "}},
       {{5, 41, kPrintedZeroDate + " "}}},
      {"cashvw",
       "cashvw",
       11, 23,
       [](const e2e::Terminal& t) { t.WriteDataFile("payment.dat", Payments()); },
       Item(2) + "10<Enter>20<Enter>",
       "<Esc><Esc><Esc><Esc>",
       {{13, 27, kZeroDate}, {14, 26, "       0.50  "}},
       {{5, 56, kPrintedZeroDate}}},
      {"supplyvw",
       "supplyvw",
       5, 21,
       [](const e2e::Terminal& t) { t.WriteDataFile("orders.dat", Orders()); },
       Item(2) + "2<Enter>3<Enter>",
       "<Esc><Esc><Esc><Esc>",
       {{15, 28, "     0.50  "},
        {16, 28, "     0.50  "},
        {17, 27, kZeroDate},
        {18, 27, "            "}}},
      {"gearuse",
       "gearuse",
       5, 24,
       [](const e2e::Terminal& t) {
         e2e::WriteProducts(t, {Product("A", kWiderCents), Product("B", 50)});
       },
       Item(2) + "A<Enter>B<Enter>",
       "<Esc><Esc><Esc><Esc>",
       {{17, 23, "     0.50  "}, {19, 23, "     0.50  "}, {11, 65, "     0.50  "}}},
      {"debtvw account panel",
       "debtvw",
       12, 24,
       WriteDebtvwFiles,
       "<Enter>",
       "<Esc><Esc>Y<Esc>",
       {{19, 27, "       0.50  "}, {22, 27, "       0.50  "}, {23, 27, "       2.00  "}}},
      {"debtvw invoice total panel",
       "debtvw",
       10, 24,
       WriteDebtvwFiles,
       "<Enter><Enter><Down><Down><Enter>",
       "<Esc><Esc><Esc>Y<Esc>",
       {{18, 26, kPrintedZeroDate},
        {19, 25, "       0.50  "},
        {20, 25, "       0.00  "},
        {21, 25, "       0.50  "},
        {22, 26, std::string(13, ' ')},
        {23, 25, std::string(13, ' ')}}},
      {"debtvw invoice line view",
       "debtvw",
       4, 23,
       WriteDebtvwFiles,
       "<Enter><Enter><Down><Down><Down><Enter>",
       "<Esc><Esc><Esc>Y<Esc>",
       {{13, 28, "     0.50  "},
        {14, 26, "       0.50  "},
        {15, 27, kPrintedZeroDate},
        {17, 27, kPrintedZeroDate}}},
  };
  // W's view, Browse Forward to N; Browse Backward to W and Forward to N again; then
  // back in the list (on N) N's view opened afresh, and the list once more.
  const std::string kSteps =
      "<Enter><Enter><Snap><Down><Enter><Up><Enter><Snap><Esc><Enter><Snap><Esc><Snap>";
  for (const auto& c : kCases) {
    e2e::Terminal t;
    const e2e::RunOptions options = enquiry_test::FakePickers(t);
    enquiry_test::WriteCompanyFiles(t);
    c.write(t);
    // Every way out starts with the Esc that leaves N's view, taken above.
    ASSERT_EQ(c.leave.substr(0, 5), "<Esc>") << c.what;
    const e2e::RunResult r =
        t.Run(c.program, e2e::Launch(), c.to_list + kSteps + c.leave.substr(5), options);
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.what << "\n" << r.screen().ToString();
    ASSERT_GE(r.snaps.size(), 4u) << c.what;
    for (const Field& f : c.list) {
      EXPECT_EQ(r.snaps[3].Text(f.row, f.column, static_cast<int>(f.text.size())), f.text)
          << c.what << " list at " << f.row << ", " << f.column << "\n"
          << r.snaps[3].ToString();
    }
    const e2e::Screen& fresh = r.snaps[2];
    for (int s = 0; s < 2; ++s) {
      const e2e::Screen& after = r.snaps[static_cast<size_t>(s)];
      for (const Field& f : c.fields) {
        EXPECT_EQ(after.Text(f.row, f.column, static_cast<int>(f.text.size())), f.text)
            << c.what << " step " << s << " at " << f.row << ", " << f.column << "\n"
            << after.ToString();
      }
      for (int row = c.top; row <= c.bottom; ++row) {
        EXPECT_EQ(after.Row(row), fresh.Row(row)) << c.what << " step " << s << " row " << row;
      }
    }
  }
}

}  // namespace
