#include "platform/group_journal.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstring>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "platform/staged_save.h"

namespace platform {
namespace {

constexpr char kJournalMagic[] = "TOKAJNL3";
// Journals written before members were named by place: absolute paths. Still read, and
// rolled back where those paths lie in this terminal's places.
constexpr char kPathJournalMagic[] = "TOKAJNL2";
// Journals written before the undo records had RecordChecksum: their records end in the
// JournalChecksum of the whole record (and members are absolute paths).
constexpr char kByteSumJournalMagic[] = "TOKAJNL1";
constexpr char kPointerMagic[] = "TOKAJPT2";
constexpr char kPathPointerMagic[] = "TOKAJPT1";  // names its journal by absolute path
constexpr size_t kMagicLength = 8;
constexpr size_t kIdLength = 16;

// Little-endian fields, one byte at a time.
void Put(std::vector<uint8_t>* out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutBytes(std::vector<uint8_t>* out, const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  out->insert(out->end(), b, b + n);
}
void PutChecksum(std::vector<uint8_t>* out) { Put(out, JournalChecksum(out->data(), out->size()), 4); }

// An undo record's member, offset and length, before its bytes.
constexpr size_t kRecordHeadLength = 16;

// A little-endian 8-byte word.
uint64_t Load64(const uint8_t* p) {
  uint64_t v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof v);
  } else {
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
  }
  return v;
}
uint64_t Rotl(uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }
constexpr uint64_t kMul1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kMul2 = 0xC2B2AE3D27D4EB4Full;
// One step of a lane: for a fixed word a one-to-one map of the lane, and for a fixed
// lane one-to-one in the word, so any single changed word changes the lane for good.
uint64_t Mix(uint64_t lane, uint64_t word) { return Rotl(lane + word * kMul2, 31) * kMul1; }

// The checksum that ends an undo record (its 16-byte head, then its data): four
// independent lanes over 8-byte words take the data some ten times as fast as the
// byte-at-a-time JournalChecksum, which a record of megabytes (the records moved on for
// an insert) would otherwise spend longer on than on the disk. Seeded by the head, so a
// record's data is tied to its place. Taken in pieces, so that a record is checked
// without holding it whole.
class RecordSum {
 public:
  explicit RecordSum(const uint8_t* head)
      : seed_(JournalChecksum(head, kRecordHeadLength)),
        lanes_{seed_ + kMul1 + kMul2, seed_ + kMul2, seed_, seed_ - kMul1} {}

  // The next `size` bytes of the data. Every piece but the last is a whole number of
  // 32-byte steps long.
  void Add(const uint8_t* data, size_t size) {
    size_t i = 0;
    for (; i + 32 <= size; i += 32) {
      for (int k = 0; k < 4; ++k) lanes_[k] = Mix(lanes_[k], Load64(data + i + 8 * k));
    }
    tail_.assign(data + i, data + size);
    size_ += size;
  }

  uint32_t Finish() const {
    uint64_t h = seed_ ^ size_;
    for (uint64_t lane : lanes_) h = Mix(h, lane);
    for (uint8_t b : tail_) h = Mix(h, b);
    h ^= h >> 33;
    h *= kMul2;
    h ^= h >> 29;
    return static_cast<uint32_t>(h ^ (h >> 32));
  }

 private:
  uint64_t seed_;
  uint64_t lanes_[4];
  std::vector<uint8_t> tail_;
  uint64_t size_ = 0;
};

uint32_t RecordChecksum(const uint8_t* head, const uint8_t* data, size_t size) {
  return UndoRecordChecksum(head, data, size);
}

// Reads fields from a byte string; any read past the end makes it bad.
class Reader {
 public:
  Reader(const std::vector<uint8_t>& bytes, size_t from = 0) : b_(bytes), at_(from) {}
  uint64_t Get(int bytes) {
    if (at_ + static_cast<size_t>(bytes) > b_.size()) {
      bad_ = true;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(b_[at_ + i]) << (8 * i);
    at_ += static_cast<size_t>(bytes);
    return v;
  }
  std::string Text(size_t n) {
    if (at_ + n > b_.size()) {
      bad_ = true;
      return {};
    }
    std::string s(reinterpret_cast<const char*>(b_.data() + at_), n);
    at_ += n;
    return s;
  }
  // Whether the next 4 bytes are the checksum of everything from `from` to here.
  bool Checked(size_t from) {
    const size_t end = at_;
    const uint64_t sum = Get(4);
    return !bad_ && sum == JournalChecksum(b_.data() + from, end - from);
  }
  size_t at() const { return at_; }
  bool bad() const { return bad_; }

 private:
  const std::vector<uint8_t>& b_;
  size_t at_;
  bool bad_ = false;
};

// `path` as another terminal can find it: from the root, without ".", ".." or links in
// its folders (FileSystem::Resolve). Where that cannot be had, prefixed with the current
// directory unless it is absolute.
std::string Absolute(FileSystem& files, const std::string& path) {
  std::string resolved;
  if (files.Resolve(path, &resolved) == 0) return resolved;
  if (!path.empty() && path[0] == '/') return path;
  std::string cwd;
  if (files.CurrentDirectory(&cwd) != 0 || cwd.empty()) return path;
  return cwd + (cwd.back() == '/' ? "" : "/") + path;
}

// Writes a file that stays held, denying everything, in *out (not flushed yet).
int WriteHeld(FileSystem& files, const std::string& path, const std::vector<uint8_t>& bytes,
              std::unique_ptr<File>* out) {
  if (int err = files.Open(path, Access::kReadWrite, Deny::kReadWrite,
                           Disposition::kCreateTruncate, out)) {
    return err;
  }
  return (*out)->WriteAt(0, bytes);
}

// Spoils a journal's magic and flushes that: it protects nothing from here on, under
// any of its names. An overwrite in place, so the flush changes no file length.
int Spoil(File& journal) {
  const uint8_t zeros[kMagicLength] = {};
  if (int err = journal.WriteAt(0, zeros)) return err;
  return journal.Sync();
}

int RemoveIfThere(FileSystem& files, const std::string& path) {
  const int err = files.Remove(path);
  return (err == kErrNotFound || err == kErrPathNotFound) ? 0 : err;
}

std::string NewId() {
  static std::atomic<uint32_t> counter{0};
  std::vector<uint8_t> id;
  Put(&id, static_cast<uint64_t>(::getpid()), 4);
  Put(&id,
      static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()), 8);
  Put(&id, counter++, 4);
  return std::string(id.begin(), id.end());
}

// In the header, the top bit of a member's path length says the member gets no ".jnl"
// name of its own (OpenRequest::unnamed); the next bit that the member was there before
// the group opened it (an empty file is put back empty, not removed).
constexpr uint64_t kUnnamedBit = 0x8000;
constexpr uint64_t kExistedBit = 0x4000;

// What a journal's header can hold: no group takes more files, and no path is longer,
// so a header beyond these is no journal of this suite's.
constexpr uint64_t kMaxMembers = 1024;
constexpr uint64_t kMaxPathLength = 4096;
constexpr uint64_t kMaxHeaderLength =
    kMagicLength + kIdLength + 4 + kMaxMembers * (2 + kMaxPathLength + 8) + 4;
constexpr uint64_t kMaxPointerLength = kMagicLength + kIdLength + 2 + kMaxPathLength + 4 + 4;
// Undo records are kept, read and put back in pieces of this size: a range longer than
// one piece is kept as one record per piece.
constexpr size_t kRecordPiece = 1024 * 1024;

struct StoredMember {
  std::string name;  // as stored: a place's name, or an absolute path (earlier kinds)
  std::string path;  // where it is on this terminal (ResolveMembers)
  char place = 0;    // the place it lies in
  std::string bare;  // the name without the hint
  std::string hint;  // a file of the terminal's directory: where its writer found it
  bool skip = false;  // an unnamed member not found here: another terminal's to cut
  // A file of the terminal's directory not found here as the group's, whose writer's
  // directory cannot be reached (ChooseTerminalFiles): never taken.
  bool undecided = false;
  uint64_t original_length = 0;
  bool named = true;
  bool existed = false;
};

struct StoredJournal {
  bool record_sums = true;  // TOKAJNL2 on (else the records end in JournalChecksum)
  bool by_place = true;     // TOKAJNL3 (else members are absolute paths)
  std::string id;
  std::vector<uint8_t> header;  // its bytes, as read
  std::vector<StoredMember> members;
  uint64_t records_at = 0;   // where the undo records begin
  uint64_t records_end = 0;  // where the last whole one ends
  // Per member: whether a whole undo record puts bytes back in it.
  std::vector<bool> undone;
  int error = 0;  // of a write that put bytes back
};

// What a look at a journal or pointer found.
enum class Verdict { kWhole, kTorn, kDamaged };

int ReadUpTo(File& f, uint64_t offset, uint64_t most, std::vector<uint8_t>* out) {
  uint64_t size = 0;
  if (int err = f.Size(&size)) return err;
  const uint64_t n = offset >= size ? 0 : std::min(size - offset, most);
  out->assign(static_cast<size_t>(n), 0);
  size_t got = 0;
  if (int err = f.ReadAt(offset, *out, &got)) return err;
  out->resize(got);
  return 0;
}

// The header of the journal open in `f`. kTorn for one torn as it was begun (its group
// changed nothing) or spoilt by a commit: nothing to undo.
Verdict ReadHeader(File& f, StoredJournal* out) {
  std::vector<uint8_t> bytes;
  if (ReadUpTo(f, 0, kMaxHeaderLength, &bytes) != 0) return Verdict::kTorn;
  Reader r(bytes);
  const std::string magic = r.Text(kMagicLength);
  if (magic != kJournalMagic && magic != kPathJournalMagic && magic != kByteSumJournalMagic) {
    return Verdict::kTorn;
  }
  out->record_sums = magic != kByteSumJournalMagic;
  out->by_place = magic == kJournalMagic;
  out->id = r.Text(kIdLength);
  const uint64_t count = r.Get(4);
  if (count > kMaxMembers) return Verdict::kTorn;
  for (uint64_t i = 0; i < count && !r.bad(); ++i) {
    StoredMember m;
    const uint64_t length = r.Get(2);
    m.named = (length & kUnnamedBit) == 0;
    m.existed = (length & kExistedBit) != 0;
    m.name = r.Text(length & ~(kUnnamedBit | kExistedBit));
    m.original_length = r.Get(8);
    out->members.push_back(m);
  }
  if (!r.Checked(0)) return Verdict::kTorn;
  out->records_at = r.at();
  out->header.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(r.at()));
  return Verdict::kWhole;
}

