#include "frame/print_spool.h"

#include <memory>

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

// Lines go to the printer gathered into writes of about this many bytes, so that a long
// report costs few writes; the printer gets the same bytes in the same order.
constexpr size_t kPrinterWriteBytes = 64 * 1024;

// Sends the probe line and the whole spool to `port`. False when the printer failed.
// Each printer operation goes through the run-error handler, which shows the printer's
// box, sets the printer-error flag and skips the operation when it fails.
//
// The spool is read a block at a time, whatever its size. Its lines (without their line
// ends: a last line without one is a line too; the bytes of each line, a form feed
// included, go to the printer as they stand) are sent each with CR LF.

bool SendSpool(const std::string& spool_file, int port) {
  Session& session = TheSession();
  platform::SharedFile spool =
      platform::SharedFile::Open(spool_file, platform::Access::kRead, platform::Deny::kNone);
  records::LineReader lines(spool);
  std::unique_ptr<platform::PrinterPort> out;
  platform::Printers& printers = *platform::TheEnv().printers;
  bool ok = RunThroughHandler([&] { return printers.Open(port, &out); }) && out != nullptr;
  if (ok && session.printer_error == 0) ok = RunThroughHandler([&] { return out->Write("\r\n"); });
  std::string pending;
  auto send = [&] {
    if (ok && session.printer_error == 0 && !pending.empty()) {
      ok = RunThroughHandler([&] { return out->Write(pending); });
    }
    pending.clear();
  };
  std::string_view line;
  while (ok && session.printer_error == 0 && lines.Next(&line)) {
    pending += line;
    pending += "\r\n";
    if (pending.size() >= kPrinterWriteBytes) send();
  }
  send();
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

// The port (1 to 3) a printer menu's label chooses by its first character; 0 for Esc
// or a label that names no port.
int PortOfMenuResult(std::string_view result, std::string_view port_keys) {
  if (result.empty() || IsMenuEsc(result)) return 0;
  const size_t at = port_keys.find(result[0]);
  return at == std::string_view::npos || at > 2 ? 0 : static_cast<int>(at) + 1;
}

int DefaultPort(const records::PrinterChoice& choice) {
  if (choice.default_lpt.size() != 1) return 0;
  const char d = choice.default_lpt[0];
  return d >= '1' && d <= '3' ? d - '0' : 0;
}

void ShowCaption(const PrintSteps& steps) {
  SetColours(kMessageColours);
  if (steps.caption_column == 0) {
    CentreText(24, steps.caption);
  } else {
    Con().Locate(24, steps.caption_column);
    Con().Print(steps.caption);
  }
}

}  // namespace

void PrintSpool(const std::string& spool_file, const records::PrinterChoice& choice,
                const PrintSteps& steps) {
  Session& session = TheSession();
  const bool logs = !steps.log_text.empty();
  ShowCaption(steps);
  // A default port other than 1 to 3 names no printer: the operator chooses.
  bool asking = choice.ask || DefaultPort(choice) == 0;
  for (;;) {
    bool printed = false;
    for (;;) {
      int port = DefaultPort(choice);
      if (asking) {
        int current = 1;
        port = PortOfMenuResult(PopupMenu(steps.printer_menu, current), steps.port_keys);
        if (port == 0) break;  // Esc: nothing printed
      }
      if (logs && steps.log_before_every_attempt) {
        WriteLogRecord(session.data_dir, session.launch.user_no, steps.log_text);
      }
      if (SendSpool(spool_file, port)) {
        printed = true;
        break;
      }
      asking = true;
    }
    if (printed && logs && !steps.log_before_every_attempt) {
      WriteLogRecord(session.data_dir, session.launch.user_no, steps.log_text);
    }
    for (;;) {
      int current = 1;
      const std::string result = PopupMenu(steps.finish_menu, current);
      if (!result.empty() && result[0] == 'F') {
        if (steps.delete_spool_on_finish) platform::RemoveFile(spool_file);
        return;
      }
      if (!result.empty() && result[0] == 'R') break;
    }
    asking = true;
  }
}

void PrintSpoolFile(const std::string& spool_file, const records::PrinterChoice& choice,
                    std::string_view log_text) {
  PrintSteps steps;
  steps.log_text = log_text;
  PrintSpool(spool_file, choice, steps);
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
