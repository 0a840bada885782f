// The purchase order layout against bytes written out by hand from its table.
#include "records/order.h"

#include <gtest/gtest.h>

#include "records/layout_check.h"
#include "records/test_support.h"

namespace records {
namespace {

using test::Bytes;
using test::ExpectLayout;

// Every field gets a value of its own, so two fields swapped or an offset moved would show up in
// the bytes.
TEST(OrderLayout, OrderRecordAgainstItsTable) {
  OrderRecord o;
  o.order_no = "     42";
  o.product_code = "DRILL01";
  o.product_name = "HAMMER DRILL";
  o.manufacturer_code = "HD-550/B";
  o.supplier_code = "TOOLCO";
  o.hired_out_qty = 3;
  o.stock_available_qty = 12;
  o.suggested_qty = 4;
  o.arrived_qty = 6;
  // A negative quantity proves the field is signed: -2 is stored as FE FF FF FF.
  o.arrived_qty_2 = -2;
  o.unit_cost = 1250;
  o.total_cost = 12500;
  o.ordered_qty = 10;
  o.date_ordered = 20240301;
  o.date_arrived = 20240315;
  o.ordered_by = 7;
  o.received_by = 12;
  Bytes b(119);
  // Integers lie low byte first: 1250 is 0x04E2, stored as E2 04 00 00. Bytes 78 to 82 belong to
  // no field, so none are spelled out here.
  b.Text(0, "     42")
      .Text(7, "DRILL01   ")
      .Text(17, "HAMMER DRILL           ")
      .Text(40, "HD-550/B            ")
      .Text(60, "TOOLCO    ")
      .Raw(70, {0x03, 0x00, 0x00, 0x00})
      .Raw(74, {0x0C, 0x00, 0x00, 0x00})
      .Raw(83, {0x04, 0x00, 0x00, 0x00})
      .Raw(87, {0x06, 0x00, 0x00, 0x00})
      .Raw(91, {0xFE, 0xFF, 0xFF, 0xFF})
      .Raw(95, {0xE2, 0x04, 0x00, 0x00})
      .Raw(99, {0xD4, 0x30, 0x00, 0x00})
      .Raw(103, {0x0A, 0x00, 0x00, 0x00})
      .Raw(107, {0xAD, 0xD7, 0x34, 0x01})
      .Raw(111, {0xBB, 0xD7, 0x34, 0x01})
      .Raw(115, {0x07, 0x00})
      .Raw(117, {0x0C, 0x00});
  const OrderRecord back = ExpectLayout(o, b);
  EXPECT_EQ(back.product_code, "DRILL01   ");
  EXPECT_EQ(back.arrived_qty_2, -2);
  EXPECT_EQ(back.date_arrived, 20240315);
  EXPECT_EQ(back.received_by, 12);
}

// One field is changed between Decode and EncodeTo, as a program updating a record would do, to
// show that the five bytes without a field come through from raw.
TEST(OrderLayout, ReservedBytesAreKeptAsRead) {
  Bytes b(119);
  b.Text(0, "      1").Raw(78, {0x11, 0x22, 0x33, 0x44, 0x55});
  OrderRecord o = OrderRecord::Decode(b.data());
  o.ordered_qty = 5;
  std::vector<uint8_t> out(119);
  o.EncodeTo(out.data());
  // The end of the range is exclusive, so this takes offsets 78 to 82.
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + 78, out.begin() + 83),
            (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44, 0x55}));
}

// First 6 + 4 would make up the 10 ordered, yet the line is still a back order; then 10 + 3
// exceeds it, yet it is not one. Adding arrived_qty_2 to the comparison would fail both checks.
TEST(OrderLayout, BackOrderIgnoresTheSecondArrivedQuantity) {
  OrderRecord o;
  o.ordered_qty = 10;
  o.arrived_qty = 6;
  o.arrived_qty_2 = 4;
  EXPECT_TRUE(o.back_order());
  o.arrived_qty = 10;
  o.arrived_qty_2 = 3;
  EXPECT_FALSE(o.back_order());
}

}  // namespace
}  // namespace records
