#include "platform/dos_path.h"

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string DriveRoot() {
  const char* root = std::getenv("TOKA_DRIVE_ROOT");
  std::string out = root != nullptr ? root : "";
  if (out.empty()) return "/";
  if (out.back() != '/') out += '/';
  return out;
}

std::string MapDosPath(std::string_view path, std::string_view drive_root) {
  std::string rest;
  bool rooted = false;
  if (path.size() >= 2 && IsLetter(path[0]) && path[1] == ':') {
    rest = path.substr(2);
    rooted = true;
  } else if (!path.empty() && path[0] == '\\') {
    rest = path;
    rooted = true;
  } else {
    rest = path;
  }
  std::replace(rest.begin(), rest.end(), '\\', '/');
  if (!rooted) return rest;
  rest.erase(0, rest.find_first_not_of('/') == std::string::npos ? rest.size()
                                                                : rest.find_first_not_of('/'));
  std::string root(drive_root);
  if (root.empty() || root.back() != '/') root += '/';
  return root + rest;
}

std::string MapDosPath(std::string_view path) { return MapDosPath(path, DriveRoot()); }

}  // namespace platform
