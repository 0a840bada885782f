#include "platform/env.h"

namespace platform {
namespace {

struct Services {
  std::unique_ptr<FileSystem> files = MakePosixFileSystem();
  std::unique_ptr<Printers> printers = MakeEnvPrinters();
  std::unique_ptr<Programs> programs = MakePosixPrograms();
  std::unique_ptr<Clock> clock = MakeSystemClock();
};

Services& Real() {
  static Services services;
  return services;
}

Env& Current() {
  static Env env{Real().files.get(), Real().printers.get(), Real().programs.get(),
                 Real().clock.get()};
  return env;
}

}  // namespace

Env& TheEnv() { return Current(); }

// Passing nullptr puts the real service back.
void SetFileSystemForTest(FileSystem* fs) { Current().files = fs ? fs : Real().files.get(); }
void SetPrintersForTest(Printers* p) { Current().printers = p ? p : Real().printers.get(); }
void SetProgramsForTest(Programs* p) { Current().programs = p ? p : Real().programs.get(); }
void SetClockForTest(Clock* c) { Current().clock = c ? c : Real().clock.get(); }

}  // namespace platform