// Walks the undo records of `j` (open in `f`) from the header on. Checking
// (`put_back` null): sets records_end after the last whole record, and `undone`; a
// whole record that cannot be applied (a member out of range, bytes beyond what the
// member held) makes the journal kDamaged. A record that is not whole was being written
// when its owner died, and the change it protects was never made: it and anything
// after it are left. Putting back: writes each record's bytes into `put_back[member]`
// (null where the member is gone), up to records_end.
Verdict WalkRecords(File& f, StoredJournal* j, const std::vector<std::unique_ptr<File>>* put_back,
                    bool* differs = nullptr) {
  uint64_t size = 0;
  if (f.Size(&size) != 0) return Verdict::kTorn;
  const uint64_t end = put_back != nullptr ? j->records_end : size;
  if (put_back == nullptr) j->undone.assign(j->members.size(), false);
  std::vector<uint8_t> piece;
  uint64_t at = j->records_at;
  for (;;) {
    std::vector<uint8_t> head;
    if (ReadUpTo(f, at, kRecordHeadLength, &head) != 0) return Verdict::kTorn;
    if (head.size() < kRecordHeadLength || at + kRecordHeadLength > end) break;
    Reader r(head);
    const auto member = static_cast<uint32_t>(r.Get(4));
    const uint64_t offset = r.Get(8);
    const uint64_t n = r.Get(4);
    if (at + kRecordHeadLength + n + 4 > end) break;  // torn
    // The data, a piece at a time: summed while checking, written while putting back.
    RecordSum sum(head.data());
    uint32_t byte_sum = 2166136261u;  // JournalChecksum over head and data, taken along
    auto add_to_byte_sum = [&byte_sum](const uint8_t* p, size_t k) {
      for (size_t i = 0; i < k; ++i) {
        byte_sum ^= p[i];
        byte_sum *= 16777619u;
      }
    };
    if (!j->record_sums) add_to_byte_sum(head.data(), head.size());
    const bool applicable =
        member < j->members.size() && offset <= j->members[member].original_length &&
        n <= j->members[member].original_length - offset;
    for (uint64_t done = 0; done < n;) {
      const auto want = static_cast<size_t>(std::min<uint64_t>(n - done, kRecordPiece));
      piece.resize(want);
      size_t got = 0;
      if (f.ReadAt(at + kRecordHeadLength + done, piece, &got) != 0 || got != want) {
        return Verdict::kTorn;
      }
      if (put_back != nullptr) {
        File* target = applicable ? (*put_back)[member].get() : nullptr;
        if (differs != nullptr) {
          // Comparing only: whether putting back would change anything.
          std::vector<uint8_t> now(piece.size());
          size_t now_got = 0;
          if (target == nullptr || target->ReadAt(offset + done, now, &now_got) != 0 ||
              now_got != now.size() || now != piece) {
            *differs = true;
          }
        } else if (target != nullptr) {
          if (int err = target->WriteAt(offset + done, piece)) {
            j->error = err;
            return Verdict::kTorn;
          }
        }
      } else if (j->record_sums) {
        sum.Add(piece.data(), piece.size());
      } else {
        add_to_byte_sum(piece.data(), piece.size());
      }
      done += want;
    }
    if (put_back == nullptr) {
      std::vector<uint8_t> stored;
      if (ReadUpTo(f, at + kRecordHeadLength + n, 4, &stored) != 0 || stored.size() != 4) break;
      Reader sr(stored);
      const uint64_t expected = sr.Get(4);
      if (expected != (j->record_sums ? sum.Finish() : byte_sum)) break;  // torn
      if (!applicable) return Verdict::kDamaged;
      if (n > 0) j->undone[member] = true;
    }
    at += kRecordHeadLength + n + 4;
    if (put_back == nullptr) j->records_end = at;
  }
  return Verdict::kWhole;
}

// A journal or journal pointer that recovery may not apply: named for the handler, left
// where it is for a person to look at.
int Damaged(const std::string& name) {
  NoteDamagedFile(name);
  return kErrFileDamaged;
}

// The places of a journal's names: which roots there are, and the one letter that
// stands for each in a name.
constexpr char kDataPlace = 'D';
constexpr char kTerminalPlace = 'T';
constexpr char kDrivePlace = 'R';

struct RootsState {
  bool set = false;
  JournalRoots roots;
};
RootsState& Roots() {
  static RootsState state;
  return state;
}

