/*
 * Turns a docket's sale lines into an invoice, once as a document to print and once as records in
 * the invoice and account files. Both paths run ComputeInvoice and LineRecords on the same
 * request, so the paper and the files carry the same lines, gross and discount.
 * WriteImmediateInvoice opens the four files together, takes a number, appends lines, totals and
 * account change in that order, and hands the number back. ImmediateInvoiceDocument touches no
 * file and needs that number passed in.
 */
#include "counter/dockets/invoice.h"

#include "platform/shared_file.h"
#include "records/account_total.h"
#include "records/invoice.h"
#include "records/number_index.h"
#include "records/record_file.h"

namespace dockets {

using platform::Access;
using platform::Deny;
using platform::Disposition;

namespace {

// An invoice line as the invoice prints it: the line stored, field for field.
InvoicePrintLine PrintedLineOf(const records::InvoiceLineRecord& rec) {
  InvoicePrintLine printed;
  printed.source_kind = rec.source_kind;
  printed.source_no = rec.source_no;
  printed.product_code = rec.product_code;
  printed.product_name = rec.product_name;
  printed.line_type = rec.line_type;
  printed.unit_price_cents = rec.unit_price_cents;
  printed.days = rec.days;
  printed.quantity = rec.quantity;
  printed.line_total_cents = rec.line_total_cents;
  return printed;
}

}  // namespace

// The discount is worked out line by line and then summed, so any rounding falls on each line, not
// on the gross. At a rate of 1000, lines of 4950 and 12000 cents give 495 + 1200 = 1695 off a
// gross of 16950.
InvoiceFigures ComputeInvoice(const std::vector<SaleLine>& lines, int32_t discount_rate) {
  InvoiceFigures f;
  for (const SaleLine& line : lines) {
    // Widened before multiplying: 9999999 cents times 30000 is 299999970000, far past 32 bits.
    const int64_t total = int64_t{line.unit_price_cents} * line.quantity;
    // One entry for each line, in line order; LineRecords relies on this to match totals to lines
    // by index.
    f.line_totals.push_back(total);
    f.gross_cents += total;
    if (discount_rate != 0 && line.discountable)
      f.discount_cents += records::LineDiscount(total, discount_rate);
  }
  return f;
}

namespace {

// The figures must come from ComputeInvoice on these same lines, since line_totals is indexed by
// position without a check.
std::vector<records::InvoiceLineRecord> LineRecords(const InvoiceRequest& r,
                                                    const InvoiceFigures& figures,
                                                    const std::string& invoice_no) {
  std::vector<records::InvoiceLineRecord> recs;
  for (size_t i = 0; i < r.lines.size(); ++i) {
    const SaleLine& line = r.lines[i];
    records::InvoiceLineRecord rec;
    rec.invoice_no = invoice_no;
    rec.source_kind = 'D';
    rec.source_no = r.docket_no;
    rec.invoice_date = r.today;
    rec.customer_code = r.customer.code;
    rec.job_no = r.job_no;
    rec.product_code = line.product_code;
    rec.product_name = line.product_name;
    rec.line_type = 'S';
    rec.unit_price_cents = line.unit_price_cents;
    rec.quantity = line.quantity;
    rec.price_per = ' ';
    // A double holds whole cents exactly up to 2^53, so the conversion loses nothing for ordinary
    // totals.
    rec.line_total_cents = static_cast<double>(figures.line_totals[i]);
    rec.days = 0;
    rec.date_out = r.today;
    rec.invoiced_by = r.user_no;
    recs.push_back(rec);
  }
  return recs;
}

}  // namespace

InvoiceDocument ImmediateInvoiceDocument(const InvoiceRequest& r, int32_t invoice_no) {
  const InvoiceFigures figures = ComputeInvoice(r.lines, r.discount_rate);
  InvoiceDocument doc;
  doc.invoice_no = records::FormatDocNumber(invoice_no);
  doc.job_no = r.job_no;
  doc.customer = r.customer;
  doc.gross_cents = static_cast<double>(figures.gross_cents);
  doc.discount_cents = figures.discount_cents;
  // The printed lines are copied from the records that would be stored, so a change to LineRecords
  // reaches the paper as well.
  for (const records::InvoiceLineRecord& rec : LineRecords(r, figures, doc.invoice_no)) {
    doc.lines.push_back(PrintedLineOf(rec));
  }
  return doc;
}

std::optional<int32_t> WriteImmediateInvoice(const InvoiceRequest& r, platform::StagedSave* save,
                                             int stage) {
  const InvoiceFigures figures = ComputeInvoice(r.lines, r.discount_rate);
  const std::string& dir = r.data_dir;
  const std::vector<platform::OpenRequest> requests = {
      {dir + records::kInvoiceIdx, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
      {dir + records::kInvoiceDat, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
      {dir + records::kInvoiceTot, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
      {dir + records::kAccountTot, Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
  };
  // The order of the requests fixes the group indexes below; change both together.
  platform::Group group =
      save != nullptr ? platform::OpenStage(*save, requests) : platform::OpenGroup(requests);
  platform::SharedFile& index = group[0];
  platform::SharedFile& lines_file = group[1];
  platform::SharedFile& totals_file = group[2];
  platform::SharedFile& account_file = group[3];

  const std::optional<records::AllocatedNumber> number =
      records::AllocateNumber(index, lines_file, records::InvoiceLineRecord::kLength);
  // Leaves before anything is appended, so no lines exist without a number.
  if (!number) return std::nullopt;

  records::AppendRecords(lines_file, LineRecords(r, figures, number->number));

  // With a gross of zero the lines are still stored and the number still returned, but no total is
  // written and the account stays as it was.
  if (figures.gross_cents != 0) {
    records::InvoiceTotalRecord total;
    total.invoice_no = number->number;
    total.customer_code = r.customer.code;
    total.invoice_date = r.today;
    total.first_line_record = number->first_record;
    if (figures.discount_cents != 0) {
      // The discount goes in as a negative total under the same invoice number. With a gross of
      // 16950 and a discount of 1695 the file gets -1695, then 16950, and the account rises by
      // 15255.
      total.invoice_total_cents = static_cast<double>(-figures.discount_cents);
      total.amount_owing_cents = total.invoice_total_cents;
      records::AppendRecord(totals_file, total);
    }
    // The same record is reused, so number, customer, date and first line carry over and only the
    // two amounts change.
    total.invoice_total_cents = static_cast<double>(figures.gross_cents);
    total.amount_owing_cents = total.invoice_total_cents;
    records::AppendRecord(totals_file, total);
    records::AddToAccount(account_file, r.customer.code, r.customer.name,
                          figures.gross_cents - figures.discount_cents, r.month_end);
  }
  // Must come while the group is still open, so that the mark is committed together with the
  // invoice.
  if (save != nullptr) save->MarkDone(group, stage, number->value);
  // The group's end flushes what was written to disk before the invoice number is
  // released, and commits.
  return number->value;
}

}  // namespace dockets
