#include "platform/power_cut_fs.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "platform/run_error.h"

namespace platform::testing {
namespace {

constexpr uint64_t kSector = 512;

PowerCutOp Op(PowerCutOp::Kind kind, uint32_t handle, uint64_t at, std::string path = {},
              std::string name = {}, std::string bytes = {}) {
  PowerCutOp op;
  op.kind = kind;
  op.handle = handle;
  op.at = at;
  op.path = std::move(path);
  op.name = std::move(name);
  op.bytes = std::move(bytes);
  return op;
}

class RecordingFile final : public File {
 public:
  RecordingFile(std::unique_ptr<File> base, PowerCutFileSystem* fs, uint32_t handle)
      : base_(std::move(base)), fs_(fs), handle_(handle) {}

  int ReadAt(uint64_t offset, std::span<uint8_t> buf, size_t* n) override {
    return base_->ReadAt(offset, buf, n);
  }
  int WriteAt(uint64_t offset, std::span<const uint8_t> data) override {
    const int err = base_->WriteAt(offset, data);
    if (err == 0) {
      fs_->Record(Op(PowerCutOp::kWrite, handle_, offset, {}, {},
                     std::string(data.begin(), data.end())));
    }
    return err;
  }
  int Size(uint64_t* size) override { return base_->Size(size); }
  int Descriptor() const override { return base_->Descriptor(); }
  int Truncate(uint64_t size) override {
    const int err = base_->Truncate(size);
    if (err == 0) fs_->Record(Op(PowerCutOp::kTruncate, handle_, size));
    return err;
  }
  int Sync() override {
    const int err = base_->Sync();
    if (err == 0) fs_->Record(Op(PowerCutOp::kSync, handle_, 0));
    return err;
  }
  void StartSync() override { base_->StartSync(); }

 private:
  std::unique_ptr<File> base_;
  PowerCutFileSystem* fs_;
  uint32_t handle_;
};

void PutField(std::string* out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(v >> (8 * i)));
}
void PutText(std::string* out, const std::string& s) {
  PutField(out, s.size(), 4);
  out->append(s);
}

std::string Encode(const PowerCutOp& op) {
  std::string out;
  PutField(&out, op.kind, 1);
  PutField(&out, op.handle, 4);
  PutField(&out, op.at, 8);
  PutText(&out, op.path);
  PutText(&out, op.name);
  PutText(&out, op.bytes);
  return out;
}

// What a power cut does to one write, cut or emptying that was not flushed.
struct Fate {
  enum Kind : uint8_t {
    kKept,
    kLost,
    kTorn,   // a write kept up to the end of its first sector, the rest lost
    kZeros,  // a write kept as length only: what it appended reads as zeros
    kGap,    // a write's sectors [from, to) lost (0: the first it touches), the others kept
  };
  Kind kind = kKept;
  uint64_t from = 0, to = 0;
};
constexpr Fate kKept{Fate::kKept};
constexpr Fate kLost{Fate::kLost};

// The 512-byte sectors a write touches.
uint64_t SectorsOf(const PowerCutOp& op) {
  if (op.kind != PowerCutOp::kWrite || op.bytes.empty()) return 0;
  return (op.at + op.bytes.size() - 1) / kSector - op.at / kSector + 1;
}

// Of a write of `sectors` sectors, the sectors a full sweep loses one at a time: every
// one of a write of up to 32 sectors; of a longer one, the first and last 4 and 8 spread
// between (a lost sector of a long write differs from its neighbours only in where it
// lies, and a sweep of a write of megabytes tries each position with the whole file).
std::vector<uint64_t> GapPositions(uint64_t sectors) {
  constexpr uint64_t kAll = 32, kEdge = 4, kSpread = 8;
  std::vector<uint64_t> at;
  if (sectors <= kAll) {
    for (uint64_t j = 0; j < sectors; ++j) at.push_back(j);
    return at;
  }
  for (uint64_t j = 0; j < kEdge; ++j) at.push_back(j);
  const uint64_t inner = sectors - 2 * kEdge;
  for (uint64_t i = 0; i < kSpread; ++i) at.push_back(kEdge + (2 * i + 1) * inner / (2 * kSpread));
  for (uint64_t j = sectors - kEdge; j < sectors; ++j) at.push_back(j);
  return at;
}

// The replay of a log up to a cut: per file (an inode: a file with all its names), the
// operations on its bytes flushed and not; per directory, the changes of names not
// flushed.
class Replay {
 public:
  Replay(const PowerCutLog& log, const InitialFiles& initial) : log_(log), initial_(initial) {}

