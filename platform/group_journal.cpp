#include "platform/group_journal.h"

#include <sys/random.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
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

constexpr char kJournalMagic[] = "TOKAJNL4";
// Journals of earlier builds begin "TOKAJNL1" to "TOKAJNL3", their pointers "TOKAJPT1"
// (a "TOKAJNL3" journal's pointers were "TOKAJPT2", as now): their groups could span
// places that another terminal cannot reach, so none is undone here; each is named in
// the box as an earlier build's journal, for that build to undo. Another digit after
// "TOKAJNL" is no journal any build writes: damaged.
constexpr char kJournalMagicStem[] = "TOKAJNL";
constexpr char kEarliestBuildDigit = '1';
constexpr char kEarlierPointerMagic[] = "TOKAJPT1";
constexpr char kPointerMagic[] = "TOKAJPT2";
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

// In the header, the top bits of a member's name length: one that says the member was
// there before the group opened it (an empty file is put back empty, not removed); one
// that no journal of this build sets.
constexpr uint64_t kReservedBit = 0x8000;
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
  std::string name;  // as stored: its place's letter and its path there
  std::string path;  // where it is on this terminal (ResolveMembers)
  char place = 0;    // the place it lies in
  uint64_t original_length = 0;
  bool existed = false;
};

struct StoredJournal {
  std::string id;
  std::vector<uint8_t> header;  // its bytes, with the magic whole (HeaderIn)
  std::vector<StoredMember> members;
  uint64_t records_at = 0;   // where the undo records begin
  uint64_t records_end = 0;  // where the last whole one ends
  int error = 0;  // of a write that put bytes back
};

// What a look at a journal or pointer found.
enum class Verdict { kWhole, kSpoilt, kTorn, kDamaged, kEarlierBuild };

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

// How the magic at the start of `bytes` stands: whole; spoilt by a commit or a rollback
// (zeroed, or part of it where a kill tore that write, the rest as written and flushed
// long before); or neither.
enum class Magic { kWhole, kSpoilt, kNeither };
Magic MagicOf(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < kMagicLength) return Magic::kNeither;
  bool zeroed = false;
  for (size_t i = 0; i < kMagicLength; ++i) {
    if (bytes[i] == 0) {
      zeroed = true;
    } else if (bytes[i] != static_cast<uint8_t>(kJournalMagic[i])) {
      return Magic::kNeither;
    }
  }
  return zeroed ? Magic::kSpoilt : Magic::kWhole;
}

// The header of the journal open in `f`. kTorn for one torn as it was begun (its group
// changed nothing); kSpoilt for one spoilt by a commit or a rollback: nothing to undo.
// kEarlierBuild for a journal of an earlier build; kDamaged for a header no build writes.
Verdict ReadHeader(File& f, StoredJournal* out) {
  std::vector<uint8_t> bytes;
  if (ReadUpTo(f, 0, kMaxHeaderLength, &bytes) != 0) return Verdict::kTorn;
  const bool spoilt = MagicOf(bytes) == Magic::kSpoilt;
  if (spoilt) std::copy(kJournalMagic, kJournalMagic + kMagicLength, bytes.begin());
  Reader r(bytes);
  const std::string magic = r.Text(kMagicLength);
  if (magic != kJournalMagic) {
    constexpr size_t kStem = sizeof kJournalMagicStem - 1;
    if (magic.compare(0, kStem, kJournalMagicStem) != 0) return Verdict::kTorn;
    return magic[kStem] >= kEarliestBuildDigit && magic[kStem] < kJournalMagic[kStem]
               ? Verdict::kEarlierBuild
               : Verdict::kDamaged;
  }
  out->id = r.Text(kIdLength);
  const uint64_t count = r.Get(4);
  if (count > kMaxMembers) return Verdict::kTorn;
  bool reserved = false;
  for (uint64_t i = 0; i < count && !r.bad(); ++i) {
    StoredMember m;
    const uint64_t length = r.Get(2);
    reserved = reserved || (length & kReservedBit) != 0;
    m.existed = (length & kExistedBit) != 0;
    m.name = r.Text(length & ~(kReservedBit | kExistedBit));
    m.original_length = r.Get(8);
    out->members.push_back(m);
  }
  if (!r.Checked(0)) return Verdict::kTorn;
  if (reserved) return spoilt ? Verdict::kTorn : Verdict::kDamaged;
  out->records_at = r.at();
  out->header.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(r.at()));
  return spoilt ? Verdict::kSpoilt : Verdict::kWhole;
}

