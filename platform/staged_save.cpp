#include "platform/staged_save.h"

#include "platform/env.h"
#include "platform/group_journal.h"
#include "platform/run_error.h"

namespace platform {
namespace {

constexpr char kMagic[] = "TOKASAVE";
constexpr size_t kHeaderLength = 20;
constexpr size_t kStageLength = 8;
constexpr size_t kPayloadAt = kHeaderLength + StagedSave::kMaxStages * kStageLength;

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool StagedSave::Load() {
  payload_.clear();
  for (Stage& s : stages_) s = Stage{};
  if (!FileExists(path_)) return false;
  std::vector<uint8_t> bytes;
  {
    SharedFile f = SharedFile::Open(path_, Access::kRead, Deny::kWrite);
    if (!f.is_open()) return false;
    bytes.resize(f.Size());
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
  for (int i = 0; i < kMaxStages; ++i) {
    const uint8_t* e = &bytes[kHeaderLength + static_cast<size_t>(i) * kStageLength];
    stages_[i].done = e[0] == 'Y';
    stages_[i].value = static_cast<int32_t>(Get32(e + 4));
  }
  payload_.assign(bytes.begin() + kPayloadAt, bytes.begin() + kPayloadAt + length);
  return true;
}

void StagedSave::Begin(std::string payload) {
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
  uint8_t entry[kStageLength] = {'Y', 0, 0, 0, 0, 0, 0, 0};
  Put32(entry + 4, static_cast<uint32_t>(value));
  file.WriteAt(kHeaderLength + static_cast<size_t>(stage) * kStageLength, entry);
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
  RemoveFile(path_);
  payload_.clear();
  for (Stage& s : stages_) s = Stage{};
}

Group OpenStage(StagedSave& save, std::vector<OpenRequest> requests) {
  requests.push_back(save.Member());
  return OpenGroup(requests);
}

}  // namespace platform
