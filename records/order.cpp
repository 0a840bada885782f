/*
 * Moves a purchase order line between its fields and its 119 stored bytes. Decode keeps the whole
 * record in raw as well as reading the fields, and EncodeTo starts from that copy, so a record
 * read, changed and encoded again keeps the bytes no field covers. The offsets in both methods
 * have to stay in step.
 */
#include "records/order.h"

#include <algorithm>

#include "records/coding.h"

namespace records {

void OrderRecord::EncodeTo(uint8_t* dst) const {
  // This has to come first: no Put call below reaches bytes 78 to 82, and a copy made later would
  // overwrite the new field values.
  std::copy(raw.begin(), raw.end(), dst);
  PutText(dst + 0, 7, order_no);
  PutText(dst + 7, 10, product_code);
  PutText(dst + 17, 23, product_name);
  PutText(dst + 40, 20, manufacturer_code);
  PutText(dst + 60, 10, supplier_code);
  PutInt32(dst + 70, hired_out_qty);
  PutInt32(dst + 74, stock_available_qty);
  PutInt32(dst + 83, suggested_qty);
  PutInt32(dst + 87, arrived_qty);
  PutInt32(dst + 91, arrived_qty_2);
  PutInt32(dst + 95, unit_cost);
  PutInt32(dst + 99, total_cost);
  PutInt32(dst + 103, ordered_qty);
  PutInt32(dst + 107, date_ordered);
  PutInt32(dst + 111, date_arrived);
  PutInt16(dst + 115, ordered_by);
  PutInt16(dst + 117, received_by);
}

OrderRecord OrderRecord::Decode(const uint8_t* src) {
  OrderRecord r;
  std::copy(src, src + kLength, r.raw.begin());
  r.order_no = GetText(src + 0, 7);
  // Text comes back at its full stored width: "DRILL01" returns with three blanks after it.
  r.product_code = GetText(src + 7, 10);
  r.product_name = GetText(src + 17, 23);
  r.manufacturer_code = GetText(src + 40, 20);
  r.supplier_code = GetText(src + 60, 10);
  r.hired_out_qty = GetInt32(src + 70);
  r.stock_available_qty = GetInt32(src + 74);
  r.suggested_qty = GetInt32(src + 83);
  r.arrived_qty = GetInt32(src + 87);
  r.arrived_qty_2 = GetInt32(src + 91);
  r.unit_cost = GetInt32(src + 95);
  r.total_cost = GetInt32(src + 99);
  r.ordered_qty = GetInt32(src + 103);
  r.date_ordered = GetInt32(src + 107);
  r.date_arrived = GetInt32(src + 111);
  r.ordered_by = GetInt16(src + 115);
  r.received_by = GetInt16(src + 117);
  return r;
}

}  // namespace records
