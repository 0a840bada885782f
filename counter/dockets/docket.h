// The docket in hand, shared by the docket entry screen and the customer section.
#pragma once

#include <cstdint>
#include <string>

#include "frame/session.h"

namespace dockets {

struct DocketState {
  // -1 once a hire line was saved on this docket; 0 at the start of each docket.
  int16_t hire_lines_flag = 0;
  // Product code from a 30-character launch line; used for the first line, then cleared.
  std::string start_product_code;
};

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
