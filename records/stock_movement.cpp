#include "records/stock_movement.h"

#include <algorithm>
#include <limits>
#include <utility>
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

// The stronger of two opens of one file, for a group that serves several occasions.
Access Stronger(Access a, Access b) { return a == Access::kRead ? b : a; }
Deny Stronger(Deny a, Deny b) {
  auto rank = [](Deny d) { return d == Deny::kNone ? 0 : d == Deny::kWrite ? 1 : 2; };
  return rank(a) >= rank(b) ? a : b;
}

// The counts after the movement; false, *p untouched, when one would leave the 32-bit
// range (the movement is refused rather than wrapping the count).
bool ChangeCounts(ProductRecord* p, const StockMovement& move) {
  const int64_t qty = move.occasion == StockOccasion::kDocketLineSaved ? int64_t{move.quantity}
                                                                       : -int64_t{move.quantity};
  const auto fits = [](int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
  };
  const int64_t available = int64_t{p->stock_available} - qty;
  const bool hire = move.line_type == 'H';
  const int64_t on_hire = int64_t{p->on_hire_qty} + (hire ? qty : 0);
  const int64_t hired = int64_t{p->total_hired} + (hire ? qty : 0);
  if (!fits(available) || !fits(on_hire) || !fits(hired)) return false;
  p->stock_available = static_cast<int32_t>(available);
  p->on_hire_qty = static_cast<int32_t>(on_hire);
  p->total_hired = static_cast<int32_t>(hired);
  return true;
}

// Retries of the whole movement when another terminal changed the product's index
// entry or category between the look before and the group open.
constexpr int kMaxRounds = 50;

// What the look before the group found for one movement.
struct Look {
  bool moving = false;
  int32_t record_no = 0;
  int32_t entry = 0;  // in "products.idx", when the occasion scans it
  int cat_no = 0;
  bool with_category = false;
};

}  // namespace

StockMoveResult ApplyStockMovement(const std::string& data_dir, const StockMovement& move,
                                   const MovementRider* rider) {
  return ApplyStockMovements(data_dir, {move}, rider)[0];
}

