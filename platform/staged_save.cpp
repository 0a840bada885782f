#include "platform/staged_save.h"

#include <algorithm>

#include "platform/env.h"
#include "platform/group_journal.h"
#include "platform/run_error.h"

namespace platform {
namespace {

constexpr char kMagic[] = "TOKASAVE";
constexpr size_t kHeaderLength = 20;
constexpr size_t kMarkLength = 8;
// Far more than the marks of every stage.
constexpr uint64_t kMaxMarksLength = 64 * (8 + 4096);
constexpr size_t kPayloadAt = kHeaderLength;

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

}  // namespace

bool StagedSave::Load() {
  // The group of a stage cut short is rolled back first (the journal is one of its
  // files, with its ".jnl" beside it like any other), taking its mark away: only then
  // do the marks say which stages are in the files.
  RunThroughHandler([&] { return RecoverHotJournal(*TheEnv().files, path_); });
  return Read();
}

bool StagedSave::Read() {
  payload_.clear();
  for (Stage& s : stages_) s = Stage{};
  if (!FileExists(path_)) return false;
  std::vector<uint8_t> bytes;
  {
    SharedFile f = SharedFile::Open(path_, Access::kRead, Deny::kWrite);
    if (!f.is_open()) return false;
    const uint64_t size = f.Size();
    if (size > kHeaderLength + kMaxPayloadLength + kMaxMarksLength) {
      // No save writes this much: left for a person to look at, never read.
      NoteDamagedFile(path_);
      RaiseRunError(kErrFileDamaged);
      return false;
    }
    bytes.resize(size);
    f.ReadAt(0, bytes);
  }
  bool whole = bytes.size() >= kPayloadAt && std::string(bytes.begin(), bytes.begin() + 8) == kMagic &&
               Get32(&bytes[16]) == JournalChecksum(bytes.data(), 16);
  const uint32_t length = whole ? Get32(&bytes[8]) : 0;
  whole = whole && bytes.size() >= kPayloadAt + length &&
          Get32(&bytes[12]) == JournalChecksum(bytes.data() + kPayloadAt, length);
  if (!whole) {
    RemoveFile(path_);  // torn while it was begun: no stage of it ran
    return false;
  }
  // The marks. A mark outside a group is added once its stage's work is done, so one
  // cut short by a kill still says done; a group's mark cut short was never committed,
  // and its group's rollback has taken it away. (A mark of an earlier build may carry a
  // name after its 8 bytes: passed over.)
  for (size_t at = kPayloadAt + length; at + 4 <= bytes.size();) {
    const uint8_t* e = &bytes[at];
    if (e[0] != 'Y' || e[1] >= kMaxStages) break;
    const size_t name_length = static_cast<size_t>(e[2]) | static_cast<size_t>(e[3]) << 8;
    const bool entire = at + kMarkLength + name_length <= bytes.size();
    if (!entire && name_length != 0) break;
    stages_[e[1]] = Stage{true, entire ? static_cast<int32_t>(Get32(e + 4)) : 0};
    at += kMarkLength + name_length;
  }
  payload_.assign(bytes.begin() + kPayloadAt, bytes.begin() + kPayloadAt + length);
  return true;
}

void StagedSave::Begin(std::string payload) {
  if (payload.size() > kMaxPayloadLength) {
    RaiseRunError(kErrBadRecordNumber);  // refused before anything is written
    return;
  }
  payload_ = std::move(payload);
  for (Stage& s : stages_) s = Stage{};
  std::vector<uint8_t> bytes(kPayloadAt + payload_.size(), 0);
  std::copy(kMagic, kMagic + 8, bytes.begin());
  Put32(&bytes[8], static_cast<uint32_t>(payload_.size()));
  std::copy(payload_.begin(), payload_.end(), bytes.begin() + kPayloadAt);
  Put32(&bytes[12], JournalChecksum(bytes.data() + kPayloadAt, payload_.size()));
  Put32(&bytes[16], JournalChecksum(bytes.data(), 16));
  SharedFile f =
      SharedFile::Open(path_, Access::kReadWrite, Deny::kReadWrite, Disposition::kCreateTruncate);
  f.WriteAt(0, bytes);
  f.Sync();
  RunThroughHandler([&] { return TheEnv().files->SyncDirectory(DirectoryOf(path_)); });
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
  if (stage < 0 || stage >= kMaxStages) return;
  std::vector<uint8_t> mark(kMarkLength, 0);
  mark[0] = 'Y';
  mark[1] = static_cast<uint8_t>(stage);
  Put32(&mark[4], static_cast<uint32_t>(value));
  file.WriteAt(file.Size(), mark);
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

void StagedSave::End() {
  // What the save deleted before its end (a work file of the terminal whose content it
  // saved) is made durable first: a power cut must not bring such a file back once the
  // journal that says the save is not finished is gone. Then the journal goes, durably
  // too, so that it does not come back to finish the save a second time.
  RunThroughHandler([&] { return TheEnv().files->SyncDirectory("."); });
  const std::string dir = DirectoryOf(path_);
  RemoveFile(path_);
  RunThroughHandler([&] { return TheEnv().files->SyncDirectory(dir); });
  payload_.clear();
  for (Stage& s : stages_) s = Stage{};
}

Group OpenStage(StagedSave& save, std::vector<OpenRequest> requests) {
  requests.push_back(save.Member());
  return OpenGroup(requests);
}

}  // namespace platform
