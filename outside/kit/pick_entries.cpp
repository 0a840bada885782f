#include "outside/kit/pick_entries.h"

#include "frame/pictures.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/letter_index.h"
#include "records/product.h"
#include "records/record_file.h"

namespace outside {
namespace {

using records::PadTo;

constexpr char kBar = '\xB3';  // code page 437 vertical line

// Calls `add` with each live entry of the index and the data record it names.
template <class R, class Add>
void ReadInCodeOrder(const std::string& index_path, const std::string& data_path, Add add) {
  auto index = records::RecordFile<records::CodeIndexRecord>::OpenIfExists(
      index_path, platform::Access::kRead, platform::Deny::kWrite);
  auto data = records::RecordFile<R>::OpenIfExists(data_path, platform::Access::kRead,
                                                   platform::Deny::kNone);
  if (!index.is_open() || !data.is_open()) return;
  const int32_t live =
      records::CountLiveIndexEntries(index.file(), records::CodeIndexRecord::kLength);
  std::vector<records::CodeIndexRecord> entries;
  index.ReadBlock(1, live, &entries);
  index.Close();
  for (const records::CodeIndexRecord& entry : entries) {
    if (entry.code == records::kDeletedKey) continue;
    R rec;
    if (!data.Read(entry.record_no, &rec)) continue;
    add(entry.code, rec);
  }
}

}  // namespace

std::vector<PickEntry> CustomerEntries(const std::string& data_dir) {
  std::vector<PickEntry> out;
  ReadInCodeOrder<records::CustomerRecord>(
      data_dir + records::kCustomerIdx, data_dir + records::kCustomerDat,
      [&](const std::string& code, const records::CustomerRecord& c) {
        std::string row = PadTo(code, 10) + kBar + " " + PadTo(c.name, 30) + " " + kBar + " " +
                          PadTo(c.suburb, 16) + " " + kBar + " " + PadTo(c.phone, 14);
        out.push_back({code, row});
      });
  return out;
}

std::string CustomerHeading() {
  return PadTo("Code", 10) + kBar + " " + PadTo("Cust / Supp Name", 30) + " " + kBar + " " +
         PadTo("Suburb", 16) + " " + kBar + " " + "Phone Number";
}

std::vector<PickEntry> ProductEntries(const std::string& data_dir) {
  std::vector<PickEntry> out;
  ReadInCodeOrder<records::ProductRecord>(
      data_dir + records::kProductsIdx, data_dir + records::kProductsDat,
      [&](const std::string& code, const records::ProductRecord& p) {
        // Sale-only products show their retail price, the others their hire price per
        // period.
        const bool sale_only = p.product_type == 'S';
        const int32_t price = sale_only ? p.retail_price : p.hire_price;
        std::string row = PadTo(code, 10) + kBar + PadTo(p.product_name, 23) + " " + kBar +
                          p.product_type + kBar + frame::FormatCents("#####.##", price) + " " +
                          kBar + (sale_only ? ' ' : p.price_per) + kBar + PadTo(p.location, 18) +
                          kBar + frame::FormatPicture("########", p.stock_available);
        out.push_back({code, row});
      });
  return out;
}

std::string ProductHeading() {
  return PadTo("Code", 10) + kBar + PadTo("Product Name", 23) + " " + kBar + "T" + kBar +
         "   Price " + kBar + "P" + kBar + PadTo("Location", 18) + kBar + "   Stock";
}

}  // namespace outside