  void Run(size_t k) {
    for (size_t i = 0; i < k && i < log_.size(); ++i) Apply(i);
  }

  // A state: `data(i)` the fate of pending data operation i, `named(j)` whether pending
  // name change j is kept.
  CrashState Make(const std::string& how, const std::function<Fate(size_t)>& data,
                  const std::function<bool(size_t)>& named) const {
    CrashState state;
    state.how = how;
    std::map<std::string, int> names = durable_;
    for (size_t j = 0; j < pending_names_.size(); ++j) {
      if (named(j)) names[pending_names_[j].path] = pending_names_[j].inode;
    }
    std::map<int, std::string> first_name;
    for (const auto& [path, inode] : names) {
      if (inode < 0) {
        state.files[path] = std::nullopt;
        continue;
      }
      const auto [it, first] = first_name.emplace(inode, path);
      if (first) {
        state.files[path] = Content(inode, data);
      } else {
        state.links[path] = it->second;
      }
    }
    for (const auto& [name, first] : state.links) state.files[name] = state.files[first];
    return state;
  }

  size_t pending_data() const { return pending_data_count_; }
  // The sectors pending data operation `number` touches (0 unless it is a write).
  uint64_t Sectors(size_t number) const { return SectorsOf(log_[pending_ops_[number]]); }
  // Pending data operation `number` in words, for a state's name.
  std::string What(size_t number) const {
    const PowerCutOp& op = log_[pending_ops_[number]];
    auto it = handle_paths_.find(op.handle);
    return "the write of " + std::to_string(op.bytes.size()) + " bytes at " +
           std::to_string(op.at) + " to " + (it == handle_paths_.end() ? "?" : it->second);
  }
  // The numbers of the pending data operations of each file that has any.
  std::vector<std::set<size_t>> PendingByFile() const {
    std::vector<std::set<size_t>> files;
    for (const Inode& n : inodes_) {
      if (n.pending.empty()) continue;
      files.emplace_back();
      for (const DataOp& p : n.pending) files.back().insert(p.number);
    }
    return files;
  }
  const std::string& PendingNamePath(size_t j) const { return pending_names_[j].path; }
  size_t pending_names() const { return pending_names_.size(); }
  // For each inode, the number of its last pending write of at least `sectors` sectors
  // (for the torn states).
  std::set<size_t> LastPendingWrites(uint64_t sectors = 1) const {
    std::set<size_t> last;
    for (const Inode& n : inodes_) {
      for (auto p = n.pending.rbegin(); p != n.pending.rend(); ++p) {
        if (log_[p->op].kind == PowerCutOp::kWrite && SectorsOf(log_[p->op]) >= sectors) {
          last.insert(p->number);
          break;
        }
      }
    }
    return last;
  }
  bool IsWrite(size_t number) const { return log_[pending_ops_[number]].kind == PowerCutOp::kWrite; }

 private:
  struct DataOp {
    size_t op;      // index in the log
    size_t number;  // among the pending data operations (for the fates)
  };
  struct Inode {
    std::optional<std::string> origin;  // the path whose initial bytes it starts from
    std::vector<size_t> durable;        // log indices, flushed
    std::vector<DataOp> pending;        // not flushed
  };
  struct NameChange {
    std::string dir;
    std::string path;
    int inode;  // -1: removed
  };

  int Lookup(const std::string& path) {
    auto it = current_.find(path);
    if (it != current_.end()) return it->second;
    int inode = -1;
    if (initial_(path)) {
      inode = static_cast<int>(inodes_.size());
      inodes_.push_back(Inode{path, {}, {}});
    }
    current_[path] = inode;
    durable_[path] = inode;
    return inode;
  }

  void Name(const std::string& path, int inode) {
    current_[path] = inode;
    pending_names_.push_back({DirectoryOf(path), path, inode});
  }

