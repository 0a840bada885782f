// The customer and product pick lists, read in code order through the code index: one
// line per live index entry, read a page at a time as the list moves, and opened at the
// typed code through the letter start file and a binary search of the index.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "outside/kit/pick_list.h"
#include "platform/shared_file.h"
#include "records/letter_index.h"

namespace outside {

// The live entries of a keyed file set's code index (up to the last live one) as pick
// list lines. Only the entries of the page shown, and the data records they name, are
// read: the index for reading, denying writes, for each page only; the data file for
// reading, denying nothing, for the life of the list. An entry that names no record of
// the data file shows its code alone.
class IndexPickList final : public PickSource {
 public:
  // The line of an entry: its code and the bytes of the data record it names.
  using RowOf = std::function<std::string(const std::string& code, const uint8_t* record)>;

  IndexPickList(std::string data_dir, const records::KeyedFiles& files, size_t data_length,
                RowOf row_of);

  size_t size() override { return static_cast<size_t>(live_); }
  const PickEntry& At(size_t i) override;

  // Where the list opens for `typed` (PlaceList's rule): the first entry whose code,
  // without trailing blanks, is not below `typed` without its trailing blanks; the last
  // when every code is below it; the first when `typed` is blank. Found by binary search
  // within the run of `typed`'s first letter in the letter start file, or of the whole
  // index when the letter start file is missing or does not agree with the index.
  size_t Place(std::string_view typed);

  // Entries read at a time.
  static constexpr int32_t kPageEntries = 64;

 private:
  void Load(int32_t first);

  std::string data_dir_;
  records::KeyedFiles files_;
  size_t data_length_;
  RowOf row_of_;
  int32_t live_ = 0;
  platform::SharedFile data_;
  int32_t page_first_ = 0;  // entry index (0-based) of page_[0]
  std::vector<PickEntry> page_;
};

// Customers and suppliers from "customer.idx" / "customer.dat": code, name, suburb,
// phone.
IndexPickList CustomerList(const std::string& data_dir);
std::string CustomerHeading();

// Products from "products.idx" / "products.dat": code, name, type, hire price and its
// period, location, stock.
IndexPickList ProductList(const std::string& data_dir);
std::string ProductHeading();

}  // namespace outside
