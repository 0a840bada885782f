// A return docket printed again from its lines in "returns.dat", last line first,
// grouped, with the customer and the place the goods came back from as they stand now.
#include "counter/documents/returns.h"
#include "counter/reprint/reprint.h"
#include "frame/pictures.h"
#include "records/docket_line.h"

namespace reprint {

bool ReprintReturn(const std::string& number) {
  std::vector<std::string> found;
  {
    platform::SharedFile returns = OpenForReading(records::kReturnsDat);
    found = FindByNumber(returns, records::DocketLineRecord::kLength, number);
  }
  WriteWorkFile(kLinesWorkPrefix, found);
  if (found.empty()) return false;
  const std::vector<records::DocketLineRecord> lines = Decoded<records::DocketLineRecord>(found);

  const documents::PrintSettings settings = ReprintSettings();
  LogReprint("Created Reprint Return Docket No. " + number);

  // The return's details are those of the first line found, its last line. Return lines
  // carry "Cleared" as their delivery code, which names no customer: without a job
  // number the customer's column stands alone.
  const records::DocketLineRecord& first = lines.front();
  documents::ReturnDocument doc;
  doc.date_text = frame::DateForm(first.date_done);
  doc.return_no = number;
  doc.order_no = first.order_no;
  doc.customer = LookupCustomer(first.customer_code);
  doc.delivery = LookupDelivery(first.job_no, first.deliver_code);
  for (const records::DocketLineRecord& l : lines) {
    documents::ReturnPrintLine p;
    p.docket_no = l.doc_no;  // the return's own number
    p.product_code = l.product_code;
    p.product_name = l.product_name;
    p.job_no = l.job_no;
    p.unit_price_cents = l.unit_price_cents;
    p.price_per = l.price_per;
    p.qty_out = l.qty_out;
    p.qty_returned = l.qty_returned;
    doc.lines.push_back(p);
  }
  doc.reprinted = true;
  doc.from_tomorrow = frame::DateForm(first.date_out) != frame::DateForm(first.date_done);
  doc.start_date = first.date_out;

  ReprintPrinter(settings, documents::PrintReturnDocket(settings.page, doc).lines,
                 records::DocumentKind::kReturns);
  return true;
}

}  // namespace reprint