  void Pending(int inode, size_t op) {
    if (inode < 0) return;
    inodes_[static_cast<size_t>(inode)].pending.push_back({op, pending_data_count_++});
    pending_ops_.push_back(op);
  }

  void Apply(size_t i) {
    const PowerCutOp& op = log_[i];
    switch (op.kind) {
      case PowerCutOp::kOpen: {
        int inode = Lookup(op.path);
        const auto disp = static_cast<Disposition>(op.at);
        if (inode < 0) {
          inode = static_cast<int>(inodes_.size());
          inodes_.push_back(Inode{});
          Name(op.path, inode);
        } else if (disp == Disposition::kCreateTruncate) {
          Pending(inode, i);  // emptied
        }
        handles_[op.handle] = inode;
        handle_paths_[op.handle] = op.path;
        break;
      }
      case PowerCutOp::kWrite:
      case PowerCutOp::kTruncate:
        Pending(HandleInode(op.handle), i);
        break;
      case PowerCutOp::kSync: {
        const int inode = HandleInode(op.handle);
        if (inode < 0) break;
        Inode& n = inodes_[static_cast<size_t>(inode)];
        for (const DataOp& p : n.pending) n.durable.push_back(p.op);
        n.pending.clear();
        break;
      }
      case PowerCutOp::kRemove:
        Lookup(op.path);
        Name(op.path, -1);
        break;
      case PowerCutOp::kLink: {
        const int inode = Lookup(op.path);
        Lookup(op.name);
        Name(op.name, inode);
        break;
      }
      case PowerCutOp::kSyncDirectory: {
        std::vector<NameChange> left;
        for (const NameChange& c : pending_names_) {
          if (c.dir == op.path) {
            durable_[c.path] = c.inode;
          } else {
            left.push_back(c);
          }
        }
        pending_names_ = std::move(left);
        break;
      }
    }
  }

  int HandleInode(uint32_t handle) const {
    auto it = handles_.find(handle);
    return it == handles_.end() ? -1 : it->second;
  }

  std::string Content(int inode, const std::function<Fate(size_t)>& data) const {
    const Inode& n = inodes_[static_cast<size_t>(inode)];
    std::string bytes;
    if (n.origin) {
      std::optional<std::string> initial = initial_(*n.origin);
      if (initial) bytes = std::move(*initial);
    }
    // Room for the longest the file gets, so that a file of megabytes grows in place.
    uint64_t longest = bytes.size();
    for (size_t op : n.durable) longest = std::max(longest, End(log_[op]));
    for (const DataOp& p : n.pending) longest = std::max(longest, End(log_[p.op]));
    bytes.reserve(longest);
    for (size_t op : n.durable) Do(&bytes, log_[op], kKept);
    for (const DataOp& p : n.pending) Do(&bytes, log_[p.op], data(p.number));
    return bytes;
  }

  static uint64_t End(const PowerCutOp& op) {
    if (op.kind == PowerCutOp::kWrite) return op.at + op.bytes.size();
    return op.kind == PowerCutOp::kTruncate ? op.at : 0;
  }

  static void Do(std::string* bytes, const PowerCutOp& op, Fate fate) {
    if (fate.kind == Fate::kLost) return;
    switch (op.kind) {
      case PowerCutOp::kOpen:
        bytes->clear();
        return;
      case PowerCutOp::kTruncate:
        bytes->resize(op.at, '\0');
        return;
      case PowerCutOp::kWrite: {
        const uint64_t end = op.at + op.bytes.size();
        if (fate.kind == Fate::kZeros) {
          if (bytes->size() < end) bytes->resize(end, '\0');
          return;
        }
        // The bytes kept: [op.at, lost) and [resumed, end). A sector lost before one
        // kept reads as it was, or as zeros where the write had made the file longer.
        uint64_t lost = end, resumed = end;
        if (fate.kind == Fate::kTorn) {
          lost = std::min(end, (op.at / kSector + 1) * kSector);
        } else if (fate.kind == Fate::kGap) {
          const uint64_t first = op.at / kSector;
          lost = std::clamp((first + fate.from) * kSector, op.at, end);
          resumed = std::clamp((first + fate.to) * kSector, lost, end);
        }
        const uint64_t length = resumed < end ? end : lost;
        if (bytes->size() < length) bytes->resize(length, '\0');
        std::copy(op.bytes.begin(), op.bytes.begin() + static_cast<std::ptrdiff_t>(lost - op.at),
                  bytes->begin() + static_cast<std::ptrdiff_t>(op.at));
        std::copy(op.bytes.begin() + static_cast<std::ptrdiff_t>(resumed - op.at), op.bytes.end(),
                  bytes->begin() + static_cast<std::ptrdiff_t>(resumed));
        return;
      }
      default:
        return;
    }
  }