std::vector<StockMoveResult> ApplyStockMovements(const std::string& data_dir,
                                                 const std::vector<StockMovement>& moves,
                                                 const MovementRider* rider) {
  std::vector<StockMoveResult> results(moves.size(), StockMoveResult::kNotFound);
  const std::string idx_path = data_dir + kProductsIdx;
  const std::string dat_path = data_dir + kProductsDat;

  for (int round = 0; round < kMaxRounds; ++round) {
    // A look before taking the group, one file at a time: which record, and which
    // category files the group must hold.
    std::vector<Look> looks(moves.size());
    for (size_t i = 0; i < moves.size(); ++i) {
      const StockMovement& move = moves[i];
      const Opens opens = OpensFor(move.occasion);
      const std::string code = PadTo(move.product_code, kCodeWidth);
      results[i] = StockMoveResult::kNotFound;
      if (move.occasion != StockOccasion::kGoodsReturned && move.line_stock_controlled != 'Y') {
        results[i] = StockMoveResult::kNotStockControlled;
        continue;
      }
      Look& look = looks[i];
      look.record_no = move.record_no;
      if (opens.scans_index) {
        SharedFile idx = SharedFile::Open(idx_path, Access::kRead, Deny::kNone);
        if (!idx.is_open()) continue;
        look.entry = ScanCodeIndex(idx, code, &look.record_no);
        if (look.entry == 0) continue;
      }
      ProductRecord product;
      {
        SharedFile dat = SharedFile::Open(dat_path, Access::kRead, Deny::kNone);
        if (!ReadRecord(dat, look.record_no, &product) || product.product_code != code) continue;
      }
      look.cat_no = product.category_file_no;
      // Missing category files are left alone: never created by a movement.
      look.with_category = platform::FileExists(data_dir + CategoryIndexFile(look.cat_no)) &&
                           platform::FileExists(data_dir + CategoryDataFile(look.cat_no));
      look.moving = true;
    }

    // The group, in the one order: product index, products.dat, then each category's
    // index and copy (in category order), then the rider's files.
    std::vector<OpenRequest> requests;
    bool scans = false;
    bool any = false;
    OpenRequest idx_request{idx_path, Access::kRead, Deny::kNone};
    OpenRequest dat_request{dat_path, Access::kReadWrite, Deny::kWrite};
    std::vector<std::pair<int, std::pair<OpenRequest, OpenRequest>>> categories;
    for (size_t i = 0; i < moves.size(); ++i) {
      if (!looks[i].moving) continue;
      any = true;
      const Opens opens = OpensFor(moves[i].occasion);
      if (opens.scans_index) {
        scans = true;
        idx_request.access = Stronger(idx_request.access, opens.index_access);
        idx_request.deny = Stronger(idx_request.deny, opens.index_deny);
      }
      dat_request.deny = Stronger(dat_request.deny, opens.dat_deny);
      if (!looks[i].with_category) continue;
      auto it = std::find_if(categories.begin(), categories.end(),
                             [&](const auto& c) { return c.first == looks[i].cat_no; });
      if (it == categories.end()) {
        categories.push_back(
            {looks[i].cat_no,
             {OpenRequest{data_dir + CategoryIndexFile(looks[i].cat_no), Access::kRead, Deny::kNone},
              OpenRequest{data_dir + CategoryDataFile(looks[i].cat_no), Access::kReadWrite,
                          Deny::kNone}}});
        it = categories.end() - 1;
      }
      OpenRequest& ci = it->second.first;
      OpenRequest& cd = it->second.second;
      ci.access = Stronger(ci.access, opens.cat_index_access);
      ci.deny = Stronger(ci.deny, opens.cat_index_deny);
      cd.deny = Stronger(cd.deny, opens.cat_dat_deny);
    }
    std::sort(categories.begin(), categories.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    if (scans) requests.push_back(idx_request);
    if (any) requests.push_back(dat_request);
    for (const auto& c : categories) {
      requests.push_back(c.second.first);
      requests.push_back(c.second.second);
    }
    const size_t rider_first = requests.size();
    if (rider) requests.insert(requests.end(), rider->files.begin(), rider->files.end());
    if (requests.empty()) return results;

    platform::Group group = platform::OpenGroup(requests);
    if (group.size() != requests.size() || !group.all_open()) return results;
    size_t k = 0;
    SharedFile* idx = scans ? &group[k++] : nullptr;
    SharedFile* dat = any ? &group[k++] : nullptr;
    const auto category = [&](int cat_no) -> std::pair<SharedFile*, SharedFile*> {
      for (size_t c = 0; c < categories.size(); ++c) {
        if (categories[c].first == cat_no) {
          const size_t at = k + 2 * c;
          return {&group[at], &group[at + 1]};
        }
      }
      return {nullptr, nullptr};
    };

    // Under the group: the same entries and records as the look found, else again.
    bool again = false;
    for (size_t i = 0; i < moves.size() && !again; ++i) {
      Look& look = looks[i];
      if (!look.moving) continue;
      const std::string code = PadTo(moves[i].product_code, kCodeWidth);
      if (OpensFor(moves[i].occasion).scans_index) {
        CodeIndexRecord now;
        if (!ReadRecord(*idx, look.entry, &now) || now.code != code ||
            now.record_no != look.record_no) {
          again = true;  // the index was rewritten meanwhile: find the product again
          break;
        }
      }
      ProductRecord product;
      if (!ReadRecord(*dat, look.record_no, &product) || product.product_code != code) {
        look.moving = false;
        continue;
      }
      if (product.category_file_no != look.cat_no) again = true;
    }
    if (again) continue;

    // The new counts of every product, in memory, before anything is written: a count
    // out of range refuses the whole group. The record written back is the one in
    // "products.dat" now, not any copy of it.
    std::vector<std::pair<int32_t, ProductRecord>> changed;
    for (size_t i = 0; i < moves.size(); ++i) {
      if (!looks[i].moving) continue;
      auto it = std::find_if(changed.begin(), changed.end(),
                             [&](const auto& c) { return c.first == looks[i].record_no; });
      ProductRecord product;
      if (it != changed.end()) {
        product = it->second;
      } else {
        ReadRecord(*dat, looks[i].record_no, &product);
      }
      if (moves[i].occasion == StockOccasion::kGoodsReturned && product.stock_controlled != 'Y') {
        results[i] = StockMoveResult::kNotStockControlled;
        continue;
      }
      if (!ChangeCounts(&product, moves[i])) {
        return std::vector<StockMoveResult>(moves.size(), StockMoveResult::kOutOfRange);
      }
      if (it != changed.end()) {
        it->second = product;
      } else {
        changed.push_back({looks[i].record_no, product});
      }
      results[i] = StockMoveResult::kMoved;
    }

    // The whole record replaces the category copy named by the category index. The
    // copies are looked up before anything is written, so that the group's writes go
    // behind one flush of its journal.
    std::vector<int32_t> copies(changed.size(), 0);
    for (size_t c = 0; c < changed.size(); ++c) {
      const ProductRecord& product = changed[c].second;
      const auto [cat_idx, cat_dat] = category(product.category_file_no);
      if (cat_idx == nullptr) continue;
      int32_t copy_no = 0;
      if (ScanCodeIndex(*cat_idx, product.product_code, &copy_no) != 0 && copy_no >= 1 &&
          copy_no <= CountRecords(*cat_dat, ProductRecord::kLength)) {
        copies[c] = copy_no;
      }
    }
    for (size_t c = 0; c < changed.size(); ++c) {
      const auto& [record_no, product] = changed[c];
      WriteRecord(*dat, record_no, product);
      if (copies[c] != 0) {
        WriteRecord(*category(product.category_file_no).second, copies[c], product);
      }
    }
    if (rider && rider->write) rider->write(group, rider_first);
    return results;
  }
  return results;
}

}  // namespace records
