// "orders.dat": the business's purchase orders to its suppliers, one OrderRecord per
// product line, all lines of one order sharing its number. The file is written by the
// purchase-order program outside the suite; the suite only reads it.
//
// Orders are appended in increasing number, so the numbers never decrease from one
// record to the next. Numbers compare as 7-character texts: right-justified with
// blanks, text order is number order.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace records {

inline constexpr char kOrdersDat[] = "orders.dat";

// product_code of a line for goods that are not in the product file.
inline constexpr char kNonStockCode[] = "N/stock   ";

struct OrderRecord {
  static constexpr size_t kLength = 119;
  // Offsets of the fields that searches test on the stored bytes.
  static constexpr size_t kOrderNoAt = 0;
  static constexpr size_t kProductCodeAt = 7;
  static constexpr size_t kSupplierCodeAt = 60;
  static constexpr size_t kArrivedQtyAt = 87;
  static constexpr size_t kOrderedQtyAt = 103;
  static constexpr size_t kDateOrderedAt = 107;
  static constexpr size_t kOrderedByAt = 115;
  static constexpr size_t kReceivedByAt = 117;

  std::string order_no;             // 0, 7: digits right-justified with blanks
  std::string product_code;         // 7, 10: kNonStockCode for a non-stock item
  std::string product_name;         // 17, 23
  std::string manufacturer_code;    // 40, 20
  std::string supplier_code;        // 60, 10: a customer code; blanks = no supplier
  int32_t hired_out_qty = 0;        // 70: on hire when ordered
  int32_t stock_available_qty = 0;  // 74: in stock when ordered
  // 78, 5 reserved: kept in `raw`.
  int32_t suggested_qty = 0;  // 83
  int32_t arrived_qty = 0;    // 87
  int32_t arrived_qty_2 = 0;  // 91: added into the arrived column of lists and reports
  int32_t unit_cost = 0;      // 95: cents
  int32_t total_cost = 0;     // 99: cents
  int32_t ordered_qty = 0;    // 103
  int32_t date_ordered = 0;   // 107: yyyymmdd
  int32_t date_arrived = 0;   // 111: yyyymmdd; 0 = not arrived
  int16_t ordered_by = 0;     // 115: user number; 0 = none
  int16_t received_by = 0;    // 117: user number; 0 = none

  std::array<uint8_t, kLength> raw{};  // as last read; see MenuConRecord

  // A back order: the quantity arrived (arrived_qty alone) is not the quantity ordered.
  bool back_order() const { return ordered_qty != arrived_qty; }

  void EncodeTo(uint8_t* dst) const;
  static OrderRecord Decode(const uint8_t* src);
};

}  // namespace records
