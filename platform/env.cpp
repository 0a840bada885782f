#include "platform/env.h"

#include <cstdlib>
#include <string_view>

#include "platform/power_cut_fs.h"
#include "platform/testing.h"

namespace platform {
namespace {

// The real file system; with TOKA_CRASH_AT_WRITE=k, one that kills the program at its
// k-th change of a file (testing.h); with TOKA_POWER_CUT_LOG=path, one that appends
// every change to that file (power_cut_fs.h). The variables are dropped so that the
// programs this one starts do not inherit them.
std::unique_ptr<FileSystem> FilesOfEnvironment(FileSystem* posix) {
  if (const char* log = std::getenv("TOKA_POWER_CUT_LOG")) {
    std::string path = log;
    ::unsetenv("TOKA_POWER_CUT_LOG");
    if (!path.empty()) return std::make_unique<testing::PowerCutFileSystem>(posix, path);
  }
  const char* text = std::getenv("TOKA_CRASH_AT_WRITE");
  if (text == nullptr) return nullptr;
  char* end = nullptr;
  const long long k = std::strtoll(text, &end, 10);
  ::unsetenv("TOKA_CRASH_AT_WRITE");
  if (end == text || k < 1) return nullptr;
  return std::make_unique<testing::CrashingFileSystem>(posix, k);
}

// With TOKA_INODE_PER_NAME=1, the real file system seen as a network share that numbers
// every name apart (testing.h); the variable stays for the programs this one starts,
// which share the terminal's drive.
std::unique_ptr<FileSystem> ShareOfEnvironment(FileSystem* posix) {
  const char* text = std::getenv("TOKA_INODE_PER_NAME");
  if (text == nullptr || std::string_view(text) != "1") return nullptr;
  return std::make_unique<testing::NameInodeFileSystem>(posix);
}

struct Services {
  std::unique_ptr<FileSystem> posix = MakePosixFileSystem();
  std::unique_ptr<FileSystem> share = ShareOfEnvironment(posix.get());
  FileSystem* base = share ? share.get() : posix.get();
  std::unique_ptr<FileSystem> crashing = FilesOfEnvironment(base);
  std::unique_ptr<Printers> printers = MakeEnvPrinters();
  std::unique_ptr<Programs> programs = MakePosixPrograms();
  std::unique_ptr<Clock> clock = MakeSystemClock();
};

Services& Real() {
  static Services services;
  return services;
}

Env& Current() {
  static Env env{Real().crashing ? Real().crashing.get() : Real().base, Real().printers.get(), Real().programs.get(),
                 Real().clock.get()};
  return env;
}

}  // namespace

Env& TheEnv() { return Current(); }

// Passing nullptr puts the real service back.
void SetFileSystemForTest(FileSystem* fs) {
  Current().files = fs ? fs : (Real().crashing ? Real().crashing.get() : Real().base);
}
void SetPrintersForTest(Printers* p) { Current().printers = p ? p : Real().printers.get(); }
void SetProgramsForTest(Programs* p) { Current().programs = p ? p : Real().programs.get(); }
void SetClockForTest(Clock* c) { Current().clock = c ? c : Real().clock.get(); }

}  // namespace platform
