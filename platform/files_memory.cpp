/*
 * Keeps a whole file system in memory: a map from path strings to file nodes, a set of directory
 * paths and a current directory. Opening a path finds or makes its node, tests the opens already
 * there through per-node marker counts, and returns a file object that works on the node directly.
 * The file system and its open files share one state object, whose single mutex guards the maps as
 * well as the contents and counts of the nodes. Closing a file gives its markers back, so a later
 * open may then succeed.
 */
#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "platform/files.h"
#include "platform/run_error.h"
#include "platform/sharing.h"

namespace platform {
namespace {

// Held by shared pointer from each name in the map and from each open file, so the bytes last
// until the last of these is gone.
struct Node {
  std::vector<uint8_t> data;
  int markers[4] = {0, 0, 0, 0};  // how many opens hold each marker
};

// Paths are compared as exact strings, so "a" and "./a" are different keys. Open files hold this
// object too and may outlive the file system that made them.
struct State {
  std::mutex mu;
  std::map<std::string, std::shared_ptr<Node>> files;
  std::set<std::string> dirs;
  std::string cwd;
};

class MemoryFile final : public File {
 public:
  // The markers in own must already be counted in the node, since the destructor subtracts exactly
  // these.
  MemoryFile(std::shared_ptr<State> state, std::shared_ptr<Node> node, Access access,
             sharing::Markers own)
      : state_(std::move(state)), node_(std::move(node)), access_(access), own_(own) {}

  ~MemoryFile() override {
    std::lock_guard lock(state_->mu);
    // Mirrors the increments in Open. The lock is needed because another thread's Open may be
    // testing the same counts.
    for (int k = 0; k < 4; ++k) node_->markers[k] -= own_.held[k] ? 1 : 0;
  }

  int ReadAt(uint64_t offset, std::span<uint8_t> buf, size_t* n) override {
    *n = 0;
    if (!sharing::Reads(access_)) return kErrBadFileMode;
    std::lock_guard lock(state_->mu);
    const auto& d = node_->data;
    // Reading at or past the end succeeds with no bytes. It also keeps the subtraction below from
    // wrapping: with 10 bytes, offset 8 and a buffer of 4, 2 bytes are copied.
    if (offset >= d.size()) return 0;
    *n = std::min<size_t>(buf.size(), d.size() - offset);
    std::copy_n(d.begin() + static_cast<std::ptrdiff_t>(offset), *n, buf.begin());
    return 0;
  }

  int WriteAt(uint64_t offset, std::span<const uint8_t> data) override {
    if (!sharing::Writes(access_)) return kErrBadFileMode;
    std::lock_guard lock(state_->mu);
    auto& d = node_->data;
    // A write past the end fills the gap with zeros: 2 bytes at offset 5 of a 3-byte file make it
    // 7 long, with bytes 3 and 4 zero.
    if (d.size() < offset + data.size()) d.resize(offset + data.size());
    std::copy(data.begin(), data.end(), d.begin() + static_cast<std::ptrdiff_t>(offset));
    return 0;
  }

  int Size(uint64_t* size) override {
    std::lock_guard lock(state_->mu);
    *size = node_->data.size();
    return 0;
  }

  int Truncate(uint64_t size) override {
    if (!sharing::Writes(access_)) return kErrBadFileMode;
    std::lock_guard lock(state_->mu);
    // Grows as well as cuts; added bytes are zero.
    node_->data.resize(size);
    return 0;
  }

  int Sync() override { return 0; }

 private:
  std::shared_ptr<State> state_;
  std::shared_ptr<Node> node_;
  Access access_;
  sharing::Markers own_;
};

class MemoryFileSystem final : public FileSystem {
 public:
  int Open(const std::string& path, Access access, Deny deny, Disposition disp,
           std::unique_ptr<File>* out) override {
    out->reset();
    if (sharing::BadName(path)) return kErrBadFileName;
    std::lock_guard lock(state_->mu);
    if (state_->dirs.count(path) == 1) return kErrBadFileName;  // a folder where the file should be
    auto it = state_->files.find(path);
    if (it != state_->files.end() && disp == Disposition::kCreateNew) return kErrPathAccess;
    if (it == state_->files.end()) {
      if (disp == Disposition::kOpenExisting) return kErrNotFound;
      it = state_->files.emplace(path, std::make_shared<Node>()).first;
    }
    Node& node = *it->second;
    sharing::Markers conflicts = sharing::ConflictsOf(access, deny);
    // Every conflicting marker is tested before one is taken, so a refused open leaves the counts
    // as they were. The lock held throughout makes the test and the taking one step.
    for (int k = 0; k < 4; ++k) {
      if (conflicts.held[k] && node.markers[k] > 0) return kErrBusy;
    }
    sharing::Markers own = sharing::MarkersOf(access, deny);
    for (int k = 0; k < 4; ++k) node.markers[k] += own.held[k] ? 1 : 0;
    // Emptied only once the sharing test has passed, so a refused open does not destroy data
    // another open is using.
    if (disp == Disposition::kCreateTruncate) node.data.clear();
    *out = std::make_unique<MemoryFile>(state_, it->second, access, own);
    return 0;
  }

  int Remove(const std::string& path) override {
    if (sharing::BadName(path)) return kErrBadFileName;
    std::lock_guard lock(state_->mu);
    // Only the name goes. Opens on the node keep working, and a later create at this path starts a
    // new node with no markers.
    return state_->files.erase(path) == 1 ? 0 : kErrNotFound;
  }

