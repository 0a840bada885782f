#include "frame/print_spool.h"

#include <memory>
#include <vector>

#include "frame/activity_log.h"
#include "frame/popup_menu.h"
#include "frame/screen_kit.h"
#include "frame/session.h"
#include "platform/env.h"
#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "records/text_file.h"

namespace frame {

namespace {

using platform::RunThroughHandler;

constexpr int kPrinterMenu = 6;
constexpr int kFinishMenu = 7;

// The spool's lines without their line ends. A last line without a line end is a line
// too; the bytes of each line (a form feed included) go to the printer as they stand.
std::vector<std::string> ReadSpoolLines(const std::string& path) {
  platform::SharedFile spool =
      platform::SharedFile::Open(path, platform::Access::kRead, platform::Deny::kNone);
  const std::string text = records::ReadWholeFile(spool);
  std::vector<std::string> lines;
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

// Sends the probe line and the whole spool to `port`. False when the printer failed.
// Each printer operation goes through the run-error handler, which shows the printer's
// box, sets the printer-error flag and skips the operation when it fails.
bool SendSpool(const std::string& spool_file, int port) {
  Session& session = TheSession();
  const std::vector<std::string> lines = ReadSpoolLines(spool_file);
  std::unique_ptr<platform::PrinterPort> out;
  platform::Printers& printers = *platform::TheEnv().printers;
  bool ok = RunThroughHandler([&] { return printers.Open(port, &out); }) && out != nullptr;
  if (ok && session.printer_error == 0) ok = RunThroughHandler([&] { return out->Write("\r\n"); });
  for (size_t i = 0; ok && session.printer_error == 0 && i < lines.size(); ++i) {
    const std::string line = lines[i] + "\r\n";
    ok = RunThroughHandler([&] { return out->Write(line); });
  }
  if (out != nullptr) {
    // A piped printer reports a failed job only when the job is closed; a job that has
    // already failed is closed quietly, its failure shown once.
    if (ok && session.printer_error == 0) {
      if (!RunThroughHandler([&] { return out->Close(); })) ok = false;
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
    if (printed) {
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

std::string CentredLine(std::string_view text) {
  // The page is centred as the screen is: from 41 - length / 2, a half going to the even.
  const int column = CentreColumn(text.size());
  std::string line(column > 1 ? static_cast<size_t>(column - 1) : 0, ' ');
  line += text;
  return line;
}

void PrintCentredLine(std::string& channel, std::string_view text) {
  channel += CentredLine(text);
  channel += "\r\n";
}

}  // namespace frame