// `dir` as the file system resolves it (from the root, no links), ending in "/"; empty
// when it cannot be resolved.
std::string ResolveDirectory(FileSystem& files, const std::string& dir) {
  if (dir.empty()) return {};
  std::string probe = dir;
  if (probe.back() != '/') probe += '/';
  probe += 'x';
  std::string out;
  if (files.Resolve(probe, &out) != 0 || out.empty() || out.back() != 'x') return {};
  out.pop_back();
  return out;
}

// Whether `path` is spelt as a name recovery may act on: no control character (a NUL
// among them), no empty, "." or ".." part; relative unless `absolute` allows a leading
// "/".
bool CleanParts(const std::string& path, bool absolute) {
  if (path.empty() || path.size() > kMaxPathLength) return false;
  for (char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  size_t from = 0;
  if (path[0] == '/') {
    if (!absolute) return false;
    from = 1;
  }
  while (from <= path.size()) {
    const size_t slash = std::min(path.find('/', from), path.size());
    const std::string_view part(path.data() + from, slash - from);
    if (part.empty() || part == "." || part == "..") return false;
    from = slash + 1;
  }
  return true;
}

// Whether `path` is already the one name the file system resolves it to (from the
// root, no links in its folders).
bool CleanPath(FileSystem& files, const std::string& path) {
  std::string resolved;
  return files.Resolve(path, &resolved) == 0 && resolved == path;
}

// Whether `file` (a file's name, no folder) is the name of a terminal's multi-stage save
// journal: "j", up to 7 letters or digits, ".", the 3-character terminal suffix.
bool IsSaveJournalName(const std::string& file) {
  const size_t dot = file.find('.');
  if (file.size() < 6 || file[0] != 'j' || dot == std::string::npos || dot < 2 || dot > 8 ||
      file.size() - dot - 1 != 3) {
    return false;
  }
  for (size_t i = 1; i < file.size(); ++i) {
    const char c = file[i];
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (i != dot && !alnum) return false;
  }
  return true;
}

// What a stage's mark in a multi-stage save journal says of its group (the group's
// place, then its id in hex): a mark names the one group it belongs to.
constexpr char kHintSeparator = '\x1f';
std::string MarkText(const std::string& place, const std::string& id) {
  static const char kHex[] = "0123456789abcdef";
  std::string text = place + kHintSeparator;
  for (char c : id) {
    text += kHex[static_cast<uint8_t>(c) >> 4];
    text += kHex[static_cast<uint8_t>(c) & 15];
  }
  return text;
}

// A file of the terminal's directory is named with, after the separator, its absolute
// path where the writer found it: another terminal of the same machine, whose directory
// is another, finds it there (its own file of that name being another's); the file is
// taken there only when what it holds shows it is the group's.
std::string WithHint(const std::string& name, const std::string& path) {
  if (name.empty() || name[0] != kTerminalPlace || path.empty() || path[0] != '/' ||
      name.size() == path.size() + 1) {
    return name;  // the place itself is the path (a process that set no places)
  }
  return name + kHintSeparator + path;
}

// This terminal's places, resolved once for a group or a recovery.
class Places {
 public:
  explicit Places(FileSystem& files) : open_(!Roots().set) {
    if (open_) return;
    const JournalRoots& roots = Roots().roots;
    data_ = ResolveDirectory(files, roots.data_dir);
    terminal_ = ResolveDirectory(files, roots.terminal_dir);
    drive_ = ResolveDirectory(files, roots.drive_root);
    for (const std::string& f : roots.drive_files) {
      std::string resolved;
      if (!drive_.empty() && files.Resolve(f, &resolved) == 0 && Below(drive_, resolved)) {
        drive_files_.push_back(resolved);
      }
    }
  }

  // The name of the file at `path` (absolute, resolved): empty when it lies in none of
  // the places. `terminal_only`: only as a file of the terminal's directory.
  std::string Name(const std::string& path, bool terminal_only) const {
    if (open_) return (terminal_only ? kTerminalPlace : kDataPlace) + path;
    if (!terminal_only && Below(data_, path)) return kDataPlace + path.substr(data_.size());
    if (Below(terminal_, path)) return kTerminalPlace + path.substr(terminal_.size());
    if (!terminal_only && IsDriveFile(path)) return kDrivePlace + path.substr(drive_.size());
    return {};
  }

  // The path here of a journal's `name`, and the place it lies in; empty when it names
  // nothing in this terminal's places.
  std::string Path(const std::string& name, char* place) const {
    *place = 0;
    if (name.size() < 2) return {};
    const char p = name[0];
    const std::string rest = name.substr(1);
    if (!CleanParts(rest, open_)) return {};
    std::string path;
    if (open_) {
      if (p != kDataPlace && p != kTerminalPlace) return {};
      path = rest;
    } else if (p == kDataPlace && !data_.empty()) {
      path = data_ + rest;
    } else if (p == kTerminalPlace && !terminal_.empty()) {
      path = terminal_ + rest;
    } else if (p == kDrivePlace && IsDriveFile(drive_ + rest)) {
      path = drive_ + rest;
    } else {
      return {};
    }
    *place = p;
    return path;
  }

  // A member's absolute path from a journal of the earlier kinds: itself where it lies
  // in this terminal's places, as a journal of today could name it.
  std::string PathOfAbsolute(const std::string& path, bool terminal_only, char* place) const {
    *place = 0;
    if (!CleanParts(path, true) || (!open_ && path[0] != '/')) return {};
    const std::string name = Name(path, terminal_only);
    if (name.empty()) return {};
    *place = name[0];
    return path;
  }

 private:
  static bool Below(const std::string& dir, const std::string& path) {
    return !dir.empty() && path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0;
  }
  bool IsDriveFile(const std::string& path) const {
    return !drive_.empty() &&
           std::find(drive_files_.begin(), drive_files_.end(), path) != drive_files_.end();
  }

  bool open_;  // no places set (a tool or a test): paths as they stand
  std::string data_, terminal_, drive_;  // resolved, ending in "/"
  std::vector<std::string> drive_files_;
};

bool EndsWithJournalSuffix(const std::string& path) {
  const std::string_view suffix = kJournalSuffix;
  return path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool StartsWith(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& start) {
  return bytes.size() >= start.size() && std::equal(start.begin(), start.end(), bytes.begin());
}

// The first bytes (up to `most`) of the plain file at `path`, opened for reading
// denying nothing: 0, kErrBusy where another open denies reading, or another error.
int ReadStart(FileSystem& files, const std::string& path, uint64_t most,
              std::vector<uint8_t>* out) {
  out->clear();
  std::unique_ptr<File> f;
  if (int err = files.Open(path, Access::kRead, Deny::kNone, Disposition::kOpenExisting, &f)) {
    return err;
  }
  return ReadUpTo(*f, 0, most, out);
}

// Where each member of `j` is on this terminal. False when one names nothing in its
// places, is not already its resolved path, is a journal by its name, is named twice,
// or (unnamed) is no save journal in the terminal's directory.
bool ResolveMembers(FileSystem& files, const Places& places, StoredJournal* j) {
  for (size_t i = 0; i < j->members.size(); ++i) {
    StoredMember& m = j->members[i];
    std::string name = m.name;
    if (const size_t cut = name.find(kHintSeparator); j->by_place && cut != std::string::npos) {
      m.hint = name.substr(cut + 1);
      name.resize(cut);
      if (name.empty() || name[0] != kTerminalPlace || !CleanParts(m.hint, true) ||
          m.hint[0] != '/') {
        return false;
      }
    }
    m.bare = name;
    m.path = j->by_place ? places.Path(name, &m.place)
                         : places.PathOfAbsolute(name, !m.named, &m.place);
    if (m.path.empty() || !CleanPath(files, m.path) || EndsWithJournalSuffix(m.path)) {
      return false;
    }
    if (!m.named && (m.place != kTerminalPlace || !IsSaveJournalName(NameOf(m.path)))) {
      return false;
    }
    for (size_t k = 0; k < i; ++k) {
      if (j->members[k].path == m.path) return false;
    }
  }
  return true;
}

// Whether a file of the terminal's directory that is no save journal: another program
// may hold such a file for its whole run (a terminal's work file), so recovery never
// waits for it.
bool NeverWaitedFor(const StoredMember& m) {
  return m.place == kTerminalPlace && !IsSaveJournalName(NameOf(m.path));
}

// What stands at the ".jnl" name of a member, as far as journal `j` is concerned.
enum class NameHolds { kJournal, kOther, kBusy };
NameHolds LookAtName(FileSystem& files, const std::string& name, const StoredJournal& j) {
  Entry e;
  if (files.Look(name, &e) != 0 || e.kind != EntryKind::kFile) return NameHolds::kOther;
  std::vector<uint8_t> bytes;
  const int err =
      ReadStart(files, name, std::max<uint64_t>(j.header.size(), kMaxPointerLength), &bytes);
  if (err == kErrBusy) return NameHolds::kBusy;
  if (err != 0) return NameHolds::kOther;
  if (StartsWith(bytes, j.header)) return NameHolds::kJournal;  // a second name, or a copy
  // A pointer of the group naming its journal.
  bytes.resize(std::min<size_t>(bytes.size(), kMaxPointerLength));
  Reader r(bytes);
  const std::string magic = r.Text(kMagicLength);
  const std::string id = r.Text(kIdLength);
  const std::string named = r.Text(r.Get(2));
  const bool of_kind = j.by_place ? magic == kPointerMagic : magic == kPathPointerMagic;
  return of_kind && id == j.id && r.Checked(0) && named == j.members[0].bare + kJournalSuffix
             ? NameHolds::kJournal
             : NameHolds::kOther;
}

// Whether an unnamed member (a terminal's multi-stage save journal, whose group added
// its mark at the end) may be cut back to its original length: what lies beyond it is
// the marks of this group, which name where its journal lies.
bool MayCutUnnamed(FileSystem& files, const StoredMember& m, const std::string& path,
                   uint64_t size, const std::string& beside) {
  std::unique_ptr<File> f;
  if (files.Open(path, Access::kRead, Deny::kNone, Disposition::kOpenExisting, &f) != 0) {
    return false;
  }
  std::vector<uint8_t> magic;
  if (ReadUpTo(*f, 0, kMagicLength, &magic) != 0 || !IsStagedSaveJournal(magic)) return false;
  if (size - m.original_length > kMaxStagedMarksLength) return false;
  std::vector<uint8_t> tail;
  if (ReadUpTo(*f, m.original_length, size - m.original_length, &tail) != 0) return false;
  return MarksNameGroup(tail, beside);
}

// What the marks of `j`'s group say in a multi-stage save journal (MarkText; the
// group's place alone in journals of the earlier kinds).
std::string MarksOf(const StoredJournal& j) {
  return j.by_place ? MarkText(j.members[0].bare, j.id) : j.members[0].name;
}

// Whether the file at `path` is unnamed member `m` of `j` as its group left it: a
// save journal whose bytes beyond the member's original length are this group's marks.
bool UnnamedIsOurs(FileSystem& files, const StoredJournal& j, const StoredMember& m,
                   const std::string& path) {
  Entry e;
  if (files.Look(path, &e) != 0 || e.kind != EntryKind::kFile) return false;
  std::unique_ptr<File> f;
  uint64_t size = 0;
  if (files.Open(path, Access::kRead, Deny::kNone, Disposition::kOpenExisting, &f) != 0 ||
      f->Size(&size) != 0) {
    return false;
  }
  f.reset();
  return size > m.original_length && MayCutUnnamed(files, m, path, size, MarksOf(j));
}

// For each file of the terminal's directory, which of its two places is the group's:
// this terminal's own directory, or, for a save journal (an unnamed member, only ever
// cut back past this group's marks), where its writer found it (another terminal's
// directory on this machine), as what stands there shows. An unnamed member found in
// neither as the group's is another terminal's to cut back, or cut already: skipped.
// A named file whose ".jnl" is not the group's here is undecided: whether its name is missing or lies out of reach cannot be told here. A
// missing name of the group's other files shows its set-up was cut short; otherwise the
// caller takes it as missing only where nothing the group could have done shows (every
// file at its original length, every undo record matching what is there): else only a
// terminal that reaches that directory can tell, and nothing is undone or deleted.
// So is an unnamed member not the group's here (nor cut back) whose writer's directory
// cannot be reached: only a terminal that reaches it can tell what to cut back, so the
// caller undoes nothing unless the set-up was cut short.
void ChooseTerminalFiles(FileSystem& files, StoredJournal* j) {
  for (StoredMember& m : j->members) {
    if (m.hint.empty() || m.hint == m.path) continue;
    const bool hint_usable = CleanPath(files, m.hint) && !EndsWithJournalSuffix(m.hint);
    if (m.named) {
      // Found only here: a named file is written in place, and its writer's place is
      // any path at all, whose ".jnl" anyone who may write beside it could plant as a
      // copy of this journal. Its name not here, whether it is missing or lies out of
      // reach cannot be told: undecided.
      if (LookAtName(files, m.path + kJournalSuffix, *j) != NameHolds::kJournal) {
        m.undecided = true;
      }
      continue;
    }
    if (UnnamedIsOurs(files, *j, m, m.path)) continue;
    if (!hint_usable) {
      // Cut back here already (a rollback cut short after it), or nothing to cut.
      Entry e;
      uint64_t size = 0;
      std::unique_ptr<File> f;
      if (files.Look(m.path, &e) == 0 && e.kind == EntryKind::kFile &&
          files.Open(m.path, Access::kRead, Deny::kNone, Disposition::kOpenExisting, &f) == 0 &&
          f->Size(&size) == 0 && size <= m.original_length) {
        continue;
      }
      m.undecided = true;
      continue;
    }
    if (hint_usable && IsSaveJournalName(NameOf(m.hint)) && UnnamedIsOurs(files, *j, m, m.hint)) {
      m.path = m.hint;
      continue;
    }
    Entry e;
    uint64_t size = 0;
    std::unique_ptr<File> f;
    if (files.Look(m.path, &e) == 0 && e.kind == EntryKind::kFile &&
        files.Open(m.path, Access::kRead, Deny::kNone, Disposition::kOpenExisting, &f) == 0 &&
        f->Size(&size) == 0 && size > m.original_length) {
      m.skip = true;  // a save journal of this name, but not the group's
    }
  }
}

// Whether every member of `j` stands at its original length here: a file the group
// made, gone or empty; an undecided member's file as this terminal finds it.
bool AsTheGroupFoundThem(FileSystem& files, const StoredJournal& j) {
  for (const StoredMember& m : j.members) {
    if (m.skip) continue;
    Entry e;
    if (files.Look(m.path, &e) != 0) return false;
    if (e.kind == EntryKind::kAbsent) {
      if (m.original_length != 0 || m.existed || m.undecided) return false;
      continue;
    }
    std::unique_ptr<File> f;
    uint64_t size = 0;
    if (e.kind != EntryKind::kFile ||
        files.Open(m.path, Access::kRead, Deny::kNone, Disposition::kOpenExisting, &f) != 0 ||
        f->Size(&size) != 0 || size != m.original_length) {
      return false;
    }
  }
  return true;
}

// Whether every whole undo record of `j` (checked, open in `f`) holds what its member
// holds there now: putting the records back would change nothing.
bool NothingToPutBack(FileSystem& files, File& f, StoredJournal* j) {
  if (j->records_end <= j->records_at) return true;
  std::vector<std::unique_ptr<File>> now(j->members.size());
  for (size_t i = 0; i < j->members.size(); ++i) {
    if (j->undone[i] && files.Open(j->members[i].path, Access::kRead, Deny::kNone,
                                   Disposition::kOpenExisting, &now[i]) != 0) {
      return false;
    }
  }
  bool differs = false;
  return WalkRecords(f, j, &now, &differs) == Verdict::kWhole && !differs;
}

// Whether rolling `j` back touches only what it may: an unnamed member is never written
// in place, and is cut back only past marks of this group (removed, where the group
// made it, only when it is empty or holds nothing else); no member is held by this
// process (its open would wait on itself for ever).
bool MayRollBack(FileSystem& files, const StoredJournal& j) {
  for (size_t i = 0; i < j.members.size(); ++i) {
    const StoredMember& m = j.members[i];
    if (m.skip) continue;
    Entry e;
    if (files.Look(m.path, &e) != 0) return false;
    if (e.kind == EntryKind::kAbsent) continue;
    if (files.HeldHere(e)) return false;
    if (m.named) continue;
    if (j.undone[i]) return false;
    std::unique_ptr<File> f;
    uint64_t size = 0;
    if (files.Open(m.path, Access::kRead, Deny::kNone, Disposition::kOpenExisting, &f) != 0 ||
        f->Size(&size) != 0) {
      return false;
    }
    f.reset();
    if (size > m.original_length && !MayCutUnnamed(files, m, m.path, size, MarksOf(j))) {
      return false;
    }
  }
  return true;
}

// Puts the files of a hot journal back as they were before its group wrote, then
// spoils the journal (held by the caller in `journal_file`) and deletes `names` (its
// names other than its own) and its own name `own`. `found` is the name the opener
// found, for the box.
int RollBack(FileSystem& files, File& journal_file, StoredJournal& j,
             const std::vector<std::string>& names, const std::string& own,
             const std::string& found) {
  std::vector<std::unique_ptr<File>> held(j.members.size());
  for (size_t i = 0; i < j.members.size(); ++i) {
    if (j.members[i].skip) continue;
    const int err = files.Open(j.members[i].path, Access::kReadWrite, Deny::kWrite,
                               Disposition::kOpenExisting, &held[i]);
    if (err == kErrNotFound || err == kErrPathNotFound) continue;  // nothing of it to undo
    if (err == kErrBusy && NeverWaitedFor(j.members[i])) return Damaged(found);
    if (err == kErrBusy && i > 0) {
      // Held by this rollback itself, under another member's name (one file twice, a
      // second name no look tells apart): let go, it opens; held by another, it does not.
      for (size_t k = 0; k < i; ++k) held[k].reset();
      std::unique_ptr<File> alone;
      if (files.Open(j.members[i].path, Access::kReadWrite, Deny::kWrite,
                     Disposition::kOpenExisting, &alone) == 0) {
        return Damaged(found);
      }
    }
    if (err != 0) return err;  // busy: the caller tries again later
  }
  if (WalkRecords(journal_file, &j, &held) != Verdict::kWhole) {
    return j.error != 0 ? j.error : kErrMedia;
  }
  for (size_t i = 0; i < j.members.size(); ++i) {
    if (!held[i]) continue;
    uint64_t size = 0;
    if (int err = held[i]->Size(&size)) return err;
    if (size > j.members[i].original_length) {
      if (int err = held[i]->Truncate(j.members[i].original_length)) return err;
    }
    if (int err = held[i]->Sync()) return err;
    if (j.members[i].original_length == 0 && !j.members[i].existed) {
      held[i].reset();
      if (int err = RemoveIfThere(files, j.members[i].path)) return err;  // the group made it
    }
  }
  // Spoilt, the journal protects nothing: a name of it left by a crash from here on is
  // deleted by its next opener (a second name that is a copy, unspoilt, is known by
  // its own name, spoilt).
  if (int err = Spoil(journal_file)) return err;
  for (const std::string& name : names) RemoveIfThere(files, name);
  RemoveIfThere(files, own);
  return 0;
}

// The groups of this process holding writes back (programs are single-threaded: only
// flushes run on other threads).
std::vector<GroupJournal*>& Unsettled() {
  static std::vector<GroupJournal*> groups;
  return groups;
}
void Forget(GroupJournal* g) {
  auto& all = Unsettled();
  all.erase(std::remove(all.begin(), all.end(), g), all.end());
}

// Held-back writes of a group above this many bytes are made at once (after one flush
// of the journal), so that a batch never holds much memory.
constexpr size_t kMaxHeldBytes = 16 * 1024 * 1024;

}  // namespace

int SettleHeldWrites() {
  const std::vector<GroupJournal*> groups = Unsettled();
  for (GroupJournal* g : groups) {
    if (int err = g->Settle()) return err;
  }
  return 0;
}

int RunTogether(const std::vector<std::function<int()>>& jobs) {
  if (jobs.empty()) return 0;
  std::vector<int> results(jobs.size(), 0);
  std::vector<std::thread> others;
  for (size_t i = 1; i < jobs.size(); ++i) {
    try {
      others.emplace_back([&, i] { results[i] = jobs[i](); });
    } catch (const std::system_error&) {
      results[i] = jobs[i]();  // no thread to be had: one after another
    }
  }
  results[0] = jobs[0]();
  for (std::thread& t : others) t.join();
  for (int r : results) {
    if (r != 0) return r;
  }
  return 0;
}

uint32_t UndoRecordChecksum(const uint8_t* head, const uint8_t* data, size_t size) {
  RecordSum sum(head);
  sum.Add(data, size);
  return sum.Finish();
}

uint32_t JournalChecksum(const uint8_t* data, size_t size) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < size; ++i) {
    h ^= data[i];
    h *= 16777619u;
  }
  return h;
}

