// The hand-back to the caller and the program's start.
#include <string>

#include "frame/handoff.h"
#include "frame/run_error_handler.h"
#include "platform/run_error.h"
#include "stock/enquiry/part_search.h"

namespace enquiry {

// The mode alone picks which hand-off file gets the line; every mode but the launcher's shares the
// enquiry prefix.
void WriteAnswer(const SearchContext& ctx, std::string_view line) {
  const std::string_view prefix =
      ctx.mode == kModeLauncher ? frame::kLauncherHandOff : frame::kEnquiryHandOff;
  frame::WriteHandOffAnswer(ctx.session.WorkFile(prefix), line);
}

// Leaves by exception, so nothing after a call to it runs.
void EndAfterAnswer() { throw platform::ProgramEnd{frame::kExitNormal}; }

void PartSearchMain(frame::Session& session) {
  const std::string& tail = session.launch.tail;
  // Only the first character counts; an empty tail gives a blank mode.
  const SearchContext ctx{.session = session, .mode = tail.empty() ? ' ' : tail[0]};
  CategorySearch(ctx);
}

}  // namespace enquiry
