#include "platform/staged_save.h"

#include <algorithm>

#include "platform/dos_path.h"
#include "platform/env.h"
#include "platform/group_journal.h"
#include "platform/run_error.h"

namespace platform {
namespace {

constexpr char kMagic[] = "TOKASAV2";
// The journal of an earlier build, whose payload it kept itself: never acted on here.
constexpr char kEarlierMagic[] = "TOKASAVE";
constexpr char kVoucherMagic[] = "TOKAVCH1";
constexpr size_t kMagicLength = 8;
// An installation's voucher at its end: whole still, its journal about to go. Only the
// magic's last byte changes (one byte, which no kill or power cut tears), and the
// checksum is of the voucher as it was begun.
constexpr char kEndingMagic[] = "TOKAVCHE";
constexpr size_t kEndingAt = kMagicLength - 1;
constexpr size_t kHeaderLength = 20;
constexpr size_t kMarkLength = 16;
// Far more than the marks of every stage, each stage marked many times.
constexpr uint64_t kMaxMarksLength = 64 * 1024 * kMarkLength;
constexpr size_t kPayloadAt = kHeaderLength;
constexpr uint64_t kMaxCompanyLength = 0xFFFF;

void Put(std::string* out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(v >> (8 * i)));
}

uint64_t Get(const std::string& in, size_t* at, int bytes, bool* bad) {
  if (*bad || *at + static_cast<size_t>(bytes) > in.size()) {
    *bad = true;
    return 0;
  }
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(in[*at + i])) << (8 * i);
  *at += static_cast<size_t>(bytes);
  return v;
}

std::string Take(const std::string& in, size_t* at, uint64_t length, bool* bad) {
  if (*bad || length > in.size() - *at) {
    *bad = true;
    return {};
  }
  std::string s = in.substr(*at, static_cast<size_t>(length));
  *at += static_cast<size_t>(length);
  return s;
}

uint32_t Sum(const std::string& bytes, size_t from, size_t size) {
  return JournalChecksum(reinterpret_cast<const uint8_t*>(bytes.data()) + from, size);
}

std::span<const uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

enum class Whole { kNone, kRead, kTooLong };

// The whole of `path` when it is there and at most `bound` bytes long.
Whole ReadWhole(const std::string& path, uint64_t bound, std::string* bytes) {
  bytes->clear();
  if (!FileExists(path)) return Whole::kNone;
  SharedFile f = SharedFile::Open(path, Access::kRead, Deny::kWrite);
  if (!f.is_open()) return Whole::kNone;
  const uint64_t size = f.Size();
  if (size > bound) return Whole::kTooLong;
  bytes->resize(static_cast<size_t>(size));
  f.ReadAt(0, std::span<uint8_t>(reinterpret_cast<uint8_t*>(bytes->data()), bytes->size()));
  return Whole::kRead;
}

void RemoveDurably(const std::string& path) {
  RemoveFile(path);
  SyncDirectoryOf(path);
}

void Damaged(const std::string& path, Damage damage = Damage::kDamaged) {
  NoteDamagedFile(path, damage);
  RaiseRunError(kErrFileDamaged);
}

}  // namespace

std::string StagedSave::Company() const {
  const std::string dir = DirectoryOf(path_);
  const std::string dos = DosDirectoryOf(dir.empty() ? "." : dir);
  return dos.empty() ? dir : dos;
}

void StagedSave::Clear() {
  ending_ = false;
  id_.clear();
  tokens_.clear();
  payload_.clear();
  for (Stage& s : stages_) s = Stage{};
}

StagedSave::Found StagedSave::Find() {
  // The group of a stage cut short is rolled back first (the journal is one of its
  // files, with its ".jnl" beside it like any other), taking its mark away: only then
  // do the marks say which stages are in the files.
  RunThroughHandler([&] { return RecoverHotJournal(*TheEnv().files, path_); });
  found_ = Read();
  return found_;
}

bool StagedSave::Load() {
  bool earlier = false;
  const Found found = Find();
  if (found == Found::kForeign) {
    std::string head;
    {
      SharedFile f;
      if (SharedFile::TryOpen(path_, Access::kRead, Deny::kNone, Disposition::kOpenExisting, &f) == 0) {
        head.resize(kMagicLength);
        f.ReadAt(0, std::span<uint8_t>(reinterpret_cast<uint8_t*>(head.data()), head.size()));
      }
    }
    earlier = head == kEarlierMagic;
    Damaged(path_, earlier ? Damage::kEarlierBuild : Damage::kDamaged);
  }
  return found == Found::kOwn;
}