GroupJournal::GroupJournal(FileSystem* files, const std::vector<OpenRequest>& requests,
                           std::vector<File*> opened, std::vector<bool> existed)
    : files_(files) {
  std::optional<Places> places;
  for (size_t i = 0; i < requests.size(); ++i) {
    Member m;
    m.file = i < opened.size() ? opened[i] : nullptr;
    m.writable = requests[i].access != Access::kRead && m.file != nullptr;
    m.path = m.writable ? Absolute(*files, requests[i].path) : requests[i].path;
    m.unnamed = requests[i].unnamed;
    m.existed = i >= existed.size() || existed[i];
    if (m.writable) {
      if (!places) places.emplace(*files);
      const bool first = journal_path_.empty();
      // Named as its place, which every terminal resolves for itself; empty where it lies
      // in none (Start refuses to journal it). A file opened unnamed is the terminal's own
      // (unless the journal lies beside it, which makes it named).
      m.name = places->Name(m.path, m.unnamed && !first);
      if (first) {
        journal_path_ = m.path + kJournalSuffix;
        journal_name_ = m.name + kJournalSuffix;
        id_ = NewId();
        place_ = m.name.empty() ? std::string() : MarkText(m.name, id_);
      }
      m.name = WithHint(m.name, m.path);
    }
    members_.push_back(std::move(m));
  }
}

