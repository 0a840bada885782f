#include "platform/group_journal.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstring>
#include <set>
#include <system_error>
#include <thread>

#include "platform/run_error.h"
#include "platform/shared_file.h"

namespace platform {
namespace {

constexpr char kJournalMagic[] = "TOKAJNL2";
// Journals written before the undo records had RecordChecksum: their records end in the
// JournalChecksum of the whole record. Still read (and rolled back) as they stand.
constexpr char kByteSumJournalMagic[] = "TOKAJNL1";
constexpr char kPointerMagic[] = "TOKAJPT1";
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

// The checksum that ends an undo record (its 16-byte head, then `size` bytes of data):
// four independent lanes over 8-byte words take the data some ten times as fast as the
// byte-at-a-time JournalChecksum, which a record of megabytes (the records moved on for
// an insert) would otherwise spend longer on than on the disk. Seeded by the head, so a
// record's data is tied to its place.
uint32_t RecordChecksum(const uint8_t* head, const uint8_t* data, size_t size) {
  const uint64_t seed = JournalChecksum(head, kRecordHeadLength);
  uint64_t a = seed + kMul1 + kMul2, b = seed + kMul2, c = seed, d = seed - kMul1;
  size_t i = 0;
  for (; i + 32 <= size; i += 32) {
    a = Mix(a, Load64(data + i));
    b = Mix(b, Load64(data + i + 8));
    c = Mix(c, Load64(data + i + 16));
    d = Mix(d, Load64(data + i + 24));
  }
  uint64_t h = seed ^ static_cast<uint64_t>(size);
  for (uint64_t lane : {a, b, c, d}) h = Mix(h, lane);
  for (; i < size; ++i) h = Mix(h, data[i]);
  h ^= h >> 33;
  h *= kMul2;
  h ^= h >> 29;
  return static_cast<uint32_t>(h ^ (h >> 32));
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

// `path` as another terminal can find it: prefixed with the current directory unless
// it is absolute (or the file system has no current directory to speak of).
std::string Absolute(FileSystem& files, const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::string cwd;
  if (files.CurrentDirectory(&cwd) != 0 || cwd.empty()) return path;
  return cwd + (cwd.back() == '/' ? "" : "/") + path;
}

int ReadAll(File& f, std::vector<uint8_t>* out) {
  uint64_t size = 0;
  if (int err = f.Size(&size)) return err;
  out->assign(size, 0);
  size_t n = 0;
  if (int err = f.ReadAt(0, *out, &n)) return err;
  out->resize(n);
  return 0;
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
// name of its own (OpenRequest::unnamed).
constexpr uint64_t kUnnamedBit = 0x8000;

struct StoredMember {
  std::string path;
  uint64_t original_length = 0;
  bool named = true;
};

struct StoredJournal {
  std::string id;
  std::vector<StoredMember> members;
  struct Undo {
    uint32_t member;
    uint64_t offset;
    std::vector<uint8_t> bytes;
  };
  std::vector<Undo> undo;
};

// False when the header is torn (the group changed nothing yet).
bool ParseJournal(const std::vector<uint8_t>& bytes, StoredJournal* out) {
  Reader r(bytes);
  const std::string magic = r.Text(kMagicLength);
  if (magic != kJournalMagic && magic != kByteSumJournalMagic) return false;
  const bool record_sums = magic == kJournalMagic;
  out->id = r.Text(kIdLength);
  const uint64_t count = r.Get(4);
  for (uint64_t i = 0; i < count && !r.bad(); ++i) {
    StoredMember m;
    const uint64_t length = r.Get(2);
    m.named = (length & kUnnamedBit) == 0;
    m.path = r.Text(length & ~kUnnamedBit);
    m.original_length = r.Get(8);
    out->members.push_back(m);
  }
  if (!r.Checked(0)) return false;
  for (;;) {
    const size_t from = r.at();
    StoredJournal::Undo u;
    u.member = static_cast<uint32_t>(r.Get(4));
    u.offset = r.Get(8);
    const uint64_t n = r.Get(4);
    if (r.bad() || n > bytes.size()) break;
    const std::string data = r.Text(n);
    const bool whole =
        record_sums
            ? !r.bad() && r.Get(4) == RecordChecksum(bytes.data() + from,
                                                     bytes.data() + from + kRecordHeadLength, n)
            : r.Checked(from);
    if (!whole || r.bad() || u.member >= out->members.size()) break;  // torn: never acted on
    u.bytes.assign(data.begin(), data.end());
    out->undo.push_back(std::move(u));
  }
  return true;
}

// Whether `name` is a name of the journal of group `id`, which the caller holds denying
// everything: a second name of it cannot be opened (one file, one set of markers); a
// pointer to it, or a copy of it, carries the group's id.
bool NamesJournal(FileSystem& files, const std::string& name, const std::string& id) {
  std::unique_ptr<File> f;
  const int err = files.Open(name, Access::kRead, Deny::kNone, Disposition::kOpenExisting, &f);
  if (err == kErrBusy) return true;
  if (err != 0) return false;
  std::vector<uint8_t> bytes;
  if (ReadAll(*f, &bytes) != 0) return false;
  Reader r(bytes);
  const std::string magic = r.Text(kMagicLength);
  return (magic == kPointerMagic || magic == kJournalMagic || magic == kByteSumJournalMagic) &&
         r.Text(kIdLength) == id;
}

// Whether the group of a hot journal finished its set-up: every member that was to have
// a ".jnl" name has it. The group changes nothing before its set-up is finished and
// flushed, so a journal without all its names protects nothing, and none of its members
// need be taken to undo it: its owner's own files may well be held by the owner's next
// run (the terminal's work file), which must not wait for itself.
bool SetUpFinished(FileSystem& files, const StoredJournal& j) {
  for (const StoredMember& m : j.members) {
    if (m.named && !NamesJournal(files, m.path + kJournalSuffix, j.id)) return false;
  }
  return true;
}

// Deletes the names of a journal whose set-up was cut short (those that are its own),
// then the journal.
int Discard(FileSystem& files, const std::string& found, const StoredJournal& j) {
  for (const StoredMember& m : j.members) {
    const std::string name = m.path + kJournalSuffix;
    if (name != found && m.named && NamesJournal(files, name, j.id)) RemoveIfThere(files, name);
  }
  return RemoveIfThere(files, found);
}

// Puts the files of a hot journal back as they were before its group wrote, then
// spoils the journal (`journal`, held by the caller, found under the name `found`) and
// deletes its names.
int RollBack(FileSystem& files, File& journal, const std::string& found,
             const StoredJournal& j) {
  std::vector<std::unique_ptr<File>> held(j.members.size());
  for (size_t i = 0; i < j.members.size(); ++i) {
    const int err = files.Open(j.members[i].path, Access::kReadWrite, Deny::kWrite,
                               Disposition::kOpenExisting, &held[i]);
    if (err == kErrNotFound || err == kErrPathNotFound) continue;  // nothing of it to undo
    if (err != 0) return err;  // busy: the caller tries again later
  }
  for (auto u = j.undo.rbegin(); u != j.undo.rend(); ++u) {
    if (held[u->member]) {
      if (int err = held[u->member]->WriteAt(u->offset, u->bytes)) return err;
    }
  }
  for (size_t i = 0; i < j.members.size(); ++i) {
    if (!held[i]) continue;
    uint64_t size = 0;
    if (int err = held[i]->Size(&size)) return err;
    if (size > j.members[i].original_length) {
      if (int err = held[i]->Truncate(j.members[i].original_length)) return err;
    }
    if (int err = held[i]->Sync()) return err;
    if (j.members[i].original_length == 0) {
      held[i].reset();
      if (int err = RemoveIfThere(files, j.members[i].path)) return err;  // the group made it
    }
  }
  // Spoilt, the journal protects nothing: any name of it left by a crash from here on
  // is deleted by its next opener.
  if (int err = Spoil(journal)) return err;
  for (const StoredMember& m : j.members) RemoveIfThere(files, m.path + kJournalSuffix);
  return RemoveIfThere(files, found);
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

uint32_t JournalChecksum(const uint8_t* data, size_t size) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < size; ++i) {
    h ^= data[i];
    h *= 16777619u;
  }
  return h;
}

GroupJournal::GroupJournal(FileSystem* files, const std::vector<OpenRequest>& requests,
                           std::vector<File*> opened)
    : files_(files) {
  for (size_t i = 0; i < requests.size(); ++i) {
    Member m;
    m.path = Absolute(*files, requests[i].path);
    m.file = i < opened.size() ? opened[i] : nullptr;
    m.writable = requests[i].access != Access::kRead && m.file != nullptr;
    m.unnamed = requests[i].unnamed;
    if (m.writable && journal_path_.empty()) journal_path_ = m.path + kJournalSuffix;
    members_.push_back(std::move(m));
  }
}

GroupJournal::~GroupJournal() { Forget(this); }

int GroupJournal::Start() {
  id_ = NewId();
  std::vector<uint8_t> header;
  PutBytes(&header, kJournalMagic, kMagicLength);
  PutBytes(&header, id_.data(), kIdLength);
  std::vector<Member*> written;
  for (Member& m : members_) {
    if (m.writable) written.push_back(&m);
  }
  Put(&header, written.size(), 4);
  for (Member* m : written) {
    if (int err = m->file->Size(&m->original_length)) return err;
    if (m->path.size() >= kUnnamedBit) return kErrBadFileName;
    const bool unnamed = m->unnamed && m->path + kJournalSuffix != journal_path_;
    Put(&header, m->path.size() | (unnamed ? kUnnamedBit : 0), 2);
    PutBytes(&header, m->path.data(), m->path.size());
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
    Put(&pointer, journal_path_.size(), 2);
    PutBytes(&pointer, journal_path_.data(), journal_path_.size());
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

  for (const auto& [s, e] : gaps) {
    std::span<const uint8_t> original;
    std::vector<uint8_t> read;
    if (s >= was_at && e <= was_at + was.size()) {  // the caller read it: no second read
      original = was.subspan(static_cast<size_t>(s - was_at), static_cast<size_t>(e - s));
    } else {
      read.resize(e - s);
      size_t n = 0;
      int err = m.file->ReadAt(s, read, &n);
      if (err == kErrBadFileMode) {  // opened for writing only: read it beside
        std::unique_ptr<File> reader;
        err = files_->Open(m.path, Access::kRead, Deny::kNone, Disposition::kOpenExisting, &reader);
        if (err == 0) err = reader->ReadAt(s, read, &n);
      }
      if (err != 0) return err;
      read.resize(n);
      original = read;
    }
    if (int err = AddRecord(index, s, original)) return err;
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
  if (!files.Exists(beside)) return 0;  // the usual case: one failed look

  std::vector<uint8_t> bytes;
  {
    std::unique_ptr<File> f;
    int err = files.Open(beside, Access::kRead, Deny::kNone, Disposition::kOpenExisting, &f);
    // Held: its owner still runs (or another opener is rolling it back). Gone: done.
    if (err == kErrNotFound || err == kErrBusy) return 0;
    if (err == 0) err = ReadAll(*f, &bytes);
    if (err != 0) return err;
  }
  std::string journal_path = Absolute(files, beside);
  std::string pointer_id;
  Reader r(bytes);
  const std::string magic = r.Text(kMagicLength);
  const bool is_pointer = magic != kJournalMagic && magic != kByteSumJournalMagic;
  if (is_pointer) {
    pointer_id = r.Text(kIdLength);
    journal_path = r.Text(r.Get(2));
    // Torn as it was written: its owner died before changing anything.
    if (magic != kPointerMagic || !r.Checked(0)) return RemoveIfThere(files, beside);
  }

  // Taking the journal, denying everything, proves its owner is gone.
  std::unique_ptr<File> journal;
  int err = files.Open(journal_path, Access::kReadWrite, Deny::kReadWrite,
                       Disposition::kOpenExisting, &journal);
  if (err == kErrBusy) return 0;  // the owner still runs (or another opener rolls back)
  if (err == kErrNotFound || err == kErrPathNotFound) {
    return is_pointer ? RemoveIfThere(files, beside) : 0;  // its group committed
  }
  if (err != 0) return err;
  if (int e = ReadAll(*journal, &bytes)) return e;
  StoredJournal stored;
  if (!ParseJournal(bytes, &stored)) {
    // Torn while it was begun (its group changed nothing), or spoilt by a commit.
    if (is_pointer) RemoveIfThere(files, beside);
    return RemoveIfThere(files, journal_path);
  }
  if (is_pointer && stored.id != pointer_id) return RemoveIfThere(files, beside);
  if (!SetUpFinished(files, stored)) {
    if (is_pointer) RemoveIfThere(files, beside);
    return Discard(files, journal_path, stored);
  }
  if (int e = RollBack(files, *journal, journal_path, stored)) return e;
  return is_pointer ? RemoveIfThere(files, beside) : 0;
}

}  // namespace platform