StagedSave::Found StagedSave::Read() {
  Clear();
  // The voucher: what this terminal's folder holds of a save of its own.
  std::string v;
  const uint64_t voucher_bound =
      kMagicLength + kIdLength + 2 + kMaxCompanyLength + kMaxStages * kTokenLength + 4 + kMaxPayloadLength + 4;
  const Whole voucher = ReadWhole(voucher_, voucher_bound, &v);
  if (voucher == Whole::kTooLong) {
    Damaged(voucher_);
    return Found::kNone;
  }
  bool vouched = false;
  bool ended = false;
  if (voucher == Whole::kRead) {
    const bool ending = v.size() >= kMagicLength && v.compare(0, kMagicLength, kEndingMagic) == 0;
    if (ending) v[kEndingAt] = kVoucherMagic[kEndingAt];
    bool bad = v.size() < kMagicLength + 4 || v.compare(0, kMagicLength, kVoucherMagic) != 0;
    size_t end = bad ? 0 : v.size() - 4;
    if (!bad) {
      size_t at = end;
      bad = Get(v, &at, 4, &bad) != Sum(v, 0, end);
    }
    size_t at = kMagicLength;
    const std::string body = bad ? std::string() : v.substr(0, end);
    std::string id = Take(body, &at, kIdLength, &bad);
    const std::string company = Take(body, &at, Get(body, &at, 2, &bad), &bad);
    std::string tokens = Take(body, &at, kMaxStages * kTokenLength, &bad);
    std::string payload = Take(body, &at, Get(body, &at, 4, &bad), &bad);
    if (bad || at != end) {
      // Not a whole voucher: one cut short while it was written (its save's journal
      // was never begun: Begin flushes the voucher first), or one its save's End has
      // spent (its journal, if still there, is of a save finished).
      ended = true;
    } else if (company != Company()) {
      // A save on another company, cut short: left for a start on that one.
    } else {
      vouched = true;
      ending_ = ending;
      id_ = std::move(id);
      tokens_ = std::move(tokens);
      payload_ = std::move(payload);
    }
  }

  std::string j;
  const Whole journal = ReadWhole(path_, kHeaderLength + kIdLength + kMaxMarksLength, &j);
  if (journal == Whole::kNone) {
    // An installation that ended, all but its voucher's removal: kept until the
    // installation typed again ends anew.
    if (vouched && ending_) {
      Clear();
      return Found::kEnded;
    }
    // The save ended, or was begun no further than its voucher: nothing to finish.
    if (vouched || ended) RemoveDurably(voucher_);
    Clear();
    return Found::kNone;
  }
  if (ended) {
    // A save whose End was cut short after it spent the voucher: finished, all but the
    // journal's removal. Nothing of the journal is read.
    RemoveDurably(path_);
    RemoveDurably(voucher_);
    Clear();
    return Found::kNone;
  }
  if (journal == Whole::kTooLong || !vouched) {
    Clear();
    return Found::kForeign;
  }
  bool whole = j.size() >= kPayloadAt && j.compare(0, kMagicLength, kMagic) == 0;
  size_t at = kMagicLength;
  bool bad = !whole;
  const uint64_t length = Get(j, &at, 4, &bad);
  const uint64_t id_sum = Get(j, &at, 4, &bad);
  const uint64_t head_sum = Get(j, &at, 4, &bad);
  whole = !bad && head_sum == Sum(j, 0, 16) && length == kIdLength && j.size() >= kPayloadAt + length &&
          id_sum == Sum(j, kPayloadAt, length);
  if (!whole) {
    if (j.compare(0, kMagicLength, kEarlierMagic) == 0 || j.size() > kPayloadAt + kIdLength) {
      Clear();
      return Found::kForeign;
    }
    // Torn while it was begun, beside its voucher: no stage of it ran.
    RemoveDurably(path_);
    RemoveDurably(voucher_);
    Clear();
    return Found::kNone;
  }
  if (j.compare(kPayloadAt, kIdLength, id_) != 0) {
    Clear();
    return Found::kForeign;
  }
  // The marks. Only a mark carrying its stage's token counts: none other was written by
  // this save. A mark cut short (by a power cut as it was added outside a group) does
  // not count, and its stage is done again.
  for (size_t m = kPayloadAt + kIdLength; m + kMarkLength <= j.size(); m += kMarkLength) {
    const uint8_t* e = reinterpret_cast<const uint8_t*>(j.data()) + m;
    if (e[0] != 'Y' || e[1] >= kMaxStages || e[2] != 0 || e[3] != 0) continue;
    if (j.compare(m + 8, kTokenLength, tokens_, static_cast<size_t>(e[1]) * kTokenLength, kTokenLength) != 0) {
      continue;
    }
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(e[4 + i]) << (8 * i);
    stages_[e[1]] = Stage{true, static_cast<int32_t>(value)};
  }
  return Found::kOwn;
}