  const PowerCutLog& log_;
  const InitialFiles& initial_;
  std::vector<Inode> inodes_;
  std::map<std::string, int> current_;
  std::map<std::string, int> durable_;
  std::vector<NameChange> pending_names_;
  std::map<uint32_t, int> handles_;
  std::map<uint32_t, std::string> handle_paths_;
  size_t pending_data_count_ = 0;
  std::vector<size_t> pending_ops_;  // by number
};

}  // namespace

PowerCutFileSystem::PowerCutFileSystem(FileSystem* base, std::string log_path)
    : ForwardingFileSystem(base) {
  if (!log_path.empty()) {
    log_fd_ = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  }
}

PowerCutFileSystem::~PowerCutFileSystem() {
  if (log_fd_ >= 0) ::close(log_fd_);
}

void PowerCutFileSystem::Record(PowerCutOp op) {
  std::lock_guard lock(mu_);
  if (log_fd_ >= 0) {
    const std::string bytes = Encode(op);
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(log_fd_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
  }
  log_.push_back(std::move(op));
}

std::string PowerCutFileSystem::Full(const std::string& path) {
  std::string joined = path;
  std::string cwd;
  if ((path.empty() || path[0] != '/') && base()->CurrentDirectory(&cwd) == 0 && !cwd.empty()) {
    joined = cwd + (cwd.back() == '/' ? "" : "/") + path;
  }
  // One file, one name: a file reached by "term/../data/x" and by "data/x" is one file,
  // and a flush of its folder by either name makes its name durable.
  std::string resolved;
  if (base()->Resolve(joined, &resolved) == 0) return resolved;
  return joined;
}

int PowerCutFileSystem::Open(const std::string& path, Access access, Deny deny, Disposition disp,
                             std::unique_ptr<File>* out) {
  const int err = base()->Open(path, access, deny, disp, out);
  if (err != 0 || (access == Access::kRead && disp == Disposition::kOpenExisting)) return err;
  uint32_t handle = 0;
  {
    std::lock_guard lock(mu_);
    handle = ++handles_;
  }
  Record(Op(PowerCutOp::kOpen, handle, static_cast<uint64_t>(disp), Full(path)));
  *out = std::make_unique<RecordingFile>(std::move(*out), this, handle);
  return 0;
}

int PowerCutFileSystem::Remove(const std::string& path) {
  const int err = base()->Remove(path);
  if (err == 0) Record(Op(PowerCutOp::kRemove, 0, 0, Full(path)));
  return err;
}

int PowerCutFileSystem::Link(const std::string& existing, const std::string& name) {
  const int err = base()->Link(existing, name);
  if (err == 0) Record(Op(PowerCutOp::kLink, 0, 0, Full(existing), Full(name)));
  return err;
}

int PowerCutFileSystem::SyncDirectory(const std::string& dir) {
  const int err = base()->SyncDirectory(dir);
  if (err == 0) {
    // As DirectoryOf names it: "." is the current directory itself.
    std::string full = Full(dir.empty() ? "." : dir);
    if (full.size() > 2 && full.compare(full.size() - 2, 2, "/.") == 0) full.resize(full.size() - 2);
    Record(Op(PowerCutOp::kSyncDirectory, 0, 0, full));
  }
  return err;
}

PowerCutLog ReadPowerCutLog(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  const std::string b = all.str();
  size_t at = 0;
  bool bad = false;
  const auto get = [&](int bytes) -> uint64_t {
    if (at + static_cast<size_t>(bytes) > b.size()) {
      bad = true;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) {
      v |= static_cast<uint64_t>(static_cast<uint8_t>(b[at + static_cast<size_t>(i)])) << (8 * i);
    }
    at += static_cast<size_t>(bytes);
    return v;
  };
  const auto text = [&]() -> std::string {
    const uint64_t n = get(4);
    if (bad || at + n > b.size()) {
      bad = true;
      return {};
    }
    std::string s = b.substr(at, n);
    at += n;
    return s;
  };
  PowerCutLog log;
  while (at < b.size()) {
    PowerCutOp op;
    op.kind = static_cast<PowerCutOp::Kind>(get(1));
    op.handle = static_cast<uint32_t>(get(4));
    op.at = get(8);
    op.path = text();
    op.name = text();
    op.bytes = text();
    if (bad) break;
    log.push_back(std::move(op));
  }
  return log;
}

bool FullPowerCutSweep() {
  const char* full = std::getenv("TOKA_POWER_CUT_FULL");
  return full != nullptr && std::string(full) == "1";
}

std::vector<size_t> CutPoints(size_t from, size_t to, size_t sample) {
  std::vector<size_t> cuts;
  for (size_t k = from; k <= to; ++k) cuts.push_back(k);
  if (FullPowerCutSweep() || cuts.size() <= sample || sample < 2) return cuts;
  std::mt19937 random(20261217);
  std::vector<size_t> inner(cuts.begin() + 1, cuts.end() - 1);
  std::shuffle(inner.begin(), inner.end(), random);
  inner.resize(sample - 2);
  inner.push_back(from);
  inner.push_back(to);
  std::sort(inner.begin(), inner.end());
  return inner;
}

uint64_t Fingerprint(const CrashState& state) {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  const auto mix = [&h](uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xC2B2AE3D27D4EB4Full;
  };
  const std::hash<std::string> text;
  for (const auto& [path, bytes] : state.files) {
    mix(text(path));
    mix(bytes ? text(*bytes) : 0x5bd1e995u);
    mix(bytes ? bytes->size() : ~uint64_t{0});
  }
  mix(state.files.size());
  for (const auto& [name, first] : state.links) {
    mix(text(name));
    mix(text(first));
  }
  return h;
}

bool ForEachCrashStateAt(const PowerCutLog& log, size_t k, const InitialFiles& initial,
                         const std::function<bool(const CrashState&)>& visit, uint32_t seed,
                         int sampled, Tears tears) {
  Replay replay(log, initial);
  replay.Run(k);
  std::set<uint64_t> seen;
  bool going = true;
  const auto add = [&](const std::string& how, const std::function<Fate(size_t)>& data,
                       const std::function<bool(size_t)>& named) {
    if (!going) return;
    const CrashState s = replay.Make(how, data, named);
    if (seen.insert(Fingerprint(s)).second) going = visit(s);
  };
  const auto all = [](Fate f) { return [f](size_t) { return f; }; };
  const auto names = [](bool kept) { return [kept](size_t) { return kept; }; };
  add("only what was flushed", all(kLost), names(false));
  add("everything written", all(kKept), names(true));
  add("bytes kept, names since the directory's flush lost", all(kKept), names(false));
  add("names kept, bytes since the file's flush lost", all(kLost), names(true));
  const std::set<size_t> last = replay.LastPendingWrites();
  add("each file's last write torn at a sector",
      [&](size_t n) { return last.count(n) ? Fate{Fate::kTorn} : kKept; }, names(true));
  add("appends kept as zeros",
      [&](size_t n) { return replay.IsWrite(n) ? Fate{Fate::kZeros} : kKept; }, names(true));
  // A write of several sectors that reached the disk out of order: a later part of it
  // kept, an earlier part lost.
  std::mt19937 random(seed * 2654435761u + static_cast<uint32_t>(k));
  const std::set<size_t> last_long = replay.LastPendingWrites(2);
  add("each file's last write of several sectors with its first sector lost",
      [&](size_t n) { return last_long.count(n) ? Fate{Fate::kGap, 0, 1} : kKept; }, names(true));
  std::map<size_t, uint64_t> middle;  // a sector between the first and the last
  for (size_t n : last_long) {
    if (replay.Sectors(n) >= 3) middle[n] = 1 + random() % (replay.Sectors(n) - 2);
  }
  add("each file's last write of several sectors with a sector in its middle lost",
      [&](size_t n) {
        auto it = middle.find(n);
        return it == middle.end() ? kKept : Fate{Fate::kGap, it->second, it->second + 1};
      },
      names(true));
  // One loss alone: each name change since its directory's flush, and each file's writes
  // since its flush (the disk wrote back everything else).
  for (size_t j = 0; j < replay.pending_names(); ++j) {
    add("only the name change of " + replay.PendingNamePath(j) + " lost", all(kKept),
        [j](size_t i) { return i != j; });
  }
  for (const std::set<size_t>& file : replay.PendingByFile()) {
    add("only one file's writes since its flush lost",
        [&](size_t n) { return file.count(n) ? kLost : kKept; }, names(true));
  }
  if (tears == Tears::kEvery) {
    // Every write of several sectors, with each sector lost alone, and with the sectors
    // before each one lost.
    for (size_t w = 0; w < replay.pending_data(); ++w) {
      const uint64_t sectors = replay.Sectors(w);
      if (sectors < 2) continue;
      for (uint64_t j : GapPositions(sectors)) {
        add(replay.What(w) + " with its sector " + std::to_string(j) + " lost",
            [&](size_t n) { return n == w ? Fate{Fate::kGap, j, j + 1} : kKept; }, names(true));
        if (j < 2 || j >= sectors) continue;
        add(replay.What(w) + " with its first " + std::to_string(j) + " sectors lost",
            [&](size_t n) { return n == w ? Fate{Fate::kGap, 0, j} : kKept; }, names(true));
      }
    }
  }
  for (int s = 0; s < sampled && (replay.pending_data() + replay.pending_names()) > 0; ++s) {
    std::vector<Fate> fates(replay.pending_data());
    for (size_t n = 0; n < fates.size(); ++n) {
      fates[n] = Fate{static_cast<Fate::Kind>(random() % 5)};
      if (fates[n].kind != Fate::kGap) continue;
      const uint64_t sectors = std::max<uint64_t>(replay.Sectors(n), 1);
      const uint64_t j = random() % sectors;
      // One sector lost, or every sector before the next.
      fates[n].from = random() % 2 == 0 ? j : 0;
      fates[n].to = j + 1;
    }
    std::vector<bool> kept(replay.pending_names());
    for (size_t j = 0; j < kept.size(); ++j) kept[j] = random() % 2 == 0;
    add("mixture " + std::to_string(s), [&](size_t n) { return fates[n]; },
        [&](size_t j) { return static_cast<bool>(kept[j]); });
  }
  return going;
}

std::vector<CrashState> CrashStatesAt(const PowerCutLog& log, size_t k,
                                      const InitialFiles& initial, uint32_t seed, int sampled,
                                      Tears tears) {
  std::vector<CrashState> states;
  ForEachCrashStateAt(
      log, k, initial,
      [&](const CrashState& s) {
        states.push_back(s);
        return true;
      },
      seed, sampled, tears);
  return states;
}

CrashState KilledAt(const PowerCutLog& log, size_t k, const InitialFiles& initial) {
  Replay replay(log, initial);
  replay.Run(k);
  return replay.Make("killed", [](size_t) { return kKept; }, [](size_t) { return true; });
}

int ApplyCrashState(FileSystem& files, const CrashState& state) {
  for (const auto& [path, bytes] : state.files) {
    if (!bytes || state.links.count(path)) {
      const int err = files.Remove(path);
      if (err != 0 && err != kErrNotFound && err != kErrPathNotFound) return err;
      continue;
    }
    std::unique_ptr<File> f;
    if (int err = files.Open(path, Access::kWrite, Deny::kNone, Disposition::kCreateTruncate, &f)) {
      return err;
    }
    if (int err = f->WriteAt(0, std::span(reinterpret_cast<const uint8_t*>(bytes->data()),
                                          bytes->size()))) {
      return err;
    }
  }
  for (const auto& [name, first] : state.links) {
    if (int err = files.Link(first, name)) return err;
  }
  return 0;
}

}  // namespace platform::testing
