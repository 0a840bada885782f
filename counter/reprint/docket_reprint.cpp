// A delivery docket printed again from its lines in "docket.dat", last line first, with
// the customer and delivery address as they stand now.
#include "counter/documents/pages.h"
#include "counter/reprint/reprint.h"
#include "frame/pictures.h"
#include "records/docket_line.h"

namespace reprint {

bool ReprintDocket(const std::string& number) {
  std::vector<std::string> found;
  {
    platform::SharedFile dockets = OpenForReading(records::kDocketDat);
    found = FindByNumber(dockets, records::DocketLineRecord::kLength, number);
  }
  WriteWorkFile(kLinesWorkPrefix, found);
  if (found.empty()) return false;
  const std::vector<records::DocketLineRecord> lines = Decoded<records::DocketLineRecord>(found);

  const documents::PrintSettings settings = ReprintSettings();
  LogReprint("Created Reprint Delivery Docket No. " + number);

  // The docket's details are those of the first line found, its last line.
  const records::DocketLineRecord& first = lines.front();
  documents::DocketDocument doc;
  doc.date_text = frame::DateForm(first.date_done);
  doc.docket_no = number;
  doc.order_no = first.order_no;
  doc.customer = LookupCustomer(first.customer_code);
  doc.delivery = LookupDelivery(first.job_no, first.deliver_code);
  for (const records::DocketLineRecord& l : lines) {
    doc.lines.push_back({l.product_code, l.product_name, l.line_type, l.replace_price_cents,
                         l.unit_price_cents, l.price_per, l.qty_out});
  }
  doc.from_tomorrow = frame::DateForm(first.date_out) != frame::DateForm(first.date_done);
  doc.start_date = first.date_out;
  doc.reprinted = true;

  ReprintPrinter(settings, documents::PrintDeliveryDocket(settings.page, doc).lines,
                 records::DocumentKind::kDocketsAndInvoices);
  return true;
}

}  // namespace reprint