GroupJournal::~GroupJournal() { Forget(this); }

int GroupJournal::Start() {
  std::vector<uint8_t> header;
  PutBytes(&header, kJournalMagic, kMagicLength);
  PutBytes(&header, id_.data(), kIdLength);
  std::vector<Member*> written;
  for (Member& m : members_) {
    if (m.writable) written.push_back(&m);
  }
  if (written.size() > kMaxMembers) return kErrTooManyFiles;
  Put(&header, written.size(), 4);
  // A file that lies in none of this terminal's places is never journaled: refused
  // before anything is written.
  for (Member* m : written) {
    if (m->name.empty()) return kErrPathAccess;
    if (m->name.size() > kMaxPathLength) return kErrBadFileName;
  }
  for (Member* m : written) {
    if (int err = m->file->Size(&m->original_length)) return err;
    const bool unnamed = m->unnamed && m->path + kJournalSuffix != journal_path_;
    Put(&header,
        m->name.size() | (unnamed ? kUnnamedBit : 0) | (m->existed ? kExistedBit : 0), 2);
    PutBytes(&header, m->name.data(), m->name.size());
    Put(&header, m->original_length, 8);
  }
  PutChecksum(&header);

  // A name left by a group cut short is stale: this group holds the file it is beside
  // with write access, and its opening rolled back any hot journal there. Made anew, the
  // journal shares no file with such a name.
  if (int err = RemoveIfThere(*files_, journal_path_)) return err;
  std::unique_ptr<File> journal;
  if (int err = WriteHeld(*files_, journal_path_, header, &journal)) return err;
  journal_ = std::move(journal);
  journal_size_ = header.size();

  // Every file the group may change gets its name now (not one opened unnamed: its
  // reader is told where to look). The journal, any pointers and each directory that
  // gained a name are flushed, once each, with the first records (Settle), before any
  // file is changed: from then on any opener of any of the files finds the journal,
  // after a power cut too. (A name made durable before the journal's bytes names a torn
  // journal, which protects nothing, rightly: no file was changed before all of it was
  // flushed.)
  std::set<std::string> directories = {DirectoryOf(journal_path_)};
  for (Member* m : written) {
    if (m->path + kJournalSuffix == journal_path_) {
      m->named = true;
      continue;
    }
    if (m->unnamed) continue;
    if (int err = MakeName(*m)) return err;
    directories.insert(DirectoryOf(m->path));
  }
  directories_.assign(directories.begin(), directories.end());
  unflushed_ = true;
  return 0;
}

