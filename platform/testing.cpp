/*
 * Wraps platform services so that a test can make chosen calls fail, kill the process part way, or
 * give each file name its own inode number. The file system doubles open through base() and hand
 * back a File wrapper that owns the file beneath and keeps a plain pointer to its double, where
 * the shared state lives; a double must therefore outlive the files opened through it. Faults are
 * set beforehand by the Fail methods and used up by Take as calls arrive. TestEnv hands its
 * doubles to the ForTest setters and sets those to null at its end.
 */
#include "platform/testing.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/console_headless.h"
#include "platform/env.h"
#include "platform/run_error.h"

namespace platform::testing {
namespace {

enum FaultKind { kOpen, kWrite, kRead };

class FaultyFile final : public File {
 public:
  FaultyFile(std::unique_ptr<File> base, FaultyFileSystem* fs, std::string path)
      : base_(std::move(base)), fs_(fs), path_(std::move(path)) {}
  ~FaultyFile() override {
    // Members are destroyed only after this body, so without the explicit reset the path would be
    // listed as closed while the file beneath was still open.
    base_.reset();
    fs_->NoteClosed(path_);
  }

  int ReadAt(uint64_t offset, std::span<uint8_t> buf, size_t* n) override {
    *n = 0;
    // The fault is taken before the base is reached: `buf` stays untouched and `*n` stays 0.
    if (int err = fs_->Take(kRead, path_)) return err;
    return base_->ReadAt(offset, buf, n);
  }
  int WriteAt(uint64_t offset, std::span<const uint8_t> data) override {
    if (int err = fs_->Take(kWrite, path_)) return err;
    return base_->WriteAt(offset, data);
  }
  int Size(uint64_t* size) override { return base_->Size(size); }
  int Descriptor() const override { return base_->Descriptor(); }
  int Truncate(uint64_t size) override {
    // Shares kWrite with WriteAt, so a fault given twice may be used up by one write and one
    // truncation.
    if (int err = fs_->Take(kWrite, path_)) return err;
    return base_->Truncate(size);
  }
  int Sync() override { return base_->Sync(); }

 private:
  std::unique_ptr<File> base_;
  FaultyFileSystem* fs_;
  std::string path_;
};

class CrashingFile final : public File {
 public:
  CrashingFile(std::unique_ptr<File> base, CrashingFileSystem* fs)
      : base_(std::move(base)), fs_(fs) {}

  int ReadAt(uint64_t offset, std::span<uint8_t> buf, size_t* n) override {
    return base_->ReadAt(offset, buf, n);
  }
  int WriteAt(uint64_t offset, std::span<const uint8_t> data) override {
    if (fs_->Count()) {
      // Half is rounded down: of 5 bytes 2 are written, of 1 byte none. The result does not
      // matter, as the process ends next.
      base_->WriteAt(offset, data.first(data.size() / 2));
      CrashingFileSystem::Die();
    }
    return base_->WriteAt(offset, data);
  }
  int Size(uint64_t* size) override { return base_->Size(size); }
  int Descriptor() const override { return base_->Descriptor(); }
  int Truncate(uint64_t size) override {
    if (fs_->Count()) CrashingFileSystem::Die();
    return base_->Truncate(size);
  }
  int Sync() override { return base_->Sync(); }

 private:
  std::unique_ptr<File> base_;
  CrashingFileSystem* fs_;
};

// An open through a NameInodeFileSystem: counts as held through its name while open.
class NamedFile final : public File {
 public:
  NamedFile(std::unique_ptr<File> base, NameInodeFileSystem* fs, uint64_t number)
      : base_(std::move(base)), fs_(fs), number_(number) {
    // Paired with the -1 in the destructor; `number` must be the one NumberOf gives for the opened
    // path, or HeldHere would answer for another name.
    fs_->Held(number_, +1);
  }
  ~NamedFile() override { fs_->Held(number_, -1); }

  int ReadAt(uint64_t offset, std::span<uint8_t> buf, size_t* n) override {
    return base_->ReadAt(offset, buf, n);
  }
  int WriteAt(uint64_t offset, std::span<const uint8_t> data) override {
    return base_->WriteAt(offset, data);
  }
  int Size(uint64_t* size) override { return base_->Size(size); }
  int Descriptor() const override { return base_->Descriptor(); }
  int Truncate(uint64_t size) override { return base_->Truncate(size); }
  int Sync() override { return base_->Sync(); }
  void StartSync() override { base_->StartSync(); }
  int CopyFrom(File& from, uint64_t from_offset, uint64_t length, uint64_t offset,
               uint64_t* n) override {
    // Two files of this double copy as the files beneath would (in the kernel).
    if (auto* named = dynamic_cast<NamedFile*>(&from)) {
      return base_->CopyFrom(*named->base_, from_offset, length, offset, n);
    }
    return File::CopyFrom(from, from_offset, length, offset, n);
  }