  int Link(const std::string& existing, const std::string& name) override {
    if (sharing::BadName(existing) || sharing::BadName(name)) return kErrBadFileName;
    std::lock_guard lock(state_->mu);
    auto it = state_->files.find(existing);
    if (it == state_->files.end()) return kErrNotFound;
    if (state_->files.count(name) == 1) return kErrPathAccess;
    // Both names now lead to one node, so they share contents and sharing markers, and removing
    // either leaves the other usable.
    state_->files.emplace(name, it->second);
    return 0;
  }

  bool Exists(const std::string& path) override {
    std::lock_guard lock(state_->mu);
    return state_->files.count(path) == 1;
  }

  bool IsDirectory(const std::string& path) override {
    std::lock_guard lock(state_->mu);
    return state_->dirs.count(path) == 1;
  }

  int MakeDirectory(const std::string& path) override {
    if (sharing::BadName(path)) return kErrBadFileName;
    std::lock_guard lock(state_->mu);
    if (state_->dirs.count(path) == 1 || state_->files.count(path) == 1) return kErrPathAccess;
    state_->dirs.insert(path);
    return 0;
  }

  int ChangeDirectory(const std::string& path) override {
    std::lock_guard lock(state_->mu);
    if (!path.empty() && state_->dirs.count(path) == 0) return kErrPathNotFound;
    // Stored only to be reported by CurrentDirectory; look-ups of other paths do not consult it.
    state_->cwd = path;
    return 0;
  }

  int SyncDirectory(const std::string&) override { return 0; }

  int TryMakeFileIn(const std::string& dir) override {
    std::string folder = dir;
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    if (folder == ".") folder.clear();
    std::lock_guard lock(state_->mu);
    // Nothing is created; a known folder is enough. "a//" is tested as "a", while "/", "." and ""
    // all end up empty and pass.
    return folder.empty() || state_->dirs.count(folder) == 1 ? 0 : kErrPathNotFound;
  }

  int CurrentDirectory(std::string* path) override {
    std::lock_guard lock(state_->mu);
    *path = state_->cwd;
    return 0;
  }

  int Look(const std::string& path, Entry* out) override {
    *out = Entry{};
    if (sharing::BadName(path)) return kErrBadFileName;
    std::lock_guard lock(state_->mu);
    auto it = state_->files.find(path);
    if (it != state_->files.end()) {
      out->kind = EntryKind::kFile;
      // The node's address serves as the file's identity, so linked names report the same number.
      // A path with nothing at it keeps the default entry and still returns 0.
      out->inode = reinterpret_cast<uintptr_t>(it->second.get());
    } else if (state_->dirs.count(path) == 1) {
      out->kind = EntryKind::kDirectory;
    }
    return 0;
  }

  int Resolve(const std::string& path, std::string* out) override {
    if (sharing::BadName(path)) return kErrBadFileName;
    *out = path;
    return 0;
  }

  // Every open here is this process's, and the tests that share one of these file
  // systems between terminals stand for several processes: nothing is held "here".
  bool HeldHere(const Entry&) override { return false; }

  int OpenClaim(const std::string& path, std::unique_ptr<File>* out) override {
    out->reset();
    if (sharing::BadName(path)) return kErrBadFileName;
    {
      // This scope ends before Open is called, because Open locks the same mutex, which is not
      // recursive.
      std::lock_guard lock(state_->mu);
      if (state_->dirs.count(path) == 1) return kErrBadFileName;
      auto it = state_->files.find(path);
      if (it != state_->files.end()) {
        // Counts the names that lead to this node, itself included, by scanning the whole map; a
        // node reached by one name gives 1.
        const auto names = std::count_if(state_->files.begin(), state_->files.end(),
                                         [&](const auto& f) { return f.second == it->second; });
        if (names != 1) return kErrBadFileName;  // a further name of another file
      }
    }
    return Open(path, Access::kReadWrite, Deny::kReadWrite, Disposition::kOpenOrCreate, out);
  }

  // One process holds every open here: nothing is ever handed down.
  int InheritClaim(const std::string&, std::unique_ptr<File>* out) override {
    out->reset();
    return kErrNotFound;
  }

  // Paths are plain keys: the entries of `dir` are the first names after "dir/" of the
  // files and directories under it ("" and "." hold the keys without a directory).
  int ListDirectory(const std::string& dir, std::vector<std::string>* names) override {
    names->clear();
    std::string prefix = dir == "." ? "" : dir;
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    std::lock_guard lock(state_->mu);
    // Looked up before the slash is appended, as directories are stored under the path they were
    // made with. The empty prefix always counts as existing.
    const bool made = prefix.empty() || state_->dirs.count(prefix) == 1;
    if (!prefix.empty() && prefix != "/") prefix += '/';
    std::set<std::string> found;
    const auto take = [&](const std::string& key) {
      // The slash in the prefix keeps "ab/x" out of a listing of "a".
      if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return;
      const std::string rest = key.substr(prefix.size());
      // With prefix "a/", the key "a/c/d" gives "c" and "a/b" gives "b". Where no slash follows,
      // find returns npos and the whole rest is taken.
      const std::string name = rest.substr(0, rest.find('/'));
      if (!name.empty()) found.insert(name);
    };
    for (const auto& [key, node] : state_->files) take(key);
    for (const std::string& key : state_->dirs) take(key);
    // A directory is one that was made or that holds a file.
    if (found.empty() && !made) return kErrPathNotFound;
    // The set has already merged repeats, such as "c" from both "a/c/d" and "a/c/e", and yields
    // the names sorted.
    names->assign(found.begin(), found.end());
    return 0;
  }

 private:
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace

// Each call starts a separate, empty file system with its own state.
std::unique_ptr<FileSystem> MakeMemoryFileSystem() { return std::make_unique<MemoryFileSystem>(); }

}  // namespace platform
