// Printer ports LPT1 to LPT3. Each is mapped outside the suite, as a network redirector
// did: the environment variable LPT1, LPT2 or LPT3 names a file or device to append to,
// or "|command" to pipe into (the command is run by /bin/sh: it is the installation's
// own setting, never typed at a screen). An unmapped port is kErrNoPrinter (68); a write
// that fails or stalls, or a command that fails, is kErrDeviceFault (25) or
// kErrDeviceTimeout (24). A write that makes no progress for 5 seconds has stalled
// (TOKA_PRINTER_TIMEOUT_MS sets another limit, for tests). A command's own output is
// dropped, so that it never lands on the screen.
#pragma once

#include <memory>
#include <string_view>

namespace platform {

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual int Write(std::string_view bytes) = 0;
  // Finishes the job (waits for a piped command); a failed command reports here.
  virtual int Close() = 0;
};

class Printers {
 public:
  virtual ~Printers() = default;
  // port is 1, 2 or 3.
  virtual int Open(int port, std::unique_ptr<PrinterPort>* out) = 0;
};

std::unique_ptr<Printers> MakeEnvPrinters();

}  // namespace platform
