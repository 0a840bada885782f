// The platform services of the running program. Real ones by default; tests replace
// any of them.
#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/printers.h"
#include "platform/programs.h"

namespace platform {

struct Env {
  FileSystem* files;
  Printers* printers;
  Programs* programs;
  Clock* clock;
};

// The current services (created on first use).
Env& TheEnv();
// Test seams: replace one service; the caller keeps ownership and must outlive its use.
void SetFileSystemForTest(FileSystem* fs);
void SetPrintersForTest(Printers* p);
void SetProgramsForTest(Programs* p);
void SetClockForTest(Clock* c);

}  // namespace platform