void StagedSave::Begin(std::string payload) {
  if (payload.size() > kMaxPayloadLength) {
    RaiseRunError(kErrBadRecordNumber);  // refused before anything is written
    return;
  }
  Clear();
  payload_ = std::move(payload);
  id_ = NewSecret();
  for (int i = 0; i < kMaxStages; ++i) tokens_ += NewSecret().substr(0, kTokenLength);

  std::string v(kVoucherMagic, kMagicLength);
  v += id_;
  const std::string company = Company().substr(0, kMaxCompanyLength);
  Put(&v, company.size(), 2);
  v += company;
  v += tokens_;
  Put(&v, payload_.size(), 4);
  v += payload_;
  Put(&v, Sum(v, 0, v.size()), 4);
  // The journal of an earlier save of this terminal's begun again (an installation typed
  // again before its first stage committed) goes first, durably: the new voucher never
  // stands beside it, which a kill between the two would leave as a journal the folder
  // does not vouch for, refused at every start. A voucher without its journal is only
  // ever dropped.
  if (FileExists(path_)) RemoveDurably(path_);
  {
    SharedFile f = SharedFile::Open(voucher_, Access::kReadWrite, Deny::kReadWrite, Disposition::kCreateTruncate);
    f.WriteAt(0, AsBytes(v));
    SyncTogether({&f}, {DirectoryOf(voucher_)});
  }

  std::string j(kMagic, kMagicLength);
  Put(&j, kIdLength, 4);
  Put(&j, Sum(id_, 0, id_.size()), 4);
  Put(&j, Sum(j, 0, 16), 4);
  j += id_;
  SharedFile f = SharedFile::Open(path_, Access::kReadWrite, Deny::kReadWrite, Disposition::kCreateTruncate);
  f.WriteAt(0, AsBytes(j));
  SyncTogether({&f}, {DirectoryOf(path_)});
}

bool StagedSave::Done(int stage) const {
  return stage >= 0 && stage < kMaxStages && stages_[stage].done;
}

int32_t StagedSave::Value(int stage) const {
  return stage >= 0 && stage < kMaxStages ? stages_[stage].value : 0;
}

OpenRequest StagedSave::Member() const {
  return OpenRequest{path_, Access::kReadWrite, Deny::kReadWrite, Disposition::kOpenExisting};
}

void StagedSave::Write(SharedFile& file, int stage, int32_t value) {
  if (stage < 0 || stage >= kMaxStages || tokens_.size() != kMaxStages * kTokenLength) return;
  std::string mark(8, '\0');
  mark[0] = 'Y';
  mark[1] = static_cast<char>(stage);
  for (int i = 0; i < 4; ++i) mark[4 + i] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
  mark += tokens_.substr(static_cast<size_t>(stage) * kTokenLength, kTokenLength);
  file.WriteAt(file.Size(), AsBytes(mark));
  stages_[stage] = Stage{true, value};
}

void StagedSave::MarkDone(Group& group, int stage, int32_t value) {
  if (group.size() == 0) return;
  Write(group.back(), stage, value);
}

void StagedSave::MarkDone(int stage, int32_t value) {
  SharedFile f = SharedFile::Open(path_, Access::kReadWrite, Deny::kReadWrite);
  Write(f, stage, value);
  f.Sync();
}

void StagedSave::End(bool installation) {
  // What the save deleted before its end (a work file of the terminal whose content it
  // saved) is made durable first: a power cut must not bring such a file back once the
  // journal that says the save is not finished is gone.
  if (installation) {
    // The voucher says the installation is ending, flushed with those deletions; then
    // the journal goes, durably, its last act, and the voucher after it.
    SharedFile f;
    std::vector<SharedFile*> ending;
    if (SharedFile::TryOpen(voucher_, Access::kReadWrite, Deny::kReadWrite, Disposition::kOpenExisting, &f) == 0) {
      f.WriteAt(kEndingAt, AsBytes(std::string(1, kEndingMagic[kEndingAt])));
      ending.push_back(&f);
    }
    SyncTogether(ending, {"."});
    f.Close();
    RemoveDurably(path_);
    RemoveFile(voucher_);
    Clear();
    return;
  }
  // With the journal's removal the voucher is spent, flushed together: whichever of the
  // two a power cut keeps, nothing is finished again, neither this save nor a copy of
  // its journal put back later, and the spent voucher's removal need not be flushed.
  RunThroughHandler([&] { return TheEnv().files->SyncDirectory("."); });
  SharedFile v;
  std::vector<SharedFile*> spent;
  if (SharedFile::TryOpen(voucher_, Access::kReadWrite, Deny::kReadWrite, Disposition::kOpenExisting, &v) == 0) {
    v.WriteAt(0, AsBytes(std::string(kMagicLength, '\0')));
    spent.push_back(&v);
  }
  RemoveFile(path_);
  SyncTogether(spent, {DirectoryOf(path_)});
  v.Close();
  RemoveFile(voucher_);
  Clear();
}

Group OpenStage(StagedSave& save, std::vector<OpenRequest> requests) {
  requests.push_back(save.Member());
  return OpenGroup(requests);
}

}  // namespace platform
