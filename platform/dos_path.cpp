#include "platform/dos_path.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/env.h"

namespace platform {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

// A drive letter and its colon, or a leading "\": the path starts at a drive's root.
bool NamesADrive(std::string_view path) {
  return (path.size() >= 2 && IsLetter(path[0]) && path[1] == ':') ||
         (!path.empty() && path[0] == '\\');
}

// `name` in directory `dir` ("" the current directory).
std::string Join(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  if (dir.back() == '/') return dir + std::string(name);
  return dir + "/" + std::string(name);
}

// `rest` (names separated by "/") below directory `dir`, each name spelt as the entry
// DOS would take for it, up to the first name that names none.
std::string MatchNames(std::string dir, std::string_view rest) {
  std::string out;
  size_t start = 0;
  while (start < rest.size()) {
    size_t end = rest.find('/', start);
    if (end == std::string_view::npos) end = rest.size();
    const std::string_view name = rest.substr(start, end - start);
    if (!name.empty()) {
      const std::string found = FindNameAnyCase(dir, name);
      if (found.empty()) {
        out += rest.substr(start);
        return out;
      }
      out += found;
      dir = Join(dir, found);
    }
    if (end < rest.size()) out += '/';
    start = end + 1;
  }
  return out;
}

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

// `dir` as the file system resolves it (from the root, no links), ending in "/"; empty
// when it cannot be resolved (it is not there).
std::string ResolvedDirectory(std::string dir) {
  if (dir.empty()) dir = ".";
  if (dir.back() != '/') dir += '/';
  std::string out;
  if (TheEnv().files->Resolve(dir + "x", &out) != 0 || out.empty() || out.back() != 'x') {
    return {};
  }
  out.pop_back();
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

std::string MapDosPathByName(std::string_view path, std::string_view drive_root) {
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

std::string MapDosPath(std::string_view path) {
  const std::string root = DriveRoot();
  const std::string mapped = MapDosPathByName(path, root);
  if (NamesADrive(path))
    return root + MatchNames(root, std::string_view(mapped).substr(root.size()));
  if (!mapped.empty() && mapped[0] == '/') return mapped;
  return MatchNames("", mapped);
}

std::string FindNameAnyCase(const std::string& dir, std::string_view name) {
  if (name.empty()) return {};
  if (name == "." || name == "..") return std::string(name);
  FileSystem& files = *TheEnv().files;
  const std::string exact = Join(dir, name);
  if (files.Exists(exact) || files.IsDirectory(exact)) return std::string(name);
  std::vector<std::string> names;
  if (files.ListDirectory(dir, &names) != 0) return {};
  std::string found;
  for (const std::string& entry : names) {
    if (SameIgnoringCase(entry, name) && (found.empty() || entry < found)) found = entry;
  }
  return found;
}

std::string DosDirectoryOf(const std::string& dir) {
  const std::string root = ResolvedDirectory(DriveRoot());
  const std::string resolved = ResolvedDirectory(dir);
  if (root.empty() || resolved.empty() || resolved.compare(0, root.size(), root) != 0) return {};
  std::string out = "\\" + resolved.substr(root.size());
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

}  // namespace platform