int GroupJournal::Settle() {
  if (journal_ && unflushed_) {
    std::vector<std::function<int()>> flushes = {[this] { return journal_->Sync(); }};
    for (const std::unique_ptr<File>& pointer : pointers_) {
      File* p = pointer.get();
      flushes.push_back([p] { return p->Sync(); });
    }
    for (const std::string& dir : directories_) {
      flushes.push_back([this, &dir] { return files_->SyncDirectory(dir); });
    }
    if (int err = RunTogether(flushes)) return err;
    unflushed_ = false;
    directories_.clear();
  }
  for (; held_done_ < held_.size(); ++held_done_) {
    const HeldWrite& w = held_[held_done_];
    if (int err = w.file->WriteAt(w.offset, w.data)) return err;
  }
  held_.clear();
  held_done_ = 0;
  held_bytes_ = 0;
  Forget(this);
  return 0;
}


bool GroupJournal::LengthWithHeldWrites(size_t member, uint64_t on_disk, uint64_t* length) const {
  for (const GroupJournal* g : Unsettled()) {
    if (g != this) return false;
  }
  *length = on_disk;
  for (size_t i = held_done_; i < held_.size(); ++i) {
    const HeldWrite& w = held_[i];
    if (w.member == member) *length = std::max<uint64_t>(*length, w.offset + w.data.size());
  }
  return true;
}

int GroupJournal::MakeName(Member& m) {
  const std::string name = m.path + kJournalSuffix;
  int err = files_->Link(journal_path_, name);
  if (err != 0 && files_->Exists(name)) {  // stale, as above
    if (int e = RemoveIfThere(*files_, name)) return e;
    err = files_->Link(journal_path_, name);
  }
  if (err != 0) {
    // No second name to be had here (another file system, say): a pointer file.
    std::vector<uint8_t> pointer;
    PutBytes(&pointer, kPointerMagic, kMagicLength);
    PutBytes(&pointer, id_.data(), kIdLength);
    const std::string& journal_name = journal_name_;
    Put(&pointer, journal_name.size(), 2);
    PutBytes(&pointer, journal_name.data(), journal_name.size());
    PutChecksum(&pointer);
    pointers_.emplace_back();
    if (int e = WriteHeld(*files_, name, pointer, &pointers_.back())) return e;
  }
  m.named = true;
  return 0;
}

int GroupJournal::Keep(Member& m, size_t index, uint64_t from, uint64_t to, uint64_t was_at,
                       std::span<const uint8_t> was) {
  // The parts of [from, to) not kept yet.
  std::vector<std::pair<uint64_t, uint64_t>> gaps;
  uint64_t at = from;
  std::sort(m.saved.begin(), m.saved.end());
  for (const auto& [s, e] : m.saved) {
    if (e <= at || s >= to) continue;
    if (s > at) gaps.push_back({at, s});
    at = std::max(at, e);
  }
  if (at < to) gaps.push_back({at, to});
  if (gaps.empty()) return 0;

  // Each gap is kept a piece at a time, one undo record per piece: however long a range
  // is cut or overwritten, no more than a piece of it is held, and every record's length
  // fits its field.
  std::vector<uint8_t> read;
  std::unique_ptr<File> reader;  // for a member opened for writing only
  for (const auto& [s, e] : gaps) {
    for (uint64_t p = s; p < e;) {
      const uint64_t q = p + std::min<uint64_t>(e - p, kRecordPiece);
      std::span<const uint8_t> original;
      bool short_read = false;
      if (p >= was_at && q <= was_at + was.size()) {  // the caller read it: no second read
        original = was.subspan(static_cast<size_t>(p - was_at), static_cast<size_t>(q - p));
      } else {
        read.resize(static_cast<size_t>(q - p));
        size_t n = 0;
        int err = reader ? reader->ReadAt(p, read, &n) : m.file->ReadAt(p, read, &n);
        if (err == kErrBadFileMode && !reader) {  // opened for writing only: read it beside
          err = files_->Open(m.path, Access::kRead, Deny::kNone, Disposition::kOpenExisting,
                             &reader);
          if (err == 0) err = reader->ReadAt(p, read, &n);
        }
        if (err != 0) return err;
        short_read = n < read.size();  // the file ends here: nothing further to keep
        read.resize(n);
        original = read;
      }
      if (int err = AddRecord(index, p, original)) return err;
      if (short_read) break;
      p = q;
    }
  }
  for (const auto& g : gaps) m.saved.push_back(g);
  return 0;
}

