// ApplyStockMovement: the one rule by which the suite changes a product's counts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/shared_file.h"

namespace records {

// Why stock moves; the occasion fixes the direction, how the product is found and
// which files are opened how.
enum class StockOccasion {
  // A docket line saved: out. Found by the record number of the product lookup.
  // Stock-controlled test on the line copy. Opens "products.dat" (read/write),
  // "p" + n + ".idx" (read/write, deny write) and "p" + n + ".dat" (read/write).
  kDocketLineSaved,
  // A docket aborted, once per line of the work file: back. Found by scanning
  // "products.idx" from entry 1. Stock-controlled test on the line copy. Every file
  // read/write, denying writes.
  kDocketAborted,
  // Goods returned, once per return line written (not "N/Stock" lines): back. Found by
  // scanning "products.idx". Stock-controlled test on the product record. Indexes
  // read, data files read/write.
  kGoodsReturned,
};

struct StockMovement {
  StockOccasion occasion = StockOccasion::kDocketLineSaved;
  std::string product_code;  // the line's code, compared as 10 characters
  int32_t quantity = 0;      // the line's quantity, or the quantity returned now
  char line_type = 'S';      // 'H' moves on_hire_qty and total_hired too
  // kDocketLineSaved: the record number in "products.dat" found by the lookup.
  int32_t record_no = 0;
  // kDocketLineSaved, kDocketAborted: the docket line copy's stock_controlled.
  char line_stock_controlled = ' ';
};

enum class StockMoveResult {
  kMoved,               // counts changed in "products.dat" (and the category copy if found)
  kNotStockControlled,  // the test did not give 'Y': nothing changed
  kNotFound,            // no such product (or its record no longer holds the code)
  kOutOfRange,          // a count would leave the 32-bit range: nothing at all was written
};

// Files written in the same group as the movements, all or nothing with them across a
// crash too: a docket line written into the work file as its stock goes out, or cut
// from it as its stock comes back. They are taken after the product files.
struct MovementRider {
  std::vector<platform::OpenRequest> files;
  // Writes them; `first` is the index in `group` of files[0].
  std::function<void(platform::Group& group, size_t first)> write;
};

// Out: stock_available − qty; a hire line also on_hire_qty + qty, total_hired + qty.
// Back: the reverse. Sale lines move stock_available only; stock may go below zero.
//
// The read, change and write of the product's record is exclusive to one terminal at
// a time: "products.dat" is opened denying writes for the movement, so a second
// movement of any product waits in the busy retry. The files are taken as one group
// (product index, products.dat, category index, category copy), all or nothing, so
// no file is waited for while another is held. The record written back is the one
// re-read from "products.dat" under the group with only the three counts changed,
// after checking that it still holds the product's code; the whole record then
// replaces the category copy named by "p" + n + ".idx" (n = category_file_no).
// Missing category files are left alone (not created); a product missing from its
// category index has no copy written.
//
// A count that would leave the 32-bit range refuses the movement (kOutOfRange) before
// anything is written; with several movements or a rider, nothing of them is written.
StockMoveResult ApplyStockMovement(const std::string& data_dir, const StockMovement& move,
                                   const MovementRider* rider = nullptr);

// Several movements and the rider's writes as one group (a saved line that replaces
// another: the replaced line's stock back, the new line's out, the line written). The
// group holds the files of every product moved; movements of one product apply in turn.
// One result per movement; the rider is written unless a result is kOutOfRange.
std::vector<StockMoveResult> ApplyStockMovements(const std::string& data_dir,
                                                 const std::vector<StockMovement>& moves,
                                                 const MovementRider* rider = nullptr);

}  // namespace records
