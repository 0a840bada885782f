#include "outside/kit/pick_entries.h"

#include <algorithm>
#include <utility>

#include "frame/pictures.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/product.h"
#include "records/record_file.h"

namespace outside {
namespace {

using platform::Access;
using platform::Deny;
using records::PadTo;

constexpr char kBar = '\xB3';  // code page 437 vertical line
constexpr size_t kEntryLength = records::CodeIndexRecord::kLength;

std::string KeyAt(platform::SharedFile& index, int32_t entry) {
  std::string key(records::kCodeWidth, ' ');
  index.ReadAt(static_cast<uint64_t>(entry - 1) * kEntryLength,
               std::span<uint8_t>(reinterpret_cast<uint8_t*>(key.data()), key.size()));
  return key;
}

// The first entry of lo..hi whose code opens the list at `typed` (hi + 1 when none), by
// binary search: the codes are in ascending order.
int32_t FirstOpening(platform::SharedFile& index, int32_t lo, int32_t hi, std::string_view typed) {
  ++hi;
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (OpensAt(KeyAt(index, mid), typed)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

}  // namespace

IndexPickList::IndexPickList(std::string data_dir, const records::KeyedFiles& files,
                             size_t data_length, RowOf row_of)
    : data_dir_(std::move(data_dir)),
      files_(files),
      data_length_(data_length),
      row_of_(std::move(row_of)) {
  platform::SharedFile index;
  if (!records::OpenIfExists(data_dir_ + files_.index, Access::kRead, Deny::kWrite, &index)) {
    return;
  }
  live_ = records::CountLiveIndexEntries(index, kEntryLength);
  index.Close();
  records::OpenIfExists(data_dir_ + files_.data, Access::kRead, Deny::kNone, &data_);
}

size_t IndexPickList::Place(std::string_view typed) {
  typed = records::TrimRight(typed);
  if (live_ == 0 || typed.empty()) return 0;
  const std::string letters_path = data_dir_ + files_.letter_start;
  const std::string index_path = data_dir_ + files_.index;
  int32_t lo = 1, hi = live_;
  // The letter start file and the index are taken together, so that a rewrite of both by
  // another terminal cannot fall between reading one and the other.
  platform::Group group;
  platform::SharedFile lone;
  platform::SharedFile* index = &lone;
  if (platform::FileExists(letters_path)) {
    group = platform::OpenGroup(
        {{letters_path, Access::kRead, Deny::kWrite}, {index_path, Access::kRead, Deny::kWrite}});
    if (group.size() != 2 || !group[1].is_open()) return 0;
    index = &group[1];
    if (group[0].is_open()) {
      const records::LetterRun run = records::FindLetterRun(group[0], typed);
      lo = std::clamp(run.first, 1, live_);
      if (run.next > 0) hi = std::clamp(run.next, lo, live_);
    }
  } else if (!records::OpenIfExists(index_path, Access::kRead, Deny::kWrite, &lone)) {
    return 0;
  }
  int32_t at = FirstOpening(*index, lo, hi, typed);
  // The run agrees with the index when the entry before it does not open the list and
  // the entry found does; otherwise the whole index is searched.
  const bool agrees = (at == 1 || !OpensAt(KeyAt(*index, at - 1), typed)) &&
                      (at > live_ || OpensAt(KeyAt(*index, at), typed));
  if (!agrees) at = FirstOpening(*index, 1, live_, typed);
  return static_cast<size_t>(std::min(at, live_) - 1);
}

const PickEntry& IndexPickList::At(size_t i) {
  const auto entry = static_cast<int32_t>(i);
  if (entry < page_first_ || entry >= page_first_ + static_cast<int32_t>(page_.size())) {
    // A page from a third of a page above the entry, so that a step back needs no read.
    Load(std::max(0, entry - kPageEntries / 3));
  }
  if (entry < page_first_ || entry >= page_first_ + static_cast<int32_t>(page_.size())) {
    static const PickEntry kNone{};  // the index shrank under the list
    return kNone;
  }
  return page_[static_cast<size_t>(entry - page_first_)];
}

void IndexPickList::Load(int32_t first) {
  page_.clear();
  page_first_ = first;
  const int32_t count = std::min(kPageEntries, live_ - first);
  if (count <= 0) return;
  std::vector<uint8_t> entries(static_cast<size_t>(count) * kEntryLength);
  {
    platform::SharedFile index;
    if (!records::OpenIfExists(data_dir_ + files_.index, Access::kRead, Deny::kWrite, &index)) {
      return;
    }
    index.ReadAt(static_cast<uint64_t>(first) * kEntryLength, entries);
  }
  const int32_t records_in_data = records::CountRecords(data_, data_length_);
  std::vector<uint8_t> record(data_length_);
  for (int32_t k = 0; k < count; ++k) {
    const uint8_t* e = entries.data() + static_cast<size_t>(k) * kEntryLength;
    const records::CodeIndexRecord entry = records::CodeIndexRecord::Decode(e);
    PickEntry line{entry.code, entry.code};
    if (entry.record_no >= 1 && entry.record_no <= records_in_data) {
      data_.ReadAt(static_cast<uint64_t>(entry.record_no - 1) * data_length_, record);
      line.row = row_of_(entry.code, record.data());
    }
    page_.push_back(std::move(line));
  }
}

IndexPickList CustomerList(const std::string& data_dir) {
  return IndexPickList(
      data_dir, records::kCustomerFiles, records::CustomerRecord::kLength,
      [](const std::string& code, const uint8_t* bytes) {
        const records::CustomerRecord c = records::CustomerRecord::Decode(bytes);
        return PadTo(code, 10) + kBar + " " + PadTo(c.name, 30) + " " + kBar + " " +
               PadTo(c.suburb, 16) + " " + kBar + " " + PadTo(c.phone, 14);
      });
}

std::string CustomerHeading() {
  return PadTo("Code", 10) + kBar + " " + PadTo("Cust / Supp Name", 30) + " " + kBar + " " +
         PadTo("Suburb", 16) + " " + kBar + " " + "Phone Number";
}

IndexPickList ProductList(const std::string& data_dir) {
  return IndexPickList(
      data_dir, records::kProductFiles, records::ProductRecord::kLength,
      [](const std::string& code, const uint8_t* bytes) {
        const records::ProductRecord p = records::ProductRecord::Decode(bytes);
        // Sale-only products show their retail price, the others their hire price per
        // period.
        const bool sale_only = p.product_type == 'S';
        const int32_t price = sale_only ? p.retail_price : p.hire_price;
        return PadTo(code, 10) + kBar + PadTo(p.product_name, 23) + " " + kBar +
               p.product_type + kBar + frame::FormatCents("#####.##", price) + " " + kBar +
               (sale_only ? ' ' : p.price_per) + kBar + PadTo(p.location, 18) + kBar +
               frame::FormatPicture("########", p.stock_available);
      });
}

std::string ProductHeading() {
  return PadTo("Code", 10) + kBar + PadTo("Product Name", 23) + " " + kBar + "T" + kBar +
         "   Price " + kBar + "P" + kBar + PadTo("Location", 18) + kBar + "   Stock";
}

}  // namespace outside