int GroupJournal::AddRecord(size_t index, uint64_t offset, std::span<const uint8_t> bytes) {
  // A small record goes in one write; a large one is written from where its bytes are, in
  // three writes (all flushed before the change they undo, so a cut between them leaves
  // a torn last record, which undoes nothing that was changed).
  constexpr size_t kOneWriteBytes = 64 * 1024;
  std::vector<uint8_t> head;
  Put(&head, index, 4);
  Put(&head, offset, 8);
  Put(&head, bytes.size(), 4);
  std::vector<uint8_t> sum;
  Put(&sum, RecordChecksum(head.data(), bytes.data(), bytes.size()), 4);
  const uint64_t size = head.size() + bytes.size() + sum.size();
  if (bytes.size() <= kOneWriteBytes) {
    head.insert(head.end(), bytes.begin(), bytes.end());
    head.insert(head.end(), sum.begin(), sum.end());
    if (int err = journal_->WriteAt(journal_size_, head)) return err;
  } else {
    uint64_t at = journal_size_;
    for (std::span<const uint8_t> piece :
         {std::span<const uint8_t>(head), bytes, std::span<const uint8_t>(sum)}) {
      if (int err = journal_->WriteAt(at, piece)) return err;
      at += piece.size();
    }
  }
  journal_size_ += size;
  unflushed_ = true;
  return 0;
}

int GroupJournal::BeforeChange(size_t member, uint64_t offset, uint64_t size, bool truncate) {
  if (int err = KeepBeforeWrite(member, offset, size, truncate, {})) return err;
  return Settle();
}

int GroupJournal::Write(size_t member, File* file, uint64_t offset, std::span<const uint8_t> data,
                        std::span<const uint8_t> was) {
  if (member >= members_.size() || !members_[member].writable) return file->WriteAt(offset, data);
  if (int err = KeepBeforeHold(member, offset, data.size(), was)) return err;
  Hold(member, file, offset, std::vector<uint8_t>(data.begin(), data.end()));
  return 0;
}

int GroupJournal::Write(size_t member, File* file, uint64_t offset, std::vector<uint8_t>&& data,
                        std::span<const uint8_t> was) {
  if (member >= members_.size() || !members_[member].writable) return file->WriteAt(offset, data);
  if (int err = KeepBeforeHold(member, offset, data.size(), was)) return err;
  Hold(member, file, offset, std::move(data));
  return 0;
}

int GroupJournal::KeepRead(size_t member, uint64_t offset, std::span<const uint8_t> was) {
  return KeepBeforeWrite(member, offset, was.size(), false, was);
}

int GroupJournal::KeepBeforeHold(size_t member, uint64_t offset, uint64_t size,
                                 std::span<const uint8_t> was) {
  // A batch that has grown large is made first: memory stays bounded. (Before this
  // write is taken in, so that a retry after an error takes it in once.)
  if (held_bytes_ > 0 && held_bytes_ + size > kMaxHeldBytes) {
    if (int err = Settle()) return err;
  }
  return KeepBeforeWrite(member, offset, size, false, was);
}

void GroupJournal::Hold(size_t member, File* file, uint64_t offset, std::vector<uint8_t>&& data) {
  held_bytes_ += data.size();
  held_.push_back(HeldWrite{member, file, offset, std::move(data)});
  if (std::find(Unsettled().begin(), Unsettled().end(), this) == Unsettled().end()) {
    Unsettled().push_back(this);
  }
}

int GroupJournal::KeepBeforeWrite(size_t member, uint64_t offset, uint64_t size, bool truncate,
                                  std::span<const uint8_t> was) {
  if (member >= members_.size() || !members_[member].writable) return 0;
  if (!journal_) {
    if (int err = Start()) {
      Abandon();
      return err;
    }
  }
  Member& m = members_[member];
  m.changed = true;
  const uint64_t to = truncate ? m.original_length : std::min(offset + size, m.original_length);
  if (offset >= to) return 0;
  // The member's number among the members with write access, as in the header.
  size_t index = 0;
  for (size_t i = 0; i < member; ++i) index += members_[i].writable ? 1 : 0;
  return Keep(m, index, offset, to, offset, was);
}

int GroupJournal::Commit() {
  if (!journal_) return 0;
  if (int err = Settle()) return err;
  if (int err = Spoil(*journal_)) return err;
  // Committed. The names go; one that a power cut brings back names a spoilt journal.
  for (const Member& m : members_) {
    if (m.named) RemoveIfThere(*files_, m.path + kJournalSuffix);
  }
  journal_.reset();
  pointers_.clear();
  return 0;
}

void GroupJournal::Abandon() {
  // Writes held back are made first (after the flush of their records), so that a group
  // left half way leaves the files as far as it asked, as if it had written at once: the
  // journal stays hot for the next opener either way. A failure here changes nothing,
  // and nothing may leave here: the group may be ending on an exception already.
  if (journal_) {
    try {
      Settle();
    } catch (...) {
    }
  }
  held_.clear();
  held_done_ = 0;
  held_bytes_ = 0;
  Forget(this);
  journal_.reset();
  pointers_.clear();
}