// What the first bytes of a file hold of the journal `j`: its header whole, its header
// spoilt, or neither. Every name of one journal holds the same header past the magic,
// whichever of them a commit or a rollback spoilt: where the names are one file (hard
// links) they are spoilt together; where a copy made each a file of its own, a rollback
// cut short leaves the journal's own name spoilt, or torn in its magic, and the others
// whole.
enum class Holds { kWhole, kSpoilt, kNeither };
Holds HeaderIn(const std::vector<uint8_t>& bytes, const StoredJournal& j) {
  if (bytes.size() < j.header.size() ||
      !std::equal(j.header.begin() + kMagicLength, j.header.end(), bytes.begin() + kMagicLength)) {
    return Holds::kNeither;
  }
  switch (MagicOf(bytes)) {
    case Magic::kWhole:
      return Holds::kWhole;
    case Magic::kSpoilt:
      return Holds::kSpoilt;
    case Magic::kNeither:
      break;
  }
  return Holds::kNeither;
}

// Walks the undo records of `j` (open in `f`) from the header on. Checking
// (`put_back` null): sets records_end after the last whole record; a whole record that
// cannot be applied (a member out of range, bytes beyond what the member held) makes
// the journal kDamaged. A record that is not whole was being written when its owner
// died, and the change it protects was never made: it and anything after it are left.
// Putting back: writes each record's bytes into `put_back[member]` (null where the
// member is gone), up to records_end.
Verdict WalkRecords(File& f, StoredJournal* j, const std::vector<std::unique_ptr<File>>* put_back) {
  uint64_t size = 0;
  if (f.Size(&size) != 0) return Verdict::kTorn;
  const uint64_t end = put_back != nullptr ? j->records_end : size;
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
      if (put_back == nullptr) {
        sum.Add(piece.data(), piece.size());
      } else if (File* target = applicable ? (*put_back)[member].get() : nullptr) {
        if (int err = target->WriteAt(offset + done, piece)) {
          j->error = err;
          return Verdict::kTorn;
        }
      }
      done += want;
    }
    if (put_back == nullptr) {
      std::vector<uint8_t> stored;
      if (ReadUpTo(f, at + kRecordHeadLength + n, 4, &stored) != 0 || stored.size() != 4) break;
      Reader sr(stored);
      if (sr.Get(4) != sum.Finish()) break;  // torn
      if (!applicable) return Verdict::kDamaged;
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
// The same for one of an earlier build, which only that build undoes.
int OfEarlierBuild(const std::string& name) {
  NoteDamagedFile(name, Damage::kEarlierBuild);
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

// Whether a journal's place letter is one of the shop's shared places (the data
// directory, set-up's drive files), which every terminal reaches; the terminal's own
// directory is the other kind. A group's files are all of one kind.
bool IsSharedPlace(char place) { return place != kTerminalPlace; }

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
  // the places.
  std::string Name(const std::string& path) const {
    if (open_) return kDataPlace + path;
    // The shared places first: a company directory or a drive may lie inside the
    // terminal's directory (a first installation's DATA folder).
    if (Below(data_, path)) return kDataPlace + path.substr(data_.size());
    if (IsDriveFile(path)) return kDrivePlace + path.substr(drive_.size());
    if (Below(terminal_, path)) return kTerminalPlace + path.substr(terminal_.size());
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
      if (p != kDataPlace) return {};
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
// places, is not already its resolved path, is a journal by its name, or is named
// twice, or when the members are not all of one kind of place (shared, or the
// terminal's own).
bool ResolveMembers(FileSystem& files, const Places& places, StoredJournal* j) {
  for (size_t i = 0; i < j->members.size(); ++i) {
    StoredMember& m = j->members[i];
    m.path = places.Path(m.name, &m.place);
    if (m.path.empty() || !CleanPath(files, m.path) || EndsWithJournalSuffix(m.path)) {
      return false;
    }
    if (IsSharedPlace(m.place) != IsSharedPlace(j->members[0].place)) return false;
    for (size_t k = 0; k < i; ++k) {
      if (j->members[k].path == m.path) return false;
    }
  }
  return true;
}

// What stands at a ".jnl" name (a member's, or the journal's own), as far as journal `j`
// is concerned: the journal whole (a second name or a copy of it, or a pointer of its
// group), the journal spoilt, something else, or a file held by another open.
enum class NameHolds { kJournal, kSpoilt, kOther, kBusy };
NameHolds LookAtName(FileSystem& files, const std::string& name, const StoredJournal& j) {
  Entry e;
  if (files.Look(name, &e) != 0 || e.kind != EntryKind::kFile) return NameHolds::kOther;
  std::vector<uint8_t> bytes;
  const int err =
      ReadStart(files, name, std::max<uint64_t>(j.header.size(), kMaxPointerLength), &bytes);
  if (err == kErrBusy) return NameHolds::kBusy;
  if (err != 0) return NameHolds::kOther;
  switch (HeaderIn(bytes, j)) {
    case Holds::kWhole:
      return NameHolds::kJournal;
    case Holds::kSpoilt:
      return NameHolds::kSpoilt;
    case Holds::kNeither:
      break;
  }
  // A pointer of the group naming its journal.
  bytes.resize(std::min<size_t>(bytes.size(), kMaxPointerLength));
  Reader r(bytes);
  const std::string magic = r.Text(kMagicLength);
  const std::string id = r.Text(kIdLength);
  const std::string named = r.Text(r.Get(2));
  return magic == kPointerMagic && id == j.id && r.Checked(0) &&
                 named == j.members[0].name + kJournalSuffix
             ? NameHolds::kJournal
             : NameHolds::kOther;
}

// The journal `j`, found under the name `found` and spoilt there or under its own name
// (its group committed or rolled back), protects nothing: every name of it a crash left
// goes, so that none lingers beside a file no one opens again soon (a log whose stage
// was done). Each member's ".jnl" that holds its header, whole or spoilt, or a pointer of
// its group; then `found`; its own name last, where it holds the journal spoilt, so that
// a crash on the way leaves that name to lead the next opener to the rest.
int ForgetEndedJournal(FileSystem& files, const Places& places, StoredJournal& j,
                       const std::string& found) {
  const std::string found_here = Absolute(files, found);
  std::string own;
  if (!j.members.empty() && ResolveMembers(files, places, &j)) {
    own = j.members[0].path + kJournalSuffix;
    for (size_t i = 1; i < j.members.size(); ++i) {
      const std::string name = j.members[i].path + kJournalSuffix;
      if (name == found_here || name == own) continue;
      const NameHolds holds = LookAtName(files, name, j);
      if (holds == NameHolds::kJournal || holds == NameHolds::kSpoilt) RemoveIfThere(files, name);
    }
  }
  if (found_here != own) {
    if (int err = RemoveIfThere(files, found)) return err;
  }
  if (own.empty() || LookAtName(files, own, j) != NameHolds::kSpoilt) return 0;
  return RemoveIfThere(files, own);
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
    const int err = files.Open(j.members[i].path, Access::kReadWrite, Deny::kWrite,
                               Disposition::kOpenExisting, &held[i]);
    if (err == kErrNotFound || err == kErrPathNotFound) continue;  // nothing of it to undo
    // A file of the terminal's own directory that another program holds is held for
    // that program's whole run (its work file): never waited for.
    if (err == kErrBusy && !IsSharedPlace(j.members[i].place)) return Damaged(found);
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

std::string NewUniqueId() { return NewId(); }

std::string NewSecret() {
  std::string secret(16, '\0');
  size_t got = 0;
  while (got < secret.size()) {
    const ssize_t n = ::getrandom(secret.data() + got, secret.size() - got, 0);
    if (n > 0) {
      got += static_cast<size_t>(n);
    } else if (errno != EINTR) {
      // No random source (a kernel before getrandom): the id, unique though guessable.
      return NewId();
    }
  }
  return secret;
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
    m.existed = i >= existed.size() || existed[i];
    if (m.writable) {
      if (!places) places.emplace(*files);
      // Named as its place, which every terminal resolves for itself; empty where it lies
      // in none (Start refuses to journal it).
      m.name = places->Name(m.path);
      if (journal_path_.empty()) {
        journal_path_ = m.path + kJournalSuffix;
        journal_name_ = m.name + kJournalSuffix;
        id_ = NewId();
      }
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
  // A file that lies in none of this terminal's places is never journaled, nor a group
  // whose files lie in both kinds of place (the shop's shared places and the terminal's
  // own directory), which no one terminal could be sure to undo whole: refused before
  // anything is written.
  for (Member* m : written) {
    if (m->name.empty() || IsSharedPlace(m->name[0]) != IsSharedPlace(written[0]->name[0])) {
      return kErrPathAccess;
    }
    if (m->name.size() > kMaxPathLength) return kErrBadFileName;
  }
  for (Member* m : written) {
    if (int err = m->file->Size(&m->original_length)) return err;
    Put(&header, m->name.size() | (m->existed ? kExistedBit : 0), 2);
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

  // Every file the group may change gets its name now. The journal, any pointers and each directory that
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
  // A pointer by its magic's stem; anything else is read as a journal (whole, spoilt,
  // torn, or of an earlier build).
  const bool is_pointer = magic.compare(0, 7, kPointerMagic, 7) == 0;
  std::string journal_path;
  std::string pointer_id;
  if (is_pointer) {
    pointer_id = r.Text(kIdLength);
    const std::string named = r.Text(r.Get(2));
    // Torn as it was written: its owner died before changing anything. Only the pointer
    // goes, never the file it names. A pointer of an earlier build names its journal as
    // that build did: named in the box as that build's.
    if (!r.Checked(0)) return RemoveIfThere(files, beside);
    if (magic == kEarlierPointerMagic) return OfEarlierBuild(beside);
    if (magic != kPointerMagic) return Damaged(beside);
    char place = 0;
    journal_path = places.Path(named, &place);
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
    switch (ReadHeader(*f, &stored)) {
      case Verdict::kWhole:
        break;
      case Verdict::kSpoilt:
        // Committed or rolled back, its names left by a crash. (Its own name spoilt
        // first, a name found spoilt beside its own name whole is no name of it.)
        if (ResolveMembers(files, places, &stored)) {
          const std::string own = stored.members[0].path + kJournalSuffix;
          if (own != Absolute(files, beside) &&
              LookAtName(files, own, stored) == NameHolds::kJournal) {
            return Damaged(beside);
          }
        }
        return ForgetEndedJournal(files, places, stored, beside);
      case Verdict::kTorn:
        return RemoveIfThere(files, beside);
      case Verdict::kDamaged:
        return Damaged(beside);
      case Verdict::kEarlierBuild:
        return OfEarlierBuild(beside);
    }
  }
  if (is_pointer && stored.id != pointer_id) return RemoveIfThere(files, beside);  // stale

  // The journal as its group wrote it: every member named in this terminal's places,
  // all of one kind, the file opened among them, and the journal beside its first.
  if (stored.members.empty() || !ResolveMembers(files, places, &stored)) return Damaged(beside);
  const std::string own = stored.members[0].path + kJournalSuffix;
  const std::string opened = Absolute(files, path);
  if (std::none_of(stored.members.begin(), stored.members.end(),
                   [&](const StoredMember& m) { return m.path == opened; }) ||
      (is_pointer && journal_path != own)) {
    return Damaged(beside);
  }
  // Every member a plain file or gone, not held by this process (its open would wait on
  // itself for ever), and none the journal by what it holds (a second name of it under
  // a member's name, or a copy, whole or spoilt). Where the file system tells that two
  // members are one file, that is refused at once (RollBack finds it out otherwise).
  std::vector<Entry> entries(stored.members.size());
  for (size_t i = 0; i < stored.members.size(); ++i) {
    const StoredMember& m = stored.members[i];
    Entry& e = entries[i];
    if (files.Look(m.path, &e) != 0) return Damaged(beside);
    if (e.kind == EntryKind::kAbsent) continue;
    if (e.kind != EntryKind::kFile || files.HeldHere(e)) return Damaged(beside);
    for (size_t k = 0; k < i; ++k) {
      if (e.SameFileAs(entries[k])) return Damaged(beside);
    }
    std::vector<uint8_t> start;
    const int err = ReadStart(files, m.path, stored.header.size(), &start);
    if (err == kErrBusy) return IsSharedPlace(m.place) ? kErrBusy : Damaged(beside);
    if (err == kErrNotFound) continue;
    if (err != 0 || HeaderIn(start, stored) != Holds::kNeither) return Damaged(beside);
  }

  // Its names: the journal's own (its first member's ".jnl"), and each member's ".jnl"
  // holding its header or a pointer of its group. The journal found under another name
  // than its own: its own gone means its set-up was cut short (the own name is made
  // first); its own spoilt (torn in its magic where a kill tore that write) means it was
  // committed or rolled back, and the name found is a copy left over, as may be others.
  bool own_there = true;
  {
    Entry e;
    if (files.Look(own, &e) != 0) return Damaged(beside);
    if (e.kind == EntryKind::kAbsent) {
      own_there = false;
    } else if (journal_path != own) {
      if (e.kind != EntryKind::kFile) return Damaged(beside);
      std::vector<uint8_t> own_bytes;
      const int err = ReadStart(files, own, stored.header.size(), &own_bytes);
      if (err == kErrBusy) return 0;
      if (err != 0) return Damaged(beside);
      switch (HeaderIn(own_bytes, stored)) {
        case Holds::kWhole:
          break;
        case Holds::kSpoilt:
          return ForgetEndedJournal(files, places, stored, beside);
        case Holds::kNeither:
          if (MagicOf(own_bytes) != Magic::kSpoilt) return Damaged(beside);
          // An earlier group's journal, done with, whose removal a power cut took back
          // while it kept a later name of this group: this group's own name was never
          // made for good, so its set-up never finished (below).
          own_there = false;
          break;
      }
    }
  }
  bool set_up_finished = own_there;
  std::vector<std::string> names;  // provably its own, other than `own`
  if (!is_pointer && journal_path != own) names.push_back(beside);
  for (size_t i = 1; i < stored.members.size(); ++i) {
    const std::string name = stored.members[i].path + kJournalSuffix;
    switch (LookAtName(files, name, stored)) {
      case NameHolds::kJournal:
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        break;
      case NameHolds::kSpoilt:
        // Spoilt only after its own name: beside its own name whole, no name of it.
        if (own_there) return Damaged(beside);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        set_up_finished = false;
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
        HeaderIn(again, stored) != Holds::kWhole) {
      return 0;  // rolled back meanwhile by another opener
    }
  }

  if (!set_up_finished) {
    // The group changes nothing before its set-up is finished and flushed, so a journal
    // without all its names protects nothing, and none of its members need be taken to
    // undo it.
    for (const std::string& name : names) RemoveIfThere(files, name);
    if (own_there) RemoveIfThere(files, own);
    return is_pointer ? RemoveIfThere(files, beside) : 0;
  }
  if (WalkRecords(*journal_file, &stored, nullptr) == Verdict::kDamaged) return Damaged(beside);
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

}  // namespace platform
