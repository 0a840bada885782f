#include "platform/run_error.h"

#include <utility>

namespace platform {
namespace {
RunErrorHandler& Handler() {
  static RunErrorHandler handler;
  return handler;
}
}  // namespace

void InstallRunErrorHandler(RunErrorHandler handler) { Handler() = std::move(handler); }

RunErrorAction RaiseRunError(int error) {
  if (!Handler()) throw ProgramEnd{1};
  return Handler()(error);
}

}  // namespace platform