int RecoverHotJournal(FileSystem& files, const std::string& path) {
  const std::string beside = path + kJournalSuffix;
  Entry found;
  if (files.Look(beside, &found) != 0) return 0;  // a name no file can have: none there
  if (found.kind == EntryKind::kAbsent) return 0;  // the usual case: one failed look
  if (found.kind != EntryKind::kFile) return Damaged(beside);

  // Nothing is held while the journal is looked at: its names are read by what they hold,
  // and a second name (a hard link) of a journal held here could not be read. An open
  // refused as busy means its owner still runs, or another opener is rolling it back.
  std::vector<uint8_t> bytes;
  {
    const int err = ReadStart(files, beside, kMaxPointerLength, &bytes);
    if (err == kErrNotFound || err == kErrBusy) return 0;
    if (err == kErrPathAccess || err == kErrBadFileName) return Damaged(beside);
    if (err != 0) return err;
  }
  const Places places(files);
  Reader r(bytes);
  const std::string magic = r.Text(kMagicLength);
  const bool is_pointer =
      magic != kJournalMagic && magic != kPathJournalMagic && magic != kByteSumJournalMagic;
  std::string journal_path;
  std::string pointer_id;
  if (is_pointer) {
    pointer_id = r.Text(kIdLength);
    const std::string named = r.Text(r.Get(2));
    // Torn as it was written: its owner died before changing anything. Only the pointer
    // goes, never the file it names.
    if ((magic != kPointerMagic && magic != kPathPointerMagic) || !r.Checked(0)) {
      return RemoveIfThere(files, beside);
    }
    char place = 0;
    journal_path = magic == kPointerMagic ? places.Path(named, &place)
                                          : places.PathOfAbsolute(named, false, &place);
    // A name outside this terminal's places, or one the file system cannot look at
    // (too long, not permitted): the pointer is what is wrong.
    Entry named_entry;
    if (journal_path.empty() || !EndsWithJournalSuffix(journal_path) ||
        !CleanPath(files, journal_path) || files.Look(journal_path, &named_entry) != 0) {
      return Damaged(beside);
    }
    if (named_entry.kind == EntryKind::kAbsent) return RemoveIfThere(files, beside);  // committed
    if (named_entry.kind != EntryKind::kFile) return Damaged(beside);
  } else {
    journal_path = Absolute(files, beside);
  }

  StoredJournal stored;
  {
    std::unique_ptr<File> f;
    const int err =
        files.Open(journal_path, Access::kRead, Deny::kNone, Disposition::kOpenExisting, &f);
    if (err == kErrBusy) return 0;
    if (err == kErrNotFound || err == kErrPathNotFound) {
      return is_pointer ? RemoveIfThere(files, beside) : 0;  // its group committed
    }
    if (err != 0) return is_pointer ? Damaged(beside) : err;
    // Torn while it was begun (its group changed nothing), or spoilt by a commit: the
    // name found goes (a pointer, or this name of the journal); the journal's other
    // names go when their files are next opened.
    if (ReadHeader(*f, &stored) != Verdict::kWhole) return RemoveIfThere(files, beside);
  }
  if (is_pointer && stored.id != pointer_id) return RemoveIfThere(files, beside);  // stale

  // The journal as its group wrote it: every member named in this terminal's places,
  // the file opened among its named members, and the journal beside its first member.
  if (stored.members.empty() || !stored.members[0].named ||
      !ResolveMembers(files, places, &stored)) {
    return Damaged(beside);
  }
  ChooseTerminalFiles(files, &stored);
  const std::string own = stored.members[0].path + kJournalSuffix;
  const std::string opened = Absolute(files, path);
  if (std::none_of(stored.members.begin(), stored.members.end(),
                   [&](const StoredMember& m) { return m.named && m.path == opened; }) ||
      (is_pointer && journal_path != own)) {
    return Damaged(beside);
  }
  // Every member a plain file or gone, and none the journal by what it holds (a second
  // name of it under a member's name, or a copy). Where the file system tells that two
  // members are one file, that is refused at once (RollBack finds it out otherwise).
  std::vector<Entry> entries(stored.members.size());
  for (size_t i = 0; i < stored.members.size(); ++i) {
    const StoredMember& m = stored.members[i];
    if (m.skip || m.undecided) continue;  // never taken (see below)
    Entry& e = entries[i];
    if (files.Look(m.path, &e) != 0) return Damaged(beside);
    if (e.kind == EntryKind::kAbsent) continue;
    if (e.kind != EntryKind::kFile || files.HeldHere(e)) return Damaged(beside);
    for (size_t k = 0; k < i; ++k) {
      if (e.SameFileAs(entries[k])) return Damaged(beside);
    }
    std::vector<uint8_t> start;
    const int err = ReadStart(files, m.path, stored.header.size(), &start);
    if (err == kErrBusy) return NeverWaitedFor(m) ? Damaged(beside) : kErrBusy;
    if (err == kErrNotFound) continue;
    if (err != 0 || StartsWith(start, stored.header)) return Damaged(beside);
  }

  // Its names: the journal's own (its first member's ".jnl"), and each named member's
  // ".jnl" holding its header or a pointer of its group. The journal found under
  // another name than its own: its own gone means its set-up was cut short (the own
  // name is made first); its own spoilt means it was committed or rolled back, and the
  // name found is a copy left over.
  bool own_there = true;
  if (journal_path != own) {
    Entry e;
    if (files.Look(own, &e) != 0) return Damaged(beside);
    if (e.kind == EntryKind::kAbsent) {
      own_there = false;
    } else {
      if (e.kind != EntryKind::kFile) return Damaged(beside);
      std::vector<uint8_t> own_bytes;
      const int err = ReadStart(files, own, stored.header.size(), &own_bytes);
      if (err == kErrBusy) return 0;
      if (err != 0) return Damaged(beside);
      if (!StartsWith(own_bytes, stored.header)) {
        const bool spoilt =
            own_bytes.size() == stored.header.size() &&
            std::all_of(own_bytes.begin(), own_bytes.begin() + kMagicLength,
                        [](uint8_t b) { return b == 0; }) &&
            std::equal(own_bytes.begin() + kMagicLength, own_bytes.end(),
                       stored.header.begin() + kMagicLength);
        return spoilt ? RemoveIfThere(files, beside) : Damaged(beside);
      }
    }
  }
  // The journal's own name may lie out of reach as well (beside a file of the
  // terminal's directory): decided below as the other names.
  bool set_up_finished = own_there || stored.members[0].undecided;
  bool undecided = stored.members[0].undecided;  // a named member's name may lie out of reach
  bool unnamed_undecided = false;  // a save journal's marks may lie out of reach
  std::vector<std::string> names;  // provably its own, other than `own`
  if (!is_pointer && journal_path != own) names.push_back(beside);
  for (size_t i = 1; i < stored.members.size(); ++i) {
    const StoredMember& m = stored.members[i];
    if (!m.named) {
      unnamed_undecided = unnamed_undecided || m.undecided;
      continue;
    }
    if (m.undecided) {
      undecided = true;
      continue;
    }
    const std::string name = m.path + kJournalSuffix;
    switch (LookAtName(files, name, stored)) {
      case NameHolds::kJournal:
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        break;
      case NameHolds::kBusy:
        return 0;  // held: another opener is rolling it back
      case NameHolds::kOther:
        set_up_finished = false;
        break;
    }
  }

  // Taking the journal, denying everything, proves its owner is gone and that no other
  // opener is at it; what it holds must still be what was read.
  const std::string take = own_there ? own : journal_path;
  std::unique_ptr<File> journal_file;
  {
    const int err = files.Open(take, Access::kReadWrite, Deny::kReadWrite,
                               Disposition::kOpenExisting, &journal_file);
    if (err == kErrBusy || err == kErrNotFound || err == kErrPathNotFound) return 0;
    if (err == kErrPathAccess) return Damaged(beside);
    if (err != 0) return err;
    std::vector<uint8_t> again;
    if (ReadUpTo(*journal_file, 0, stored.header.size(), &again) != 0 ||
        !StartsWith(again, stored.header)) {
      return 0;  // rolled back meanwhile by another opener
    }
  }

  if (set_up_finished && unnamed_undecided) return Damaged(beside);
  if (set_up_finished && undecided) {
    // Every name is here but some of the terminal's directory, whose writer's place is
    // out of reach. Such a name lies beside its file, so it moves with the drive: this
    // terminal's own group without it here was cut short in its set-up and changed
    // nothing, every file standing as the group found it. Another machine's terminal's
    // group may have changed what this terminal cannot see: where anything shows that
    // putting back would change, its names may be there, and nothing is undone or
    // deleted here.
    if (WalkRecords(*journal_file, &stored, nullptr) == Verdict::kDamaged ||
        !AsTheGroupFoundThem(files, stored) || !NothingToPutBack(files, *journal_file, &stored)) {
      return Damaged(beside);
    }
    set_up_finished = false;
  }
  if (!set_up_finished) {
    // The group changes nothing before its set-up is finished and flushed, so a journal
    // without all its names protects nothing, and none of its members need be taken to
    // undo it: its owner's own files may well be held by the owner's next run (the
    // terminal's work file), which must not wait for itself.
    for (const std::string& name : names) RemoveIfThere(files, name);
    if (own_there) RemoveIfThere(files, own);
    return is_pointer ? RemoveIfThere(files, beside) : 0;
  }
  if (WalkRecords(*journal_file, &stored, nullptr) == Verdict::kDamaged ||
      !MayRollBack(files, stored)) {
    return Damaged(beside);
  }
  return RollBack(files, *journal_file, stored, names, own, beside);
}

void SetJournalRoots(JournalRoots roots) {
  Roots().set = true;
  Roots().roots = std::move(roots);
}

void SetJournalDataDirectory(const std::string& dir) {
  Roots().set = true;
  Roots().roots.data_dir = dir;
}

void AddJournalDriveFile(const std::string& path) {
  Roots().set = true;
  Roots().roots.drive_files.push_back(path);
}

void ForgetJournalRootsForTest() { Roots() = RootsState{}; }

std::string JournalNamePath(FileSystem& files, const std::string& name) {
  char place = 0;
  std::string path = Places(files).Path(name.substr(0, name.find(kHintSeparator)), &place);
  return !path.empty() && CleanPath(files, path) ? path : std::string();
}

}  // namespace platform