 private:
  std::unique_ptr<File> base_;
  NameInodeFileSystem* fs_;
  uint64_t number_;
};

// Shares the port's state with FakePrinters, so the printed text outlives this object and failures
// set after the open still reach it.
class FakePort final : public PrinterPort {
 public:
  explicit FakePort(std::shared_ptr<FakePrinters::PortState> state) : state_(std::move(state)) {}
  int Write(std::string_view bytes) override {
    // A failed write adds nothing to `printed`, not even a part.
    if (int err = state_->write.Take()) return err;
    state_->printed += bytes;
    return 0;
  }
  int Close() override { return state_->close.Take(); }

 private:
  std::shared_ptr<FakePrinters::PortState> state_;
};

}  // namespace

void FaultyFileSystem::FailOpens(const std::string& path, int error, int times) {
  faults_.push_back(Fault{kOpen, path, error, times});
}
void FaultyFileSystem::FailWrites(const std::string& path, int error, int times) {
  faults_.push_back(Fault{kWrite, path, error, times});
}
void FaultyFileSystem::FailReads(const std::string& path, int error, int times) {
  faults_.push_back(Fault{kRead, path, error, times});
}

// The first matching fault in the order of adding wins; used-up ones stay in the list and are
// skipped. With error 5 once for "" and then error 7 twice for "a", four writes to "a" give 5, 7,
// 7, 0. Paths are compared as spelled in Open, without resolving them.
int FaultyFileSystem::Take(int kind, const std::string& path) {
  for (Fault& f : faults_) {
    if (f.kind == kind && f.times > 0 && (f.path.empty() || f.path == path)) {
      --f.times;
      ++given_;
      return f.error;
    }
  }
  return 0;
}

int FaultyFileSystem::Open(const std::string& path, Access access, Deny deny, Disposition disp,
                           std::unique_ptr<File>* out) {
  out->reset();
  // Comes before the base open, so a failed open that would have emptied the file leaves its
  // contents alone.
  if (int err = Take(kOpen, path)) return err;
  std::unique_ptr<File> inner;
  int err = base()->Open(path, access, deny, disp, &inner);
  if (err == 0) *out = std::make_unique<FaultyFile>(std::move(inner), this, path);
  return err;
}

// SIGKILL cannot be caught, so no destructor, exit handler or stream flush runs. 137 is 128 + 9,
// the status a shell reports for that signal.
void CrashingFileSystem::Die() {
  ::kill(::getpid(), SIGKILL);
  ::_exit(137);
}

int CrashingFileSystem::Open(const std::string& path, Access access, Deny deny, Disposition disp,
                             std::unique_ptr<File>* out) {
  out->reset();
  // Existence has to be asked before the open, which would itself create the file. The change is
  // counted before the outcome is known, so an open that then fails has used up a number too.
  const bool changes = disp == Disposition::kCreateTruncate || disp == Disposition::kCreateNew ||
                       (disp == Disposition::kOpenOrCreate && !base()->Exists(path));
  // Count runs only when `changes` is true; plain opens must not move the k-th change.
  if (changes && Count()) Die();
  std::unique_ptr<File> inner;
  const int err = base()->Open(path, access, deny, disp, &inner);
  if (err == 0) *out = std::make_unique<CrashingFile>(std::move(inner), this);
  return err;
}

int CrashingFileSystem::Remove(const std::string& path) {
  // Dies before the base is called, so the file is still there afterwards.
  if (Count()) Die();
  return base()->Remove(path);
}

int CrashingFileSystem::Link(const std::string& existing, const std::string& name) {
  if (Count()) Die();
  return base()->Link(existing, name);
}

// Makes the state on first use, which lets failures be set for a port before it is mapped.
std::shared_ptr<FakePrinters::PortState>& FakePrinters::State(int port) {
  auto& s = ports_[port];
  if (!s) s = std::make_shared<PortState>();
  return s;
}

void FakePrinters::Map(int port) { State(port)->mapped = true; }

std::string FakePrinters::Printed(int port) const {
  auto it = ports_.find(port);
  return it == ports_.end() ? std::string() : it->second->printed;
}

// Replaces the failures set earlier for this port, where FaultyFileSystem adds to a list; `times`
// of 0 cancels them.
void FakePrinters::FailOpens(int port, int error, int times) { State(port)->open = {error, times}; }
void FakePrinters::FailWrites(int port, int error, int times) {
  State(port)->write = {error, times};
}
void FakePrinters::FailCloses(int port, int error, int times) {
  State(port)->close = {error, times};
}

int FakePrinters::Open(int port, std::unique_ptr<PrinterPort>* out) {
  out->reset();
  auto& s = State(port);
  // Set failures come before the mapping check: an unmapped port gives them first and
  // kErrNoPrinter once they are used up.
  if (int err = s->open.Take()) return err;
  if (!s->mapped) return kErrNoPrinter;
  *out = std::make_unique<FakePort>(s);
  return 0;
}

int FakePrograms::Run(const std::string& program, const std::string& launch_line, int* status) {
  calls.push_back(Call{program, launch_line});
  *status = 0;
  // The call is recorded before on_run sees it, so `calls` already includes it. The return value
  // is the run error; the program's exit status goes through `status`.
  return on_run ? on_run(calls.back(), status) : 0;
}

// memory_ is declared before faulty_, so it exists when its pointer is taken and is destroyed
// after it.
TestEnv::TestEnv(DateTime now)
    : memory_(MakeMemoryFileSystem()),
      faulty_(std::make_unique<FaultyFileSystem>(memory_.get())),
      clock_(std::make_unique<FakeClock>(now)) {
  SetFileSystemForTest(faulty_.get());
  SetPrintersForTest(&printers_);
  SetProgramsForTest(&programs_);
  SetClockForTest(clock_.get());
}

TestEnv::~TestEnv() {
  SetFileSystemForTest(nullptr);
  SetPrintersForTest(nullptr);
  SetProgramsForTest(nullptr);
  SetClockForTest(nullptr);
  // Only a console set by UseScript is dropped; one the test installed by itself stays.
  if (console_replaced_) SetConsoleForTest(nullptr);
}

Console& TestEnv::UseScript(const std::string& script) {
  SetConsoleForTest(MakeScriptConsole(script));
  console_replaced_ = true;
  return TheConsole();
}

// Goes to memory_ directly, so it neither uses up a fault nor shows in closed(). A failed open is
// silently ignored.
void TestEnv::WriteFile(const std::string& path, const std::string& bytes) {
  std::unique_ptr<File> f;
  if (memory_->Open(path, Access::kWrite, Deny::kNone, Disposition::kCreateTruncate, &f) != 0) {
    return;
  }
  f->WriteAt(0, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string TestEnv::ReadFile(const std::string& path) {
  std::unique_ptr<File> f;
  if (memory_->Open(path, Access::kRead, Deny::kNone, Disposition::kOpenExisting, &f) != 0) {
    return {};
  }
  uint64_t size = 0;
  f->Size(&size);
  std::string bytes(size, '\0');
  size_t n = 0;
  f->ReadAt(0, std::span(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()), &n);
  // Cuts the zero padding off if fewer bytes were read than Size gave.
  bytes.resize(n);
  return bytes;
}

TempDir::TempDir() {
  std::string pattern = "/tmp/toka-test-XXXXXX";
  // mkdtemp replaces the X's in place, hence the writable string, which then holds the real name.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string TempDir::File(std::string_view name) const { return path_ + "/" + std::string(name); }

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The process id fills the upper 32 bits and a counter from 1 the lower: process 2 starts at
// 8589934593.
NameInodeFileSystem::NameInodeFileSystem(FileSystem* base)
    : ForwardingFileSystem(base),
      // Numbers of one process differ from another's, as a remount's do.
      next_((static_cast<uint64_t>(::getpid()) << 32) + 1) {}

uint64_t NameInodeFileSystem::NumberOf(const std::string& path) {
  std::string name;
  // Resolving first gives two spellings of one path the same number; a path that does not resolve
  // stands for itself.
  if (base()->Resolve(path, &name) != 0) name = path;
  std::lock_guard lock(mu_);
  const auto [it, added] = numbers_.emplace(name, next_);
  if (added) ++next_;
  return it->second;
}

void NameInodeFileSystem::Held(uint64_t number, int change) {
  std::lock_guard lock(mu_);
  // Entries at zero are erased because HeldHere tests only for presence. Two opens and two closes
  // go 1, 2, 1, erased.
  if ((held_[number] += change) <= 0) held_.erase(number);
}

int NameInodeFileSystem::Open(const std::string& path, Access access, Deny deny,
                              Disposition disp, std::unique_ptr<File>* out) {
  std::unique_ptr<File> f;
  const int err = base()->Open(path, access, deny, disp, &f);
  if (err != 0) return err;
  *out = std::make_unique<NamedFile>(std::move(f), this, NumberOf(path));
  return 0;
}

int NameInodeFileSystem::OpenClaim(const std::string& path, std::unique_ptr<File>* out) {
  std::unique_ptr<File> f;
  const int err = base()->OpenClaim(path, &f);
  if (err != 0) return err;
  *out = std::make_unique<NamedFile>(std::move(f), this, NumberOf(path));
  return 0;
}

int NameInodeFileSystem::Look(const std::string& path, Entry* out) {
  const int err = base()->Look(path, out);
  // An absent name is given no number, so looking for it does not advance next_.
  if (err == 0 && out->kind != EntryKind::kAbsent) out->inode = NumberOf(path);
  return err;
}

// `file` must come from this double's Look, as the base's inode numbers mean nothing in held_.
bool NameInodeFileSystem::HeldHere(const Entry& file) {
  std::lock_guard lock(mu_);
  return file.kind != EntryKind::kAbsent && held_.count(file.inode) == 1;
}

}  // namespace platform::testing
