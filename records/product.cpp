/*
 * Converts product records between their fixed byte layout and fields, and answers questions about
 * single products. Both lookups go through an index to a record number and then to the record in
 * the data file, but one scans the code index directly while the other starts from the letter
 * file. Encoding and decoding share one table of offsets, so a changed offset or width must be
 * changed on both sides.
 */
#include "records/product.h"

#include <algorithm>
#include <limits>

#include "platform/shared_file.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/letter_index.h"
#include "records/record_file.h"

namespace records {

std::string CategoryDataFile(int n) { return "p" + std::to_string(n) + ".dat"; }
std::string CategoryIndexFile(int n) { return "p" + std::to_string(n) + ".idx"; }

void ProductRecord::EncodeTo(uint8_t* dst) const {
  // The raw image goes down first and the fields over it. Bytes 116-117 and 173-197 belong to no
  // field, so they keep what was last read, or zero in a record built from scratch; copying
  // afterwards would undo every edited field.
  std::copy(raw.begin(), raw.end(), dst);
  PutText(dst + 0, 10, product_code);
  PutText(dst + 10, 23, product_name);
  PutText(dst + 33, 20, manufacturer_code);
  PutText(dst + 53, 10, supplier_code);
  PutChar(dst + 63, product_type);
  PutInt32(dst + 64, hire_price);
  PutChar(dst + 68, price_per);
  PutInt32(dst + 69, replacement_price);
  PutInt32(dst + 73, stock_available);
  PutChar(dst + 77, stock_controlled);
  PutInt32(dst + 78, reorder_level);
  PutInt32(dst + 82, reorder_qty);
  PutInt32(dst + 86, cost_price);
  PutInt32(dst + 90, trade_price);
  PutInt32(dst + 94, retail_price);
  PutText(dst + 98, 18, main_category);
  PutText(dst + 118, 18, sub_category);
  PutInt16(dst + 136, category_file_no);
  PutText(dst + 138, 18, location);
  PutInt32(dst + 156, average_cost);
  PutInt32(dst + 160, on_hire_qty);
  PutInt32(dst + 164, total_hired);
  PutInt32(dst + 168, total_stock);
  PutChar(dst + 172, discountable);
}

ProductRecord ProductRecord::Decode(const uint8_t* src) {
  ProductRecord r;
  // Keeps the whole image, so that a later EncodeTo can give back the reserved bytes unchanged.
  std::copy(src, src + kLength, r.raw.begin());
  r.product_code = GetText(src + 0, 10);
  r.product_name = GetText(src + 10, 23);
  r.manufacturer_code = GetText(src + 33, 20);
  r.supplier_code = GetText(src + 53, 10);
  r.product_type = GetChar(src + 63);
  r.hire_price = GetInt32(src + 64);
  r.price_per = GetChar(src + 68);
  r.replacement_price = GetInt32(src + 69);
  r.stock_available = GetInt32(src + 73);
  r.stock_controlled = GetChar(src + 77);
  r.reorder_level = GetInt32(src + 78);
  r.reorder_qty = GetInt32(src + 82);
  r.cost_price = GetInt32(src + 86);
  r.trade_price = GetInt32(src + 90);
  r.retail_price = GetInt32(src + 94);
  r.main_category = GetText(src + 98, 18);
  r.sub_category = GetText(src + 118, 18);
  r.category_file_no = GetInt16(src + 136);
  r.location = GetText(src + 138, 18);
  r.average_cost = GetInt32(src + 156);
  r.on_hire_qty = GetInt32(src + 160);
  r.total_hired = GetInt32(src + 164);
  r.total_stock = GetInt32(src + 168);
  r.discountable = GetChar(src + 172);
  return r;
}

bool ProductDiscountable(const std::string& data_dir, const std::string& code) {
  platform::SharedFile index;
  if (!OpenIfExists(data_dir + kProductsIdx, platform::Access::kRead, platform::Deny::kNone,
                    &index)) {
    return false;
  }
  int32_t record_no = 0;
  // Zero means no entry has the code; record_no is used only after a hit.
  if (ScanCodeIndex(index, code, &record_no) == 0) return false;
  index.Close();
  auto products = RecordFile<ProductRecord>::OpenIfExists(
      data_dir + kProductsDat, platform::Access::kRead, platform::Deny::kNone);
  ProductRecord product;
  // Also false when the data file is missing, since a closed file counts 0 records, or when the
  // index points past its end.
  if (!products.Read(record_no, &product)) return false;
  // Exact match: a blank or a lower-case 'y' gives no discount.
  return product.discountable == 'Y';
}

int32_t LookUpProduct(const std::string& data_dir, std::string_view code, ProductRecord* product) {
  ProductRecord found;
  const int32_t record_no =
      LookupByLetterIndex(data_dir, kProductFiles, CodeIndexRecord::kLength, code, &found);
  // The code is padded before comparing because the stored field has its full width: "SAW" must
  // equal "SAW" plus seven blanks. Returning here leaves *product untouched.
  if (record_no == 0 || found.product_code != PadTo(code, kCodeWidth)) return 0;
  *product = found;
  return record_no;
}

bool LineTotalFits(int64_t unit_price_cents, int64_t quantity) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  // Each factor is checked before multiplying, which keeps the 64-bit product from overflowing.
  // For example, 50,000 cents × 42,949 = 2,147,450,000 fits, while × 42,950 = 2,147,500,000
  // exceeds 2,147,483,647. Negative values pass down to the 32-bit minimum.
  if (unit_price_cents < kMin || unit_price_cents > kMax) return false;
  if (quantity < kMin || quantity > kMax) return false;
  const int64_t total = unit_price_cents * quantity;  // both fit 32 bits: no overflow
  return total >= kMin && total <= kMax;
}

}  // namespace records
