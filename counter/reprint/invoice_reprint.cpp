// An invoice printed again from "invoice.dat", found through its "invoice.idx" entry:
// return lines carried into the next printed line, groups with their subtotal, and
// the total of the printed lines without any discount.
#include "counter/documents/pages.h"
#include "counter/reprint/reprint.h"
#include "frame/pictures.h"
#include "frame/progress_box.h"
#include "records/invoice.h"
#include "records/number_index.h"
#include "records/record_file.h"

namespace reprint {

namespace {

// The lines of invoice `number`: the index is read from its last entry back (higher
// numbers passed over, a lower one ends the search); at the entry of the number, the
// lines are read from its first record on while they carry the number. Both files
// are taken as one group, index first, reading and denying nothing; missing files read
// as empty.
std::vector<std::string> FindInvoiceLines(const std::string& number) {
  const frame::Session& session = frame::TheSession();
  std::vector<std::string> found;
  const std::string index_path = session.DataFile(records::kInvoiceIdx);
  const std::string lines_path = session.DataFile(records::kInvoiceDat);
  platform::Group group;
  platform::SharedFile missing_index, missing_lines;  // closed: read as empty
  platform::SharedFile* index_file = &missing_index;
  platform::SharedFile* lines_file = &missing_lines;
  if (platform::FileExists(index_path) && platform::FileExists(lines_path)) {
    group = platform::OpenGroup({
        {index_path, platform::Access::kRead, platform::Deny::kNone},
        {lines_path, platform::Access::kRead, platform::Deny::kNone},
    });
    index_file = &group[0];
    lines_file = &group[1];
  }

  int32_t first_record = 0;
  {
    records::RecordScan<records::NumberIndexRecord> index(*index_file,
                                                          records::ScanDirection::kBackward);
    frame::BuildingProgressBox progress(index.count());
    int32_t read = 0;
    records::NumberIndexRecord entry;
    while (index.Next(&entry)) {
      progress.Examined(++read);
      const int order = std::string_view(entry.number).compare(number);
      if (order < 0) break;
      if (order == 0) {
        first_record = entry.first_record;
        break;
      }
    }
    progress.Final(read);
  }
  if (first_record < 1) return found;

  records::BlockScan lines(*lines_file, records::InvoiceLineRecord::kLength,
                           records::ScanDirection::kForward, first_record);
  // An invoice's lines lie together from its first record: a line of another number
  // ends them (a lower one can only be a damaged line, never one of this invoice).
  while (const uint8_t* rec = lines.Next()) {
    const std::string_view line_no(reinterpret_cast<const char*>(rec), 7);
    if (line_no != number) break;
    found.emplace_back(reinterpret_cast<const char*>(rec), records::InvoiceLineRecord::kLength);
  }
  return found;
}

}  // namespace

bool ReprintInvoice(const std::string& number) {
  const std::vector<std::string> found = FindInvoiceLines(number);
  WriteWorkFile(kInvoiceWorkPrefix, found);
  if (found.empty()) return false;
  const std::vector<records::InvoiceLineRecord> lines =
      Decoded<records::InvoiceLineRecord>(found);

  const documents::PrintSettings settings = ReprintSettings();
  LogReprint("Created Reprint Invoice No. " + number);

  const records::InvoiceLineRecord& first = lines.front();
  documents::InvoiceDocument inv;
  inv.date_text = frame::DateForm(first.invoice_date);
  inv.invoice_no = number;
  inv.job_no = first.job_no;
  inv.customer = LookupCustomer(first.customer_code);
  for (const records::InvoiceLineRecord& l : lines) {
    documents::InvoicePrintLine p;
    p.source_kind = l.source_kind;
    p.source_no = l.source_no;
    p.product_code = l.product_code;
    p.product_name = l.product_name;
    p.job_no = l.job_no;
    p.line_type = l.line_type;
    p.unit_price_cents = l.unit_price_cents;
    p.days = l.days;
    p.quantity = l.quantity;
    p.line_total_cents = l.line_total_cents;
    inv.lines.push_back(p);
  }

  ReprintPrinter(settings, documents::PrintReprintedInvoice(settings.page, inv).lines,
                 records::DocumentKind::kReprintedInvoices);
  return true;
}

}  // namespace reprint
