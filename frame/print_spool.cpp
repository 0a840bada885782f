#include "frame/print_spool.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "frame/activity_log.h"
#include "frame/numeric.h"
#include "frame/popup_menu.h"
#include "frame/screen_kit.h"
#include "frame/session.h"
#include "platform/env.h"
#include "platform/run_error.h"
#include "platform/shared_file.h"

namespace frame {

namespace {

constexpr int kPrinterMenu = 6;
constexpr int kFinishMenu = 7;

// The spool's lines without their line ends. A last line without a line end is a line
// too; the bytes of each line (a form feed included) go to the printer as they stand.
std::vector<std::string> ReadSpoolLines(const std::string& path) {
  platform::SharedFile spool =
      platform::SharedFile::Open(path, platform::Access::kRead, platform::Deny::kNone);
  std::vector<std::string> lines;
  if (!spool.is_open()) return lines;
  std::string text(spool.Size(), '\0');
  spool.ReadAt(0, std::span<uint8_t>(reinterpret_cast<uint8_t*>(text.data()), text.size()));
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.push_back(text.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}

// Runs one printer operation through the run-error handler. False when the operation
// failed and was skipped; the handler has then set the printer-error flag (set here too,
// so that a skip always leads to a new choice of printer).
bool Attempt(const std::function<int()>& op) {
  for (;;) {
    const int error = op();
    if (error == 0) return true;
    if (platform::RaiseRunError(error) == platform::RunErrorAction::kSkip) {
      TheSession().printer_error = -1;
      return false;
    }
  }
}

// Sends the probe line and the whole spool to `port`. False when the printer failed.
bool SendSpool(const std::string& spool_file, int port) {
  Session& session = TheSession();
  const std::vector<std::string> lines = ReadSpoolLines(spool_file);
  std::unique_ptr<platform::PrinterPort> out;
  platform::Printers& printers = *platform::TheEnv().printers;
  bool ok = Attempt([&] { return printers.Open(port, &out); }) && out != nullptr;
  if (ok && session.printer_error == 0) ok = Attempt([&] { return out->Write("\r\n"); });
  for (size_t i = 0; ok && session.printer_error == 0 && i < lines.size(); ++i) {
    const std::string line = lines[i] + "\r\n";
    ok = Attempt([&] { return out->Write(line); });
  }
  if (out != nullptr) {
    // A piped printer reports a failed job only when the job is closed; a job that has
    // already failed is closed quietly, its failure shown once.
    if (ok && session.printer_error == 0) {
      if (!Attempt([&] { return out->Close(); })) ok = false;
    } else {
      out->Close();
    }
    out.reset();
  }
  if (!ok || session.printer_error != 0) {
    session.printer_error = 0;
    return false;
  }
  return true;
}

int PortOfMenuResult(std::string_view result) {
  if (result.empty()) return 0;
  switch (result[0]) {
    case 'L':
      return 1;
    case '1':
      return 2;
    case '2':
      return 3;
    default:
      return 0;
  }
}

int DefaultPort(const records::PrinterChoice& choice) {
  if (choice.default_lpt.size() != 1) return 0;
  const char d = choice.default_lpt[0];
  return d >= '1' && d <= '3' ? d - '0' : 0;
}

}  // namespace

void PrintSpoolFile(const std::string& spool_file, const records::PrinterChoice& choice,
                    std::string_view log_text) {
  Session& session = TheSession();
  SetColours(kMessageColours);
  CentreText(24, kChooseReportPrinter);
  // A default port other than 1 to 3 names no printer: the operator chooses.
  bool asking = choice.ask || DefaultPort(choice) == 0;
  for (;;) {
    bool printed = false;
    for (;;) {
      int port = DefaultPort(choice);
      if (asking) {
        int current = 1;
        port = PortOfMenuResult(PopupMenu(kPrinterMenu, current));
        if (port == 0) break;  // Esc: nothing printed
      }
      if (SendSpool(spool_file, port)) {
        printed = true;
        break;
      }
      asking = true;
    }
    if (printed && session.launch.user_no != 0) {
      WriteLogRecord(session.data_dir, session.launch.user_no, log_text);
    }
    for (;;) {
      int current = 1;
      const std::string result = PopupMenu(kFinishMenu, current);
      if (!result.empty() && result[0] == 'F') return;
      if (!result.empty() && result[0] == 'R') break;
    }
    asking = true;
  }
}

int PrintCentredColumn(size_t length) {
  return static_cast<int>(RoundHalfEven(41.0 - static_cast<double>(length) / 2.0));
}

std::string CentredLine(std::string_view text) {
  const int column = PrintCentredColumn(text.size());
  std::string line(column > 1 ? static_cast<size_t>(column - 1) : 0, ' ');
  line += text;
  return line;
}

void PrintCentredLine(std::string& channel, std::string_view text) {
  channel += CentredLine(text);
  channel += "\r\n";
}

}  // namespace frame
