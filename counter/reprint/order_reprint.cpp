// A purchase order printed again from "orders.dat" on the order form, its lines last
// first, under the supplier and date of its last line in the file.
#include "counter/documents/order_form.h"
#include "counter/reprint/reprint.h"
#include "frame/pictures.h"
#include "records/order.h"

namespace reprint {

bool ReprintOrder(const std::string& number) {
  std::vector<std::string> found;
  {
    platform::SharedFile orders = OpenForReading(records::kOrdersDat);
    found = FindByNumber(orders, records::OrderRecord::kLength, number);
  }
  WriteWorkFile(kLinesWorkPrefix, found);
  if (found.empty()) return false;

  const documents::PrintSettings settings = ReprintSettings();
  LogReprint("Created Reprint Purchase Order No. " + number);

  documents::OrderDocument order;
  order.lines = Decoded<records::OrderRecord>(found);
  order.order_no = number;
  order.date_text = frame::DateForm(order.lines.front().date_ordered);
  order.supplier = LookupCustomer(order.lines.front().supplier_code);

  ReprintPrinter(settings, documents::PrintReprintedOrder(settings.page, order).lines,
                 records::DocumentKind::kPurchaseOrders);
  return true;
}

}  // namespace reprint
