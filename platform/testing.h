// Test doubles of the platform services: a file system that fails chosen operations,
// printers that keep what is printed and fail on demand, a recorder of started
// programs, and TestEnv, which installs them all for one test. Also a scratch directory
// and a whole-file read for the tests that use the real file system.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/printers.h"
#include "platform/programs.h"

namespace platform::testing {

// Passes every call to `base`: a test's file system overrides only what it changes.
class ForwardingFileSystem : public FileSystem {
 public:
  explicit ForwardingFileSystem(FileSystem* base) : base_(base) {}
  int Open(const std::string& path, Access access, Deny deny, Disposition disp,
           std::unique_ptr<File>* out) override {
    return base_->Open(path, access, deny, disp, out);
  }
  int Remove(const std::string& path) override { return base_->Remove(path); }
  int Link(const std::string& existing, const std::string& name) override {
    return base_->Link(existing, name);
  }
  bool Exists(const std::string& path) override { return base_->Exists(path); }
  bool IsDirectory(const std::string& path) override { return base_->IsDirectory(path); }
  int MakeDirectory(const std::string& path) override { return base_->MakeDirectory(path); }
  int ChangeDirectory(const std::string& path) override { return base_->ChangeDirectory(path); }
  int CurrentDirectory(std::string* path) override { return base_->CurrentDirectory(path); }
  int ListDirectory(const std::string& dir, std::vector<std::string>* names) override {
    return base_->ListDirectory(dir, names);
  }
  int SyncDirectory(const std::string& dir) override { return base_->SyncDirectory(dir); }
  int TryMakeFileIn(const std::string& dir) override { return base_->TryMakeFileIn(dir); }
  int Look(const std::string& path, Entry* out) override { return base_->Look(path, out); }
  int Resolve(const std::string& path, std::string* out) override {
    return base_->Resolve(path, out);
  }
  bool HeldHere(const Entry& file) override { return base_->HeldHere(file); }
  int OpenClaim(const std::string& path, std::unique_ptr<File>* out) override {
    return base_->OpenClaim(path, out);
  }
  int InheritClaim(const std::string& path, std::unique_ptr<File>* out) override {
    return base_->InheritClaim(path, out);
  }

 protected:
  FileSystem* base() const { return base_; }

 private:
  FileSystem* base_;
};

// Passes everything to `base` except the faults it is told to give. A fault names a
// path ("" for any path) and how many times it is given; each time it is given, it
// counts down.
class FaultyFileSystem final : public ForwardingFileSystem {
 public:
  explicit FaultyFileSystem(FileSystem* base) : ForwardingFileSystem(base) {}

  // The next `times` opens of `path` fail with `error` (kErrBusy: the file is held).
  void FailOpens(const std::string& path, int error, int times);
  // The next `times` writes (WriteAt, Truncate) through opens of `path` fail with
  // `error` (kErrDiskFull: the disk is full). Applies to files already open too.
  void FailWrites(const std::string& path, int error, int times);
  // As FailWrites, for ReadAt.
  void FailReads(const std::string& path, int error, int times);
  // How many faults were given so far.
  int faults_given() const { return given_; }
  // The paths of the files closed so far, in the order they were closed.
  const std::vector<std::string>& closed() const { return closed_; }
  void NoteClosed(const std::string& path) { closed_.push_back(path); }

  int Open(const std::string& path, Access access, Deny deny, Disposition disp,
           std::unique_ptr<File>* out) override;

  // Internal: the error to give now for `kind` on `path`, or 0.
  int Take(int kind, const std::string& path);

 private:
  struct Fault {
    int kind;
    std::string path;
    int error;
    int times;
  };
  std::vector<Fault> faults_;
  int given_ = 0;
  std::vector<std::string> closed_;
};

// Ends the process with SIGKILL, as a terminal switched off, at its k-th change of a
// file (counted from 1): WriteAt, Truncate, Remove, Link, and opens that create or empty a
// file. A WriteAt that is the k-th puts down the first half of its bytes first (a torn
// write). Everything else passes to `base`.
//
// The programs install it over the real file system when the environment variable
// TOKA_CRASH_AT_WRITE holds k (env.cpp), and drop the variable so that the programs they
// start do not inherit it: a test runs one acceptance for every k until the program
// ends by itself, each followed by the terminal's next start.
class CrashingFileSystem final : public ForwardingFileSystem {
 public:
  CrashingFileSystem(FileSystem* base, int64_t crash_at)
      : ForwardingFileSystem(base), crash_at_(crash_at) {}

  int Open(const std::string& path, Access access, Deny deny, Disposition disp,
           std::unique_ptr<File>* out) override;
  int Remove(const std::string& path) override;
  int Link(const std::string& existing, const std::string& name) override;

  // Internal: counts one change; true when it is the one to die at.
  bool Count() { return ++changes_ == crash_at_; }
  [[noreturn]] static void Die();

