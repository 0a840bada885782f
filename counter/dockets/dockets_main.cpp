// The program's main loop: a docket's lines on the docket entry screen, then the
// customer section, until a docket is left with no lines.
#include "counter/dockets/docket.h"
#include "counter/dockets/docket_screen.h"
#include "records/record_file.h"

namespace dockets {

namespace {

// Lines in the work file, and whether one of them is a hire line.
int32_t CountDocketLines(const frame::Session& session, bool* has_hire_line) {
  platform::SharedFile work;
  if (!records::OpenIfExists(session.WorkFile(kWorkFilePrefix), platform::Access::kRead,
                             platform::Deny::kNone, &work)) {
    return 0;
  }
  const int32_t count = CountWorkLines(work);
  if (has_hire_line != nullptr) {
    *has_hire_line = false;
    for (int32_t n = 1; n <= count && !*has_hire_line; ++n) {
      *has_hire_line = ReadWorkLine(work, n).line_type() == 'H';
    }
  }
  return count;
}

}  // namespace

void DocketsMain(frame::Session& session) {
  DocketState state;
  state.start_product_code = session.launch.tail;
  for (;;) {
    state.hire_lines_flag = 0;
    // Lines left in the work file by an earlier run are the docket in hand; its hire
    // lines count as saved hire lines.
    bool has_hire_line = false;
    if (CountDocketLines(session, &has_hire_line) > 0 && has_hire_line) {
      state.hire_lines_flag = -1;
    }
    DocketScreen(state, 0, nullptr);
    if (CountDocketLines(session, nullptr) == 0) return;
    CustomerSection(state);
  }
}

}  // namespace dockets
