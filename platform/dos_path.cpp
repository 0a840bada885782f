#include "platform/dos_path.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// `rest` (separators already "/") with "." and ".." resolved by name alone and empty names
// dropped, as DOS resolves them from a drive's root: ".." at the root stays at the root, so
// the result never climbs above it. Relative to the root, without a leading "/"; it ends
// in "/" when `rest` names a directory by its form (a trailing "/", ".", or "..") and
// anything is left, so that a data directory stays a prefix a file name is added to.
std::string ResolvedBelowRoot(std::string_view rest) {
  std::vector<std::string_view> names;
  bool names_directory = false;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find('/', start);
    if (end == std::string_view::npos) end = rest.size();
    const std::string_view name = rest.substr(start, end - start);
    names_directory = name.empty() || name == "." || name == "..";
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    start = end + 1;
  }
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += '/';
    out += names[i];
  }
  if (!out.empty() && names_directory) out += '/';
  return out;
}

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
  std::string root(drive_root);
  if (root.empty() || root.back() != '/') root += '/';
  return root + ResolvedBelowRoot(rest);
}

std::string MapDosPath(std::string_view path) { return MapDosPath(path, DriveRoot()); }

}  // namespace platform
