#include "platform/shared_file.h"

#include <algorithm>

#include "platform/env.h"
#include "platform/run_error.h"

namespace platform {

SharedFile SharedFile::Open(const std::string& path, Access access, Deny deny, Disposition disp) {
  SharedFile file;
  RunThroughHandler([&] { return TryOpen(path, access, deny, disp, &file); });
  return file;
}

int SharedFile::TryOpen(const std::string& path, Access access, Deny deny, Disposition disp,
                        SharedFile* out) {
  out->file_.reset();
  out->path_ = path;
  return TheEnv().files->Open(path, access, deny, disp, &out->file_);
}

bool SharedFile::ReadAt(uint64_t offset, std::span<uint8_t> buf) {
  size_t got = 0;
  bool done = RunThroughHandler([&] {
    if (!file_) return kErrBadFileNumber;
    return file_->ReadAt(offset, buf, &got);
  });
  if (!done) got = 0;
  std::fill(buf.begin() + static_cast<std::ptrdiff_t>(got), buf.end(), uint8_t{0});
  return done && got == buf.size();
}

void SharedFile::WriteAt(uint64_t offset, std::span<const uint8_t> data) {
  RunThroughHandler([&] { return file_ ? file_->WriteAt(offset, data) : kErrBadFileNumber; });
}

uint64_t SharedFile::Size() {
  uint64_t size = 0;
  if (!RunThroughHandler([&] { return file_ ? file_->Size(&size) : kErrBadFileNumber; })) return 0;
  return size;
}

void SharedFile::Truncate(uint64_t size) {
  RunThroughHandler([&] { return file_ ? file_->Truncate(size) : kErrBadFileNumber; });
}

void SharedFile::Sync() {
  RunThroughHandler([&] { return file_ ? file_->Sync() : kErrBadFileNumber; });
}

std::vector<SharedFile> OpenGroup(const std::vector<OpenRequest>& requests) {
  for (;;) {
    std::vector<SharedFile> group(requests.size());
    bool busy = false;
    for (size_t i = 0; i < requests.size() && !busy; ++i) {
      const OpenRequest& s = requests[i];
      RunThroughHandler([&] {
        int err = SharedFile::TryOpen(s.path, s.access, s.deny, s.disp, &group[i]);
        if (err == kErrBusy) {
          busy = true;
          return 0;  // the whole group goes back to the handler below
        }
        return err;
      });
    }
    if (!busy) {
      TheBusyBackoff().Reset();  // the next busy wait starts from its first pause
      return group;
    }
    group.clear();  // nothing is held while the operator sees the busy box
    if (RaiseRunError(kErrBusy) == RunErrorAction::kSkip) {
      return std::vector<SharedFile>(requests.size());
    }
  }
}

void RemoveFile(const std::string& path) {
  RunThroughHandler([&] {
    int err = TheEnv().files->Remove(path);
    return (err == kErrNotFound || err == kErrPathNotFound) ? 0 : err;
  });
}

bool FileExists(const std::string& path) { return TheEnv().files->Exists(path); }

}  // namespace platform
