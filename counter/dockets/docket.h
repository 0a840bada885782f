// The docket in hand, shared by the docket entry screen and the customer section.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/session.h"
#include "frame/terminal_files.h"
#include "platform/shared_file.h"
#include "records/product.h"
#include "records/stock_movement.h"

namespace dockets {

// The docket in hand lives in the work file "invoi." + terminal suffix: one
// DocketWorkLine (a product record carrying the line's type, price and quantity) per
// docket line, in the order entered.
inline constexpr std::string_view kWorkFilePrefix = frame::kDocketWorkFilePrefix;

struct DocketState {
  // -1 once a hire line was saved on this docket; 0 at the start of each docket.
  int16_t hire_lines_flag = 0;
  // Product code from a 30-character launch line; used for the first line, then cleared.
  std::string start_product_code;
};

// ---- the work file (work_file.cpp) ----

// Every line of the work file at `path`, read in one go (none when it does not exist).
// A work file of more than records::kMostDocketLines lines was not written by this
// program: it is named in the damaged-file box and the program ends.
std::vector<records::DocketWorkLine> ReadWorkFile(const std::string& path);
// Lines in an open work file: its length / 198 (0 when not open).
int32_t CountWorkLines(platform::SharedFile& work);
// Line n of an open work file (1 to the count).
records::DocketWorkLine ReadWorkLine(platform::SharedFile& work, int32_t n);
// The movement that puts a saved line's quantity back into stock (the reverse of its
// movement out), for its own product and type, when the line is stock-controlled: for a
// docket aborted, and for a saved line replaced by an edit.
records::StockMovement StockBackOf(const records::DocketWorkLine& line);

// The program's main loop: docket entry screen, then the customer section, until a
// docket is left with no lines.
void DocketsMain(frame::Session& session);

// The docket entry screen. mode 0: the operator builds the docket's lines in the work
// file "invoi." + suffix, returning on Finish Docket or Esc. mode 1 (display, used by
// the acceptance): draws the screen as the entry screen does, sets *sale_line_flag to 1
// for each sale line drawn (never clears it), and returns at once without a key.
void DocketScreen(DocketState& state, int mode, int* sale_line_flag);

// The customer section: takes the customer and the docket's details, then accepts or
// aborts the docket; either way the work file is deleted.
void CustomerSection(DocketState& state);

}  // namespace dockets
