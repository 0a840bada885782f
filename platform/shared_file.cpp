#include "platform/shared_file.h"

#include <algorithm>
#include <exception>

#include "platform/clock.h"
#include "platform/env.h"
#include "platform/group_journal.h"
#include "platform/run_error.h"

namespace platform {

SharedFile SharedFile::Open(const std::string& path, Access access, Deny deny, Disposition disp) {
  SharedFile file;
  RunOpenThroughHandler(path, [&] { return TryOpen(path, access, deny, disp, &file); });
  return file;
}

SharedFile SharedFile::OpenAsFound(const std::string& path, Access access, Deny deny) {
  SharedFile file;
  RunOpenThroughHandler(path, [&] {
    return OpenNoRecovery(path, access, deny, Disposition::kOpenExisting, &file);
  });
  return file;
}

namespace {
// The file whose open was refused as busy last, for the pause before the retry.
std::string busy_file;
}  // namespace

int SharedFile::TryOpen(const std::string& path, Access access, Deny deny, Disposition disp,
                        SharedFile* out) {
  out->file_.reset();
  out->path_ = path;
  int err = RecoverHotJournal(*TheEnv().files, path);
  if (err == 0) err = OpenNoRecovery(path, access, deny, disp, out);
  if (err == kErrBusy) busy_file = path;
  return err;
}

void PauseForBusyFile(std::chrono::microseconds d) {
  const std::string busy = std::move(busy_file);
  busy_file.clear();
  if (busy.empty()) {
    TheEnv().clock->Pause(d);
  } else {
    TheEnv().clock->PauseUntilLetGo(d, busy, busy + kJournalSuffix);
  }
}

int SharedFile::OpenNoRecovery(const std::string& path, Access access, Deny deny,
                               Disposition disp, SharedFile* out) {
  out->file_.reset();
  out->journal_.reset();
  out->path_ = path;
  return TheEnv().files->Open(path, access, deny, disp, &out->file_);
}

bool SharedFile::ReadAt(uint64_t offset, std::span<uint8_t> buf) {
  size_t got = 0;
  bool done = RunThroughHandler([&] {
    if (!file_) return kErrBadFileNumber;
    if (int err = SettleHeldWrites()) return err;
    return file_->ReadAt(offset, buf, &got);
  });
  if (!done) got = 0;
  std::fill(buf.begin() + static_cast<std::ptrdiff_t>(got), buf.end(), uint8_t{0});
  return done && got == buf.size();
}

void SharedFile::WriteAt(uint64_t offset, std::span<const uint8_t> data) { WriteOver(offset, data, {}); }

void SharedFile::WriteOver(uint64_t offset, std::span<const uint8_t> data,
                           std::span<const uint8_t> was) {
  RunThroughHandler([&] {
    if (!file_) return kErrBadFileNumber;
    if (journal_) return journal_->Write(member_, file_.get(), offset, data, was);
    return file_->WriteAt(offset, data);
  });
}

uint64_t SharedFile::CopyFrom(SharedFile& from, uint64_t from_offset, uint64_t length,
                              uint64_t offset) {
  if (journal_) {
    // Every change of a group's member is journaled first: the bytes go through here.
    std::vector<uint8_t> buf(static_cast<size_t>(std::min<uint64_t>(length, kCopyBlockBytes)));
    uint64_t done = 0;
    while (done < length) {
      const auto want = static_cast<size_t>(std::min<uint64_t>(length - done, buf.size()));
      const uint64_t size = from.Size();
      const auto got = static_cast<size_t>(
          std::min<uint64_t>(want, size > from_offset + done ? size - from_offset - done : 0));
      if (got == 0) break;
      from.ReadAt(from_offset + done, std::span(buf.data(), got));
      WriteAt(offset + done, std::span<const uint8_t>(buf.data(), got));
      done += got;
    }
    return done;
  }
  uint64_t copied = 0;
  if (!RunThroughHandler([&] {
        if (!file_ || !from.file_) return kErrBadFileNumber;
        if (int err = SettleHeldWrites()) return err;
        return file_->CopyFrom(*from.file_, from_offset, length, offset, &copied);
      })) {
    return 0;
  }
  return copied;
}

void SharedFile::WriteOver(uint64_t offset, std::vector<uint8_t>&& data,
                           std::span<const uint8_t> was) {
  RunThroughHandler([&] {
    if (!file_) return kErrBadFileNumber;
    if (journal_) return journal_->Write(member_, file_.get(), offset, std::move(data), was);
    return file_->WriteAt(offset, data);
  });
}

void SharedFile::KeepRead(uint64_t offset, std::span<const uint8_t> was) {
  RunThroughHandler([&] {
    if (!file_) return kErrBadFileNumber;
    return journal_ ? journal_->KeepRead(member_, offset, was) : 0;
  });
}

uint64_t SharedFile::Size() {
  uint64_t size = 0;
  if (!RunThroughHandler([&] {
        if (!file_) return kErrBadFileNumber;
        // A member of the one group holding writes back is sized without making them:
        // an append after the group's other writes then joins their batch, behind the
        // same single flush of the journal.
        if (journal_) {
          uint64_t on_disk = 0;
          if (int err = file_->Size(&on_disk)) return err;
          if (journal_->LengthWithHeldWrites(member_, on_disk, &size)) return 0;
        }
        if (int err = SettleHeldWrites()) return err;
        return file_->Size(&size);
      })) {
    return 0;
  }
  return size;
}

void SharedFile::Truncate(uint64_t size) {
  RunThroughHandler([&] {
    if (!file_) return kErrBadFileNumber;
    if (int err = SettleHeldWrites()) return err;
    if (journal_) {
      if (int err = journal_->BeforeChange(member_, size, 0, true)) return err;
    }
    return file_->Truncate(size);
  });
}

void SharedFile::Sync() {
  RunThroughHandler([&] {
    if (!file_) return kErrBadFileNumber;
    if (int err = SettleHeldWrites()) return err;
    return file_->Sync();
  });
}

Group::Group(Group&& other) noexcept
    : files_(std::move(other.files_)),
      journal_(std::move(other.journal_)),
      flushed_with_(std::move(other.flushed_with_)),
      directories_with_(std::move(other.directories_with_)),
      unwinding_at_open_(other.unwinding_at_open_) {
  other.files_.clear();
  other.flushed_with_.clear();
  other.directories_with_.clear();
}

Group& Group::operator=(Group&& other) {
  if (this != &other) {
    Release();
    files_ = std::move(other.files_);
    journal_ = std::move(other.journal_);
    flushed_with_ = std::move(other.flushed_with_);
    directories_with_ = std::move(other.directories_with_);
    unwinding_at_open_ = other.unwinding_at_open_;
    other.files_.clear();
    other.flushed_with_.clear();
    other.directories_with_.clear();
  }
  return *this;
}

Group::~Group() noexcept(false) {
  if (std::uncaught_exceptions() > unwinding_at_open_) {
    Close();  // ended half way: the journal stays hot
  } else {
    Release();
  }
}

bool Group::all_open() const {
  return std::all_of(files_.begin(), files_.end(),
                     [](const SharedFile& f) { return f.is_open(); });
}

void Group::FlushBeforeCommit(SharedFile* file, std::string directory) {
  flushed_with_.push_back(file);
  if (!directory.empty()) directories_with_.push_back(std::move(directory));
}

void Group::Close() {
  flushed_with_.clear();
  directories_with_.clear();
  if (journal_) journal_->Abandon();
  for (auto f = files_.rbegin(); f != files_.rend(); ++f) f->Close();
  files_.clear();
  journal_.reset();
}

void Group::Release() {
  if (journal_ && journal_->started()) {
    // The batch's records are flushed once, then its writes made.
    RunThroughHandler([&] { return journal_->Settle(); });
    std::vector<SharedFile*> changed;
    for (SharedFile& f : files_) {
      if (f.is_open() && f.journal_ && journal_->changed(f.member_)) changed.push_back(&f);
    }
    for (SharedFile* f : flushed_with_) {
      if (f->is_open()) changed.push_back(f);
    }
    SyncTogether(changed, directories_with_);
    RunThroughHandler([&] { return journal_->Commit(); });
  }
  Close();
}

Group OpenGroup(const std::vector<OpenRequest>& requests) {
  const bool writes = std::any_of(requests.begin(), requests.end(),
                                  [](const OpenRequest& r) { return r.access != Access::kRead; });
  for (;;) {
    // Journals of dead terminals are rolled back before any file is taken, so that a
    // rollback never waits for a file this group already holds.
    bool busy = false;
    for (size_t i = 0; i < requests.size() && !busy; ++i) {
      RunThroughHandler([&] {
        const int err = RecoverHotJournal(*TheEnv().files, requests[i].path);
        if (err == kErrBusy) {
          busy = true;
          busy_file = requests[i].path;
          return 0;
        }
        return err;
      });
    }
    Group group;
    group.unwinding_at_open_ = std::uncaught_exceptions();
    group.files_.resize(requests.size());
    std::vector<bool> existed(requests.size(), true);
    for (size_t i = 0; i < requests.size() && !busy; ++i) {
      const OpenRequest& s = requests[i];
      if (writes && s.access != Access::kRead && s.disp != Disposition::kOpenExisting) {
        existed[i] = TheEnv().files->Exists(s.path);
      }
      // A member that writes in place keeps the bytes it overwrites, read beside it when
      // it is opened for writing only; denying reads, it could not be read beside (its
      // own open would refuse that), so it is opened for reading as well.
      const Access access =
          writes && s.access == Access::kWrite && s.deny == Deny::kReadWrite ? Access::kReadWrite
                                                                             : s.access;
      RunOpenThroughHandler(s.path, [&] {
        int err = SharedFile::OpenNoRecovery(s.path, access, s.deny, s.disp, &group.files_[i]);
        if (err == kErrBusy) {
          busy = true;
          busy_file = s.path;
          return 0;  // the whole group goes back to the handler below
        }
        return err;
      });
    }
    // A terminal that died between this group's look for journals and its opening left
    // a journal beside a file the group now holds for writing: let go, and roll it back
    // at the next try. (A file opened denying nothing may have a live writer's journal.)
    for (size_t i = 0; i < requests.size() && !busy; ++i) {
      const OpenRequest& s = requests[i];
      if (s.access != Access::kRead && s.deny != Deny::kNone && group.files_[i].is_open() &&
          TheEnv().files->Exists(s.path + kJournalSuffix)) {
        busy = true;
        busy_file = s.path;
      }
    }
    if (!busy) {
      if (writes) {
        std::vector<File*> opened;
        for (SharedFile& f : group.files_) opened.push_back(f.file_.get());
        group.journal_ =
            std::make_shared<GroupJournal>(TheEnv().files, requests, opened, existed);
        for (size_t i = 0; i < requests.size(); ++i) {
          if (requests[i].access == Access::kRead || !group.files_[i].is_open()) continue;
          group.files_[i].journal_ = group.journal_;
          group.files_[i].member_ = i;
        }
      }
      TheBusyBackoff().Reset();  // the next busy wait starts from its first pause
      return group;
    }
    group.Close();  // nothing is held while the operator sees the busy box
    if (RaiseRunError(kErrBusy) == RunErrorAction::kSkip) {
      Group skipped;
      skipped.files_.resize(requests.size());
      return skipped;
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

void SyncTogether(const std::vector<SharedFile*>& files, const std::vector<std::string>& directories) {
  // Flushed together; a failure is then reported, and retried, one by one.
  std::vector<std::function<int()>> flushes;
  for (SharedFile* f : files) {
    File* file = f->file_.get();
    file->StartSync();
    flushes.push_back([file] { return file->Sync(); });
  }
  FileSystem* fs = TheEnv().files;
  for (const std::string& dir : directories) {
    flushes.push_back([fs, &dir] { return fs->SyncDirectory(dir); });
  }
  if (RunTogether(flushes) != 0) {
    for (SharedFile* f : files) f->Sync();
    for (const std::string& dir : directories) {
      RunThroughHandler([&] { return fs->SyncDirectory(dir); });
    }
  }
}

void SyncDirectoryOf(const std::string& path) {
  RunThroughHandler([&] { return TheEnv().files->SyncDirectory(DirectoryOf(path)); });
}

}  // namespace platform
