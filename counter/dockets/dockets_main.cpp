// The program's main loop: a docket's lines on the docket entry screen, then the
// customer section, until a docket is left with no lines.
#include <algorithm>

#include "counter/dockets/acceptance.h"
#include "counter/dockets/docket.h"

namespace dockets {

void DocketsMain(frame::Session& session) {
  const std::string work_file = session.WorkFile(kWorkFilePrefix);
  // An acceptance a killed run left half written is finished first.
  FinishLeftAcceptance();
  DocketState state;
  state.start_product_code = session.launch.tail;
  for (;;) {
    // Lines left in the work file by an earlier run are the docket in hand; its hire
    // lines count as saved hire lines.
    const std::vector<records::DocketWorkLine> left = ReadWorkFile(work_file);
    const bool has_hire_line = std::any_of(
        left.begin(), left.end(), [](const auto& line) { return line.line_type() == 'H'; });
    state.hire_lines_flag = has_hire_line ? -1 : 0;
    DocketScreen(state, 0, nullptr);
    if (ReadWorkFile(work_file).empty()) return;
    CustomerSection(state);
  }
}

}  // namespace dockets
