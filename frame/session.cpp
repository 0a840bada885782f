#include "frame/session.h"

namespace frame {

Session& TheSession() {
  static Session session;
  return session;
}

platform::Console& Con() { return platform::TheConsole(); }

}  // namespace frame
