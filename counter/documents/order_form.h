// The purchase order form, as the counter prints an order from "orders.dat" again for
// the supplier: the letterhead (padded to eleven lines), the "ORDERED FROM" supplier
// block beside "DELIVER TO" "ADDRESS ABOVE", the order's date and number, one line per
// order line (the supplier's code, ours, the name and the quantity; no cost), and a
// footer marked "This is a Reprinted Purchase Order" asking for the unit costs.
//
// The line counter starts at 24 on the first page and 23 on later pages; a page closes
// when it reaches page length - 12 after a line (30 lines on the first page of 66, 31
// on later ones), and its footer fills page length - counter - 11 empty lines.
#pragma once

#include <string>
#include <vector>

#include "counter/documents/pages.h"
#include "records/order.h"

namespace documents {

struct OrderDocument {
  std::string order_no;   // 7, right-justified
  std::string date_text;  // the date ordered, dd-mm-yyyy
  Party supplier;         // name, street, suburb, state and postcode are printed
  std::vector<records::OrderRecord> lines;  // in the order printed
};

PrintedCopy PrintReprintedOrder(const PageSetup& setup, const OrderDocument& order);

}  // namespace documents
