#include "records/stock_movement.h"

#include <vector>

#include "platform/shared_file.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/letter_index.h"
#include "records/product.h"
#include "records/record_file.h"

namespace records {
namespace {

using platform::Access;
using platform::Deny;
using platform::OpenRequest;
using platform::SharedFile;

// How one occasion opens the product files.
struct Opens {
  bool scans_index;  // finds the product by scanning "products.idx"
  Access index_access;
  Deny index_deny;
  Deny dat_deny;
  Access cat_index_access;
  Deny cat_index_deny;
  Deny cat_dat_deny;
};

// "products.dat" always denies writes while a movement runs: that makes the read,
// change and write of the counts exclusive to one terminal, so two terminals moving
// the same product cannot lose each other's change. Readers (look-ups, enquiries)
// deny nothing or writes, so they are not held up.
Opens OpensFor(StockOccasion occasion) {
  switch (occasion) {
    case StockOccasion::kDocketLineSaved:
      return {.scans_index = false,
              .index_access = Access::kRead,
              .index_deny = Deny::kNone,
              .dat_deny = Deny::kWrite,
              .cat_index_access = Access::kReadWrite,
              .cat_index_deny = Deny::kWrite,
              .cat_dat_deny = Deny::kNone};
    case StockOccasion::kDocketAborted:
      return {.scans_index = true,
              .index_access = Access::kReadWrite,
              .index_deny = Deny::kWrite,
              .dat_deny = Deny::kWrite,
              .cat_index_access = Access::kReadWrite,
              .cat_index_deny = Deny::kWrite,
              .cat_dat_deny = Deny::kWrite};
    case StockOccasion::kGoodsReturned:
      break;
  }
  return {.scans_index = true,
          .index_access = Access::kRead,
          .index_deny = Deny::kNone,
          .dat_deny = Deny::kWrite,
          .cat_index_access = Access::kRead,
          .cat_index_deny = Deny::kNone,
          .cat_dat_deny = Deny::kNone};
}

int32_t Add(int32_t a, int64_t b) { return static_cast<int32_t>(static_cast<int64_t>(a) + b); }

void ChangeCounts(ProductRecord* p, const StockMovement& move) {
  const int64_t qty = move.occasion == StockOccasion::kDocketLineSaved ? int64_t{move.quantity}
                                                                       : -int64_t{move.quantity};
  p->stock_available = Add(p->stock_available, -qty);
  if (move.line_type == 'H') {
    p->on_hire_qty = Add(p->on_hire_qty, qty);
    p->total_hired = Add(p->total_hired, qty);
  }
}

// Retries of the whole movement when another terminal changed the product's index
// entry or category between the look before and the group open.
constexpr int kMaxRounds = 50;

}  // namespace

StockMoveResult ApplyStockMovement(const std::string& data_dir, const StockMovement& move) {
  const std::string code = PadTo(move.product_code, kCodeWidth);
  const Opens opens = OpensFor(move.occasion);
  const bool line_copy_test = move.occasion != StockOccasion::kGoodsReturned;
  if (line_copy_test && move.line_stock_controlled != 'Y') {
    return StockMoveResult::kNotStockControlled;
  }
  const std::string idx_path = data_dir + kProductsIdx;
  const std::string dat_path = data_dir + kProductsDat;

  for (int round = 0; round < kMaxRounds; ++round) {
    // A look before taking the group, one file at a time: which record, and which
    // category files the group must hold.
    int32_t record_no = move.record_no;
    int32_t entry = 0;
    if (opens.scans_index) {
      SharedFile idx = SharedFile::Open(idx_path, Access::kRead, Deny::kNone);
      if (!idx.is_open()) return StockMoveResult::kNotFound;
      entry = ScanCodeIndex(idx, code, &record_no);
      if (entry == 0) return StockMoveResult::kNotFound;
    }
    ProductRecord product;
    {
      SharedFile dat = SharedFile::Open(dat_path, Access::kRead, Deny::kNone);
      if (!ReadRecord(dat, record_no, &product) || product.product_code != code) {
        return StockMoveResult::kNotFound;
      }
    }
    const int cat_no = product.category_file_no;
    const std::string cat_idx_path = data_dir + CategoryIndexFile(cat_no);
    const std::string cat_dat_path = data_dir + CategoryDataFile(cat_no);
    // Missing category files are left alone: never created by a movement.
    const bool with_category =
        platform::FileExists(cat_idx_path) && platform::FileExists(cat_dat_path);

    // The group, in the one order: product index, products.dat, category index, copy.
    std::vector<OpenRequest> requests;
    if (opens.scans_index) requests.push_back({idx_path, opens.index_access, opens.index_deny});
    requests.push_back({dat_path, Access::kReadWrite, opens.dat_deny});
    if (with_category) {
      requests.push_back({cat_idx_path, opens.cat_index_access, opens.cat_index_deny});
      requests.push_back({cat_dat_path, Access::kReadWrite, opens.cat_dat_deny});
    }
    platform::Group group = platform::OpenGroup(requests);
    if (group.size() != requests.size()) return StockMoveResult::kNotFound;
    for (SharedFile& f : group) {
      if (!f.is_open()) return StockMoveResult::kNotFound;
    }
    size_t k = 0;
    if (opens.scans_index) {
      SharedFile& idx = group[k++];
      CodeIndexRecord now;
      if (!ReadRecord(idx, entry, &now) || now.code != code || now.record_no != record_no) {
        continue;  // the index was rewritten meanwhile: find the product again
      }
    }
    SharedFile& dat = group[k++];

    // The record written back is the one in "products.dat" now, not any copy of it.
    if (!ReadRecord(dat, record_no, &product) || product.product_code != code) {
      return StockMoveResult::kNotFound;
    }
    if (product.category_file_no != cat_no) continue;
    if (!line_copy_test && product.stock_controlled != 'Y') {
      return StockMoveResult::kNotStockControlled;
    }
    ChangeCounts(&product, move);
    WriteRecord(dat, record_no, product);

    if (with_category) {
      SharedFile& cat_idx = group[k++];
      SharedFile& cat_dat = group[k++];
      int32_t copy_no = 0;
      if (ScanCodeIndex(cat_idx, code, &copy_no) != 0 && copy_no >= 1 &&
          copy_no <= CountRecords(cat_dat, ProductRecord::kLength)) {
        WriteRecord(cat_dat, copy_no, product);
      }
    }
    return StockMoveResult::kMoved;
  }
  return StockMoveResult::kNotFound;
}

}  // namespace records
