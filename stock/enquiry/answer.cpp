// The hand-back to the caller and the program's start.
#include <string>

#include "frame/handoff.h"
#include "frame/run_error_handler.h"
#include "platform/run_error.h"
#include "records/text_file.h"
#include "stock/enquiry/part_search.h"

namespace enquiry {

void WriteAnswer(const SearchContext& ctx, std::string_view line) {
  const std::string_view prefix =
      ctx.mode == kModeLauncher ? frame::kLauncherHandOff : frame::kEnquiryHandOff;
  // Written over the caller's empty line, as one line ended by CR LF.
  records::WriteTextFile(ctx.session.WorkFile(prefix), std::string(line) + "\r\n",
                         platform::Deny::kNone);
}

void EndAfterAnswer() { throw platform::ProgramEnd{frame::kExitNormal}; }

void PartSearchMain(frame::Session& session) {
  const std::string& tail = session.launch.tail;
  const SearchContext ctx{.session = session, .mode = tail.empty() ? ' ' : tail[0]};
  CategorySearch(ctx);
}

}  // namespace enquiry
