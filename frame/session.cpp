/*
 * Joins directory and file names, and hands out the process's one session and its current console.
 */
#include "frame/session.h"

namespace frame {

std::string DirectoryPrefix(std::string_view dir) {
  std::string prefix(dir);
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  return prefix;
}

std::string PathIn(std::string_view dir, std::string_view name) {
  return DirectoryPrefix(dir) + std::string(name);
}

Session& TheSession() {
  // Built on the first call, then shared by every caller.
  static Session session;
  return session;
}

platform::Console& Con() { return platform::TheConsole(); }

}  // namespace frame
