/*
 * Builds in memory the docket and invoice files of a long-used shop, then writes them to a
 * terminal's data directory. The two builders run the same loop: before each generated record they
 * ask whether one of the caller's own records is due, so both kinds share one run of numbers.
 * Index entries are taken from the size of the line list just before a document's lines are
 * appended, which ties the files together. Every generated value is fixed or computed from the
 * loop index, so equal arguments give equal files.
 */
#include "bench/years_of_records.h"

#include <algorithm>
#include <cstdio>

#include "records/coding.h"
#include "records/test_support.h"

namespace bench {
namespace {

// Each i gives a different code, but not in ascending order, as the letter turns fastest: 0 is
// "A000000", 25 is "Z000000" and 26 is "A000001".
std::string OtherCustomer(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%c%06d", 'A' + i % 26, i / 26);
  return records::PadTo(buf, 10);
}

// Whether own record `placed` (of `own`) goes in before other record `i` of `others`:
// the own records are spread evenly over the newest third of the others.
bool OwnGoesBefore(int i, size_t placed, size_t own, int others) {
  // Ends the caller's while loop once all are placed, and keeps an empty `own` from reaching the
  // division below.
  if (placed >= own) return false;
  const int start = others - others / 3;
  // With 30000 others and 40 own, start is 20000 and the stride 250, so the last goes in before
  // record 29750. The stride is at least 1, so at most one own record falls before each other;
  // more than others / 3 of them would not all find a place.
  const int stride = std::max(1, (others / 3) / static_cast<int>(own));
  return i >= start + static_cast<int>(placed) * stride;
}

// `first_record` counts from 1, so callers pass the line count plus one before they append the
// document's lines.
records::NumberIndexRecord IndexEntry(int32_t number, size_t first_record) {
  records::NumberIndexRecord e;
  e.number = records::FormatDocNumber(number);
  e.first_record = static_cast<int32_t>(first_record);
  return e;
}

records::DocketLineRecord OtherDocketLine(const std::string& customer, int line) {
  static const char* const kProducts[] = {"DRILL", "GENSET", "PAINT"};
  records::DocketLineRecord d;
  d.job_no = records::PadTo("", 10);
  d.customer_code = customer;
  d.deliver_code = records::PadTo(records::kClearedCode, 10);
  d.product_code = records::PadTo(kProducts[line % 3], 10);
  d.product_name = records::PadTo("HIRE ITEM", 23);
  d.line_type = line % 3 == 2 ? 'S' : 'H';
  d.unit_price_cents = 4000;
  d.qty_out = 1;
  d.price_per = d.line_type == 'H' ? 'D' : ' ';
  d.replace_price_cents = 25000;
  d.date_done = 20230301;
  d.date_out = 20230301;
  d.time_out = 900;
  d.qty_returned = 1;
  d.return_done_date = 20230310;
  d.date_in = 20230310;
  d.time_in = 1500;
  d.cross_ref = std::string(7, ' ');
  d.sent_by = 7;
  d.received_by = 7;
  d.closed_flag = 'Y';
  d.order_no = records::PadTo("", 10);
  return d;
}

records::InvoiceLineRecord OtherInvoiceLine(const std::string& customer, int32_t cents) {
  records::InvoiceLineRecord l;
  l.source_kind = 'D';
  l.source_no = "      1";
  l.invoice_date = 20230301;
  l.customer_code = customer;
  l.job_no = records::PadTo("", 10);
  l.product_code = records::PadTo("BLADE9", 10);
  l.product_name = records::PadTo("SAW BLADE", 23);
  l.line_type = 'S';
  l.unit_price_cents = cents;
  l.quantity = 1;
  l.line_total_cents = cents;
  l.date_out = 20230301;
  l.invoiced_by = 3;
  l.paid_by = 3;
  l.paid_flag = 'Y';
  l.date_paid = 20230401;
  return l;
}

}  // namespace

DocketFiles YearsOfDockets(std::vector<OwnDocket> own, std::vector<int32_t>* numbers) {
  DocketFiles f;
  int32_t number = 0;
  int32_t return_number = 0;
  size_t placed = 0;
  for (int i = 0; i < kOtherDockets; ++i) {
    while (OwnGoesBefore(i, placed, own.size(), kOtherDockets)) {
      // Own dockets take a docket number but no return number, so the two runs part here: with 40
      // own, the first is docket 20001, and the next other docket is 20002 with return 20001.
      const std::string no = records::FormatDocNumber(++number);
      f.index.push_back(IndexEntry(number, f.lines.size() + 1));
      for (records::DocketLineRecord line : own[placed].lines) {
        line.doc_no = no;
        f.lines.push_back(line);
      }
      if (numbers != nullptr) numbers->push_back(number);
      ++placed;
    }
    const std::string customer = OtherCustomer(i % kOtherCustomers);
    const std::string no = records::FormatDocNumber(++number);
    const std::string return_no = records::FormatDocNumber(++return_number);
    f.index.push_back(IndexEntry(number, f.lines.size() + 1));
    f.returns_index.push_back(IndexEntry(return_number, f.returns.size() + 1));
    for (int k = 0; k < 3; ++k) {
      records::DocketLineRecord line = OtherDocketLine(customer, k);
      line.doc_no = no;
      line.cross_ref = return_no;
      f.lines.push_back(line);
      // The same line serves both files with its two numbers swapped, so docket and return each
      // name the other.
      line.doc_no = return_no;
      line.cross_ref = no;
      f.returns.push_back(line);
    }
  }
  return f;
}

InvoiceFiles YearsOfInvoices(std::vector<OwnInvoice> own,
                             std::vector<records::AccountTotalRecord> own_accounts) {
  InvoiceFiles f;
  int32_t number = 0;
  size_t placed = 0;
  // Takes its arguments by value, so the numbers go into copies. The index entry and the total's
  // first_line_record must both be set before the lines are appended, or they would point past
  // them.
  auto add = [&](records::InvoiceTotalRecord total,
                 std::vector<records::InvoiceLineRecord> lines) {
    const std::string no = records::FormatDocNumber(++number);
    f.index.push_back(IndexEntry(number, f.lines.size() + 1));
    total.invoice_no = no;
    total.first_line_record = static_cast<int32_t>(f.lines.size() + 1);
    f.totals.push_back(total);
    for (records::InvoiceLineRecord& line : lines) {
      line.invoice_no = no;
      f.lines.push_back(line);
    }
  };
  for (int i = 0; i < kOtherInvoices; ++i) {
    while (OwnGoesBefore(i, placed, own.size(), kOtherInvoices)) {
      add(own[placed].total, own[placed].lines);
      ++placed;
    }
    const std::string customer = OtherCustomer(i % kOtherCustomers);
    const int32_t cents = 5000 + (i % 7) * 1000;
    records::InvoiceTotalRecord total;
    total.customer_code = customer;
    total.invoice_date = 20230301;
    // The sum of the two equal lines added below: for i = 6, cents is 11000 and the total 22000,
    // paid in full.
    total.invoice_total_cents = 2.0 * cents;
    total.amount_paid_cents = 2.0 * cents;
    total.last_paid_cents = 2.0 * cents;
    total.date_last_paid = 20230401;
    add(total, {OtherInvoiceLine(customer, cents), OtherInvoiceLine(customer, cents)});
    records::PaymentRecord p;
    // The number exists only once `add` has run, so it is read back from the total just appended.
    // Own invoices get no payment record.
    p.invoice_no = f.totals.back().invoice_no;
    p.customer_code = customer;
    p.date_paid = 20230401;
    p.amount_cents = 2.0 * cents;
    f.payments.push_back(p);
  }
  for (int c = 0; c < kOtherCustomers; ++c) {
    records::AccountTotalRecord a;
    a.customer_code = OtherCustomer(c);
    a.customer_name = records::PadTo("OTHER CUSTOMER", 30);
    a.days90_end_date = 20231130;
    a.days60_end_date = 20231231;
    a.days30_end_date = 20240229;
    a.current_end_date = 20240331;
    f.accounts.push_back(a);
  }
  for (const records::AccountTotalRecord& a : own_accounts) f.accounts.push_back(a);
  // Needed even without own accounts, since the generated codes do not come in ascending order.
  std::sort(f.accounts.begin(), f.accounts.end(),
            [](const auto& a, const auto& b) { return a.customer_code < b.customer_code; });
  return f;
}

void WriteYears(const e2e::Terminal& t, const DocketFiles& d, const InvoiceFiles& i) {
  using records::test::Image;
  // An empty DocketFiles leaves the directory's docket files untouched, as when only invoices are
  // wanted.
  if (!d.lines.empty()) {
    const std::string lines = Image(d.lines);
    const std::string returns = Image(d.returns);
    t.WriteDataFile(records::kDocketDat, lines);
    t.WriteDataFile(records::kAccoutDat, lines);
    t.WriteDataFile(records::kDocketIdx, Image(d.index));
    t.WriteDataFile(records::kReturnsDat, returns);
    t.WriteDataFile(records::kAccinDat, returns);
    t.WriteDataFile(records::kReturnsIdx, Image(d.returns_index));
  }
  if (!i.totals.empty()) {
    t.WriteDataFile(records::kInvoiceDat, Image(i.lines));
    t.WriteDataFile(records::kInvoiceIdx, Image(i.index));
    t.WriteDataFile(records::kInvoiceTot, Image(i.totals));
    t.WriteDataFile(records::kAccountTot, Image(i.accounts));
    t.WriteDataFile(records::kPaymentDat, Image(i.payments));
  }
}

}  // namespace bench
