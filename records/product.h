// The product files: "products.dat" (ProductRecord), the code index "products.idx",
// the letter start file "products.sin", and per sub-category n the category copies
// "p" + n + ".dat" (full ProductRecord copies) with their index "p" + n + ".idx".
// Written outside the suite, except the three counts that ApplyStockMovement changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace records {

inline constexpr char kProductsDat[] = "products.dat";
inline constexpr char kProductsIdx[] = "products.idx";
inline constexpr char kProductsSin[] = "products.sin";

// "p" + n + ".dat" and "p" + n + ".idx": n in decimal, no blanks or leading zeros.
std::string CategoryDataFile(int n);
std::string CategoryIndexFile(int n);

struct ProductRecord {
  static constexpr size_t kLength = 198;

  std::string product_code;       // 0, 10: the index key
  std::string product_name;       // 10, 23
  std::string manufacturer_code;  // 33, 20
  std::string supplier_code;      // 53, 10: blank = none
  char product_type = ' ';        // 63: 'H' hire only, 'S' sale only, 'B' both
  int32_t hire_price = 0;         // 64: cents per price_per
  char price_per = ' ';           // 68: 'D' day, 'H' half day, 'W' week, 'M' month
  int32_t replacement_price = 0;  // 69: cents
  int32_t stock_available = 0;    // 73
  char stock_controlled = ' ';    // 77: 'Y' = counts maintained
  int32_t reorder_level = 0;      // 78
  int32_t reorder_qty = 0;        // 82
  int32_t cost_price = 0;         // 86: cents
  int32_t trade_price = 0;        // 90: cents
  int32_t retail_price = 0;       // 94: cents
  std::string main_category;      // 98, 18
  // 116 reserved_1 (2): kept in `raw`.
  std::string sub_category;      // 118, 18
  int16_t category_file_no = 0;  // 136: n of "p" + n + ".dat" / ".idx"
  std::string location;          // 138, 18
  int32_t average_cost = 0;      // 156: cents
  int32_t on_hire_qty = 0;       // 160
  int32_t total_hired = 0;       // 164: moves together with on_hire_qty
  int32_t total_stock = 0;       // 168: never changed by the suite
  char discountable = ' ';       // 172: 'Y' = the customer's discount applies
  // 173 reserved_2 (25): kept in `raw`.

  std::array<uint8_t, kLength> raw{};  // as last read; see MenuConRecord
  void EncodeTo(uint8_t* dst) const;
  static ProductRecord Decode(const uint8_t* src);
};

// One line of the docket work file ("invoi." + terminal suffix): the product's record
// as read at the lookup, with three fields standing for the line's own values:
// offset 63 the line type ('H' hire, 'S' sale), offset 64 the unit price in cents,
// offset 73 the quantity. Every other field is the product's.
struct DocketWorkLine {
  static constexpr size_t kLength = ProductRecord::kLength;

  ProductRecord product;

  char line_type() const { return product.product_type; }
  int32_t unit_price_cents() const { return product.hire_price; }
  int32_t quantity() const { return product.stock_available; }
  void set_line_type(char type) { product.product_type = type; }
  void set_unit_price_cents(int32_t cents) { product.hire_price = cents; }
  void set_quantity(int32_t qty) { product.stock_available = qty; }

  void EncodeTo(uint8_t* dst) const { product.EncodeTo(dst); }
  static DocketWorkLine Decode(const uint8_t* src) { return {ProductRecord::Decode(src)}; }
};

// Whether the product `code` (10 characters) takes the customer's discount: the first
// entry of "products.idx" with that code, read from entry 1, and its record in
// "products.dat" (both read, denying nothing). A code not in the index: false.
bool ProductDiscountable(const std::string& data_dir, const std::string& code);

// The record number of product `code` and its record in *product, through the letter
// start file and the index; 0 when the product files do not hold it. An index entry that
// points at a record holding another code finds nothing: the record, not the index, says
// which product it is, so a damaged index never puts another product on a line.
int32_t LookUpProduct(const std::string& data_dir, std::string_view code, ProductRecord* product);

// True when unit price × quantity fits the 32-bit count of cents of a line total.
bool LineTotalFits(int64_t unit_price_cents, int64_t quantity);

}  // namespace records