 private:
  int64_t crash_at_;
  int64_t changes_ = 0;
};

// A file system that gives every name of a file an inode number of its own, as a
// network share mounted without the server's inode numbers does: two names of one file
// (hard links) look like two files, a copy looks like any other file, and the numbers
// differ from one process to the next. The same name keeps its number within a
// process. A file counts as held here (HeldHere) only through the name it was opened
// by. Everything else passes to `base`.
//
// The programs install it under any other double when the environment variable
// TOKA_INODE_PER_NAME is 1 (env.cpp); the variable stays for the programs they start.
class NameInodeFileSystem final : public ForwardingFileSystem {
 public:
  explicit NameInodeFileSystem(FileSystem* base);

  int Open(const std::string& path, Access access, Deny deny, Disposition disp,
           std::unique_ptr<File>* out) override;
  int Look(const std::string& path, Entry* out) override;
  bool HeldHere(const Entry& file) override;
  int OpenClaim(const std::string& path, std::unique_ptr<File>* out) override;

  // Internal: the number of the name `path`, and the opens held through each number.
  uint64_t NumberOf(const std::string& path);
  void Held(uint64_t number, int change);

 private:
  std::mutex mu_;
  uint64_t next_;
  std::map<std::string, uint64_t> numbers_;  // resolved name -> number
  std::map<uint64_t, int> held_;             // number -> opens through that name
};

// Printer ports that keep what is printed in memory. A port not mapped with Map() is
// unavailable (kErrNoPrinter).
class FakePrinters final : public Printers {
 public:
  void Map(int port);
  // Everything printed on the port so far (closed jobs and the open one).
  std::string Printed(int port) const;
  // The next `times` opens / writes / closes of the port fail with `error`.
  void FailOpens(int port, int error, int times);
  void FailWrites(int port, int error, int times);
  void FailCloses(int port, int error, int times);

  int Open(int port, std::unique_ptr<PrinterPort>* out) override;

  // Internal.
  struct Failures {
    int error = 0;
    int times = 0;
    // The error to give now (counting it down), or 0.
    int Take() {
      if (times <= 0) return 0;
      --times;
      return error;
    }
  };
  struct PortState {
    bool mapped = false;
    std::string printed;
    Failures open, write, close;
  };

 private:
  std::map<int, std::shared_ptr<PortState>> ports_;
  std::shared_ptr<PortState>& State(int port);
};

// Records the programs started. By default each "runs" and exits with status 0;
// on_run replaces that (it can write the hand-off file a picker would write).
class FakePrograms final : public Programs {
 public:
  struct Call {
    std::string program;
    std::string launch_line;
  };
  std::vector<Call> calls;
  // Returns the run error (0, or kErrNotFound) and sets *status.
  std::function<int(const Call& call, int* status)> on_run;

  int Run(const std::string& program, const std::string& launch_line, int* status) override;
};

// A fixed date and time that never sleeps: each Pause is noted in `pauses` and returns
// at once.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(DateTime now) : now_(now) {}
  DateTime Now() override { return now_; }
  void Pause(std::chrono::microseconds d) override { pauses.push_back(d); }
  void PauseUntilLetGo(std::chrono::microseconds d, const std::string&,
                       const std::string&) override {
    pauses.push_back(d);
  }

  std::vector<std::chrono::microseconds> pauses;

 private:
  DateTime now_;
};

// Installs an in-memory file system (behind a FaultyFileSystem), fake printers, fake
// programs and a fake clock for the lifetime of the object; the real services come
// back when it is destroyed. Also installs a script console on request.
class TestEnv {
 public:
  explicit TestEnv(DateTime now = DateTime{2024, 3, 15, 10, 30, 0});
  ~TestEnv();
  TestEnv(const TestEnv&) = delete;
  TestEnv& operator=(const TestEnv&) = delete;

  // Replaces the console by a headless one typing `script` (console_headless.h syntax)
  // and returns it; the console is dropped again when the TestEnv is destroyed.
  Console& UseScript(const std::string& script);

  FileSystem& memory() { return *memory_; }
  FaultyFileSystem& files() { return *faulty_; }
  FakePrinters& printers() { return printers_; }
  FakePrograms& programs() { return programs_; }
  FakeClock& clock() { return *clock_; }

  // Convenience: whole-file contents of the in-memory file system.
  void WriteFile(const std::string& path, const std::string& bytes);
  std::string ReadFile(const std::string& path);  // "" when missing

 private:
  std::unique_ptr<FileSystem> memory_;
  std::unique_ptr<FaultyFileSystem> faulty_;
  FakePrinters printers_;
  FakePrograms programs_;
  std::unique_ptr<FakeClock> clock_;
  bool console_replaced_ = false;
};

// A fresh directory under /tmp for one test, removed with everything in it when the
// object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory (absolute, no trailing '/').
  const std::string& path() const { return path_; }
  // A file in it: path() + "/" + name.
  std::string File(std::string_view name) const;

 private:
  std::string path_;
};

// Every byte of a file of the real file system; "" when it cannot be read.
std::string ReadBytes(const std::string& path);

}  // namespace platform::testing
